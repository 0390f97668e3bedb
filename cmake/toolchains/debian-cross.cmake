# What every Debian cross toolchain file shares: the file that includes this
# sets CMAKE_SYSTEM_PROCESSOR, NOISE_CROSS_TRIPLE (Debian's name of the
# target, as in the cross compiler's name and its folder under /usr) and
# NOISE_CROSS_QEMU (the QEMU user emulator that runs the target's programs:
# tests and kernel_digest run under it).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${NOISE_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${NOISE_CROSS_TRIPLE}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NOISE_CROSS_QEMU} -L /usr/${NOISE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${NOISE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
