// Cellular noise over a block of samples, results laid out plane by plane.
//
// A block kernel evaluates up to kBlockSamples samples and stores, for level
// k and sample i of the block, exactly what cellularNoise gives for that
// sample at entry k: distances[k][i], featureIds[k][i] and the offset
// components offsetX/Y/Z[k][i], bit for bit, unfilled entries included (id 0,
// NaN offsets). Levels beyond the requested count are left untouched.
//
// The variants compute the same bits: a plain one that calls cellularNoise
// per sample, and SSE2, AVX2, AVX-512 and NEON ones that evaluate one sample
// per lane of a vector (each lane with its own home cube, its own pruning
// and its own ranked lists, cellular_vector.h) and hand a tail shorter than
// a vector to cellularNoise.
// cellularBlockKernelFor gives a variant's kernel (null where this kernel
// lacks the variant or the target does not build it; the caller makes sure
// the processor runs it), cellularBlockVariant the widest variant that this
// processor runs and selectCellularBlockKernel its kernel, asked anew on
// every call.
//
// Pure: reads only the coordinates and constant tables, writes only *block,
// allocates nothing; safe on any thread.
#ifndef NOISE_CELLNOISE_CELLULAR_VARIANTS_H
#define NOISE_CELLNOISE_CELLULAR_VARIANTS_H

#include <cstdint>

#include "cellnoise/cellular_kernel.h"
#include "simd/variant.h"

namespace noise {

// Small enough that a block's results stay in the first-level cache, large
// enough that each plane's run of a block is a stream of whole cache lines.
inline constexpr std::int32_t kBlockSamples = 128;

struct CellularBlock {
  double distances[kMaxLevels][kBlockSamples];
  std::uint32_t featureIds[kMaxLevels][kBlockSamples];
  double offsetX[kMaxLevels][kBlockSamples];
  double offsetY[kMaxLevels][kBlockSamples];
  double offsetZ[kMaxLevels][kBlockSamples];
};

// The outputs of cellnoise, one per plane of the block.
inline constexpr int kCellularOutputs = 5;

// The one list of the block's planes in the order of the outputs of
// cellnoise: the distances, the feature ids, and the x, y and z components
// of the offsets. f(output, plane...) is called once per plane with that
// plane of each block at one level, a run of kBlockSamples doubles or, for
// the ids, 32-bit integers.
template <typename F, typename... Blocks>
void forEachPlane(std::int32_t level, F&& f, Blocks&... blocks) {
  f(0, blocks.distances[level]...);
  f(1, blocks.featureIds[level]...);
  f(2, blocks.offsetX[level]...);
  f(3, blocks.offsetY[level]...);
  f(4, blocks.offsetZ[level]...);
}

// Sample i of the block lies at (xs[i], ys[i], zs[i]); a null ys or zs means
// 0 on that axis for every sample. count is 0 to kBlockSamples, levels 1 to
// kMaxLevels.
using CellularBlockFunction = void(const double* xs, const double* ys, const double* zs,
                                   std::int32_t count, std::int32_t levels, CellularBlock* block);
using CellularBlockKernel = CellularBlockFunction*;

// Sample i of the block through cellularNoise, stored at column i: the plain
// variant's step, and the vector variants' for a tail shorter than a vector.
void cellularNoiseIntoBlock(const double* xs, const double* ys, const double* zs, std::int32_t i,
                            std::int32_t levels, CellularBlock* block);

// Each variant's kernel, cellularNoiseBlockPlain, cellularNoiseBlockSse2 and
// so on: one source each, for the variants whose row has kCellularBlock.
NOISE_DECLARE_VARIANT_KERNELS(CellularBlockFunction, cellularNoiseBlock)

CellularBlockKernel cellularBlockKernelFor(Variant variant);
// The variant that the module runs on this processor, and its kernel.
Variant cellularBlockVariant();
CellularBlockKernel selectCellularBlockKernel();

}  // namespace noise

#endif
