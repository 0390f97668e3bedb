# Cross build for little-endian 64-bit POWER Linux (ppc64el) with Debian's cross compiler
# (g++-powerpc64le-linux-gnu); programs built run under QEMU user emulation.
#   cmake -S . -B build-ppc64el -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/powerpc64le-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(NOISE_CROSS_TRIPLE powerpc64le-linux-gnu)
set(NOISE_CROSS_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
