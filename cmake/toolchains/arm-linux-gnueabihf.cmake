# Cross build for 32-bit ARM Linux with hardware floating point (armhf) with Debian's cross compiler
# (g++-arm-linux-gnueabihf); programs built run under QEMU user emulation.
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_PROCESSOR armv7)
set(NOISE_CROSS_TRIPLE arm-linux-gnueabihf)
set(NOISE_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
