# Cross build for big-endian IBM Z Linux (s390x) with Debian's cross compiler
# (g++-s390x-linux-gnu); programs built run under QEMU user emulation.
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(NOISE_CROSS_TRIPLE s390x-linux-gnu)
set(NOISE_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
