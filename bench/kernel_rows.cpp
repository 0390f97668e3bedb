#include "bench/kernel_rows.h"

#include "cellnoise/cellular_kernel.h"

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

}  // namespace

// One line per kernel.
const std::vector<KernelRow>& kernelRows() {
  static const std::vector<KernelRow> rows = {
      {"cellular_scalar", noise::kMaxLevels, runCellularScalar},
  };
  return rows;
}

}  // namespace bench
