# Cross build for little-endian 64-bit MIPS Linux (mips64el) with Debian's cross compiler
# (g++-mips64el-linux-gnuabi64); programs built run under QEMU user emulation.
#   cmake -S . -B build-mips64el -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mips64el-linux-gnuabi64.cmake
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(NOISE_CROSS_TRIPLE mips64el-linux-gnuabi64)
set(NOISE_CROSS_QEMU qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
