/*
 * Evaluates cellular noise sample by sample into a block's per-level arrays, and picks the AVX2 or
 * SSE2 block kernel by what the processor and operating system report at run time.
 */
#include "cellnoise/cellular_block.h"

#include <cpuid.h>

namespace noise {

void cellularNoiseIntoBlock(const double* xs, const double* ys, const double* zs,
                            std::int32_t i, std::int32_t levels, CellularBlock* block) {
  double distances[kMaxLevels];
  Point3 offsets[kMaxLevels];
  std::uint32_t featureIds[kMaxLevels];
  const Point3 sample{xs[i], ys != nullptr ? ys[i] : 0.0, zs != nullptr ? zs[i] : 0.0};
  cellularNoise(sample, levels, distances, offsets, featureIds);
  // Turns one sample's ranked list into column i of the block: with levels = 2 and i = 3 it writes
  // [0][3] and [1][3], leaving higher levels untouched.
  for (std::int32_t k = 0; k < levels; ++k) {
    block->distances[k][i] = distances[k];
    block->featureIds[k][i] = featureIds[k];
    block->offsetX[k][i] = offsets[k].x;
    block->offsetY[k][i] = offsets[k].y;
    block->offsetZ[k][i] = offsets[k].z;
  }
}

void cellularNoiseBlockScalar(const double* xs, const double* ys, const double* zs,
                              std::int32_t count, std::int32_t levels, CellularBlock* block) {
  for (std::int32_t i = 0; i < count; ++i) cellularNoiseIntoBlock(xs, ys, zs, i, levels, block);
}

bool cpuSupportsAvx2() {
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  const unsigned int kOsXsave = 1u << 27;
  const unsigned int kAvx = 1u << 28;
  // Must come before xgetbv, which faults as an invalid opcode unless OSXSAVE is set.
  if ((ecx & kOsXsave) == 0 || (ecx & kAvx) == 0) return false;
  // The operating system must save the SSE and AVX register state (XCR0 bits
  // 1 and 2), or YMM registers do not survive a context switch.
  unsigned int xcr0Low = 0, xcr0High = 0;
  __asm__ volatile("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
  if ((xcr0Low & 0x6u) != 0x6u) return false;
  // __cpuid_count does not check the leaf itself, and an unsupported leaf can return unrelated
  // bits.
  if (__get_cpuid_max(0, nullptr) < 7) return false;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  const unsigned int kAvx2 = 1u << 5;
  return (ebx & kAvx2) != 0;
}

// SSE2 needs no test, being part of baseline x86-64.
CellularBlockKernel selectCellularBlockKernel() {
  return cpuSupportsAvx2() ? cellularNoiseBlockAvx2 : cellularNoiseBlockSse2;
}

}  // namespace noise
