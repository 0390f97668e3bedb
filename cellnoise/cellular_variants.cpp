// The plain block kernel, and the one place that picks the cellular block
// kernel's variant.
#include "simd/exact_arithmetic.h"

#include "cellnoise/cellular_variants.h"

namespace noise {

// Gathers one sample's results in small arrays by level, then scatters them down column i of the
// block's planes, which the plain kernel repeats for each sample. The selectors at the end share
// one table indexed by variant, so the variant reported and the kernel handed out agree.
void cellularNoiseIntoBlock(const double* xs, const double* ys, const double* zs, std::int32_t i,
                            std::int32_t levels, CellularBlock* block) {
  // These hold kMaxLevels entries, so a larger levels would make the copy below read past their
  // end.
  double distances[kMaxLevels];
  Point3 offsets[kMaxLevels];
  std::uint32_t featureIds[kMaxLevels];
  const Point3 sample{xs[i], ys != nullptr ? ys[i] : 0.0, zs != nullptr ? zs[i] : 0.0};
  cellularNoise(sample, levels, distances, offsets, featureIds);
  for (std::int32_t k = 0; k < levels; ++k) {
    block->distances[k][i] = distances[k];
    block->featureIds[k][i] = featureIds[k];
    block->offsetX[k][i] = offsets[k].x;
    block->offsetY[k][i] = offsets[k].y;
    block->offsetZ[k][i] = offsets[k].z;
  }
}

void cellularNoiseBlockPlain(const double* xs, const double* ys, const double* zs,
                             std::int32_t count, std::int32_t levels, CellularBlock* block) {
  for (std::int32_t i = 0; i < count; ++i) cellularNoiseIntoBlock(xs, ys, zs, i, levels, block);
}

namespace {

constexpr VariantKernels<CellularBlockKernel> kKernels =
    NOISE_VARIANT_KERNELS(cellularNoiseBlock, kCellularBlock);

}  // namespace

// The variant indexes the table unchecked, so it must be one of the table's entries.
CellularBlockKernel cellularBlockKernelFor(Variant variant) { return kKernels[variant]; }

Variant cellularBlockVariant() { return bestVariant(kKernels); }

CellularBlockKernel selectCellularBlockKernel() { return kKernels[cellularBlockVariant()]; }

}  // namespace noise
