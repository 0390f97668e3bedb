# Cross build for 64-bit RISC-V Linux (riscv64) with Debian's cross compiler
# (g++-riscv64-linux-gnu); programs built run under QEMU user emulation.
#   cmake -S . -B build-riscv64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/riscv64-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(NOISE_CROSS_TRIPLE riscv64-linux-gnu)
set(NOISE_CROSS_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
