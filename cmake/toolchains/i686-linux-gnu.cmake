# Cross build for 32-bit x86 Linux (i386) with Debian's cross compiler
# (g++-i686-linux-gnu); programs built run under QEMU user emulation.
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(NOISE_CROSS_TRIPLE i686-linux-gnu)
set(NOISE_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
