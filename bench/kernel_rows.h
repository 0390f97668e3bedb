// The kernels that the benchmark times alone, one row each. A row's run()
// evaluates n samples (ys or zs may be null: that coordinate is 0) and
// returns a sum of results, so that no work can be dropped.
#ifndef NOISE_BENCH_KERNEL_ROWS_H
#define NOISE_BENCH_KERNEL_ROWS_H

#include <cstdint>
#include <vector>

namespace bench {

struct KernelRow {
  const char* name;
  int maxLevels;  // timed at levels 1..maxLevels; 1 for kernels without levels
  double (*run)(const double* xs, const double* ys, const double* zs, std::int64_t n, int levels);
};

const std::vector<KernelRow>& kernelRows();

}  // namespace bench

#endif
