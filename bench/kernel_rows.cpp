#include "bench/kernel_rows.h"

#include "cellnoise/cellular_block.h"
#include "cellnoise/cellular_kernel.h"
#include "gradient/batch_kernels.h"
#include "gradient/cpu_features.h"

namespace bench {
namespace {

// The reference kernel, one sample per call, as the plain gateway uses it.
double runCellularScalar(const double* xs, const double* ys, const double* zs, std::int64_t n,
                         int levels) {
  double distances[noise::kMaxLevels];
  noise::Point3 offsets[noise::kMaxLevels];
  std::uint32_t featureIds[noise::kMaxLevels];
  double sum = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    const noise::Point3 sample{xs[i], ys != nullptr ? ys[i] : 0.0, zs != nullptr ? zs[i] : 0.0};
    noise::cellularNoise(sample, levels, distances, offsets, featureIds);
    sum += distances[levels - 1];
  }
  return sum;
}

// A block kernel over the whole array, one block at a time, into one
// scratch block as the gateway uses it.
double runCellularBlocksWith(noise::CellularBlockKernel kernel, const double* xs,
                             const double* ys, const double* zs, std::int64_t n, int levels) {
  noise::CellularBlock block;
  double sum = 0.0;
  for (std::int64_t start = 0; start < n; start += noise::kBlockSamples) {
    const std::int32_t length = static_cast<std::int32_t>(
        n - start < noise::kBlockSamples ? n - start : noise::kBlockSamples);
    kernel(xs + start, ys != nullptr ? ys + start : nullptr, zs != nullptr ? zs + start : nullptr,
           length, levels, &block);
    sum += block.distances[levels - 1][0];
  }
  return sum;
}

template <noise::CellularBlockKernel kKernel>
double runCellularBlocks(const double* xs, const double* ys, const double* zs, std::int64_t n,
                         int levels) {
  return runCellularBlocksWith(kKernel, xs, ys, zs, n, levels);
}

// The variant the gateway would choose on this processor.
double runCellularDispatched(const double* xs, const double* ys, const double* zs, std::int64_t n,
                             int levels) {
  return runCellularBlocksWith(noise::selectCellularBlockKernel(), xs, ys, zs, n, levels);
}

// A gradient run kernel over the whole array, in runs of 2^16 samples into
// one scratch run, summing one result of each.
using GradientRun = void (*)(const double*, const double*, const double*, double*, std::int32_t);
constexpr std::int64_t kRunSamples = std::int64_t{1} << 16;

double runGradientKernel(GradientRun kernel, const double* xs, const double* ys, const double* zs,
                         std::int64_t n) {
  static std::vector<double> out(kRunSamples);
  double sum = 0.0;
  for (std::int64_t start = 0; start < n; start += kRunSamples) {
    const std::int32_t length =
        static_cast<std::int32_t>(n - start < kRunSamples ? n - start : kRunSamples);
    kernel(xs + start, ys != nullptr ? ys + start : nullptr, zs != nullptr ? zs + start : nullptr,
           out.data(), length);
    sum += out[0];
  }
  return sum;
}

// An AVX2 row does nothing on a processor without AVX2.
template <GradientRun kKernel, bool kNeedsAvx2 = false>
double runGradient(const double* xs, const double* ys, const double* zs, std::int64_t n, int) {
  if (kNeedsAvx2 && !noise::cpuHasAvx2()) return 0.0;
  return runGradientKernel(kKernel, xs, ys, zs, n);
}

// The variants the gradnoise and simplex modules choose on this processor.
double runGradnoiseDispatched(const double* xs, const double* ys, const double* zs,
                              std::int64_t n, int) {
  return runGradientKernel(noise::cpuHasAvx2() ? noise::gradientRunAvx2 : noise::gradientRunSse2,
                           xs, ys, zs, n);
}
double runSimplexDispatched(const double* xs, const double* ys, const double* zs, std::int64_t n,
                            int) {
  return runGradientKernel(noise::cpuHasAvx2() ? noise::simplexRunAvx2 : noise::simplexRunSse2,
                           xs, ys, zs, n);
}

}  // namespace

// One line per kernel.
const std::vector<KernelRow>& kernelRows() {
  static const std::vector<KernelRow> rows = {
      {"cellular_scalar", noise::kMaxLevels, runCellularScalar},
      {"cellular_block_scalar", noise::kMaxLevels,
       runCellularBlocks<noise::cellularNoiseBlockScalar>},
      {"cellular_block_sse2", noise::kMaxLevels, runCellularBlocks<noise::cellularNoiseBlockSse2>},
      {"cellular_block_dispatched", noise::kMaxLevels, runCellularDispatched},
      {"gradnoise_scalar", 1, runGradient<noise::gradientRunScalar>},
      {"gradnoise_sse2", 1, runGradient<noise::gradientRunSse2>},
      {"gradnoise_avx2", 1, runGradient<noise::gradientRunAvx2, true>},
      {"gradnoise_dispatched", 1, runGradnoiseDispatched},
      {"simplex_scalar", 1, runGradient<noise::simplexRunScalar>},
      {"simplex_sse2", 1, runGradient<noise::simplexRunSse2>},
      {"simplex_avx2", 1, runGradient<noise::simplexRunAvx2, true>},
      {"simplex_dispatched", 1, runSimplexDispatched},
  };
  return rows;
}

}  // namespace bench
