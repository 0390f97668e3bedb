// The program that bench/qemu_counts.sh runs under emulation: one kernel
// variant over a fixed input of the benchmark's two patterns, so that the
// instructions it executes can be counted.
//   kernel_counts KERNEL VARIANT PATTERN SAMPLES
// KERNEL: gradnoise, simplex (the run kernels), cellular1 or cellular5 (the
// cellular block kernel at levels 1 or 5), or none (makes the input only:
// the baseline that the script subtracts). VARIANT: a variant of
// simd/variant.h's table by name (plain, sse2, avx2, avx512, neon). PATTERN:
// grid (samples on a tilted plane, as a meshgrid gives them) or random
// (uniform in [-128, 128)^3).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <strings.h>

#include "cellnoise/cellular_variants.h"
#include "gradient/run_variants.h"
#include "simd/variant.h"
#include "tests/support/random.h"

namespace {

struct Input {
  std::vector<double> x, y, z;
};

// The benchmark's patterns, at any size: a grid of 64 rows.
Input makeInput(bool grid, std::int32_t count) {
  Input in{std::vector<double>(count), std::vector<double>(count), std::vector<double>(count)};
  noise_testing::SplitMix64 random(20240611);
  for (std::int32_t i = 0; i < count; ++i) {
    if (grid) {
      in.x[i] = 0.05 * double(i / 64) - 100.0;
      in.y[i] = 0.05 * double(i % 64) - 100.0;
      in.z[i] = 0.37 * in.x[i] - 0.21 * in.y[i] + 2.5;
    } else {
      in.x[i] = random.uniform(-128.0, 128.0);
      in.y[i] = random.uniform(-128.0, 128.0);
      in.z[i] = random.uniform(-128.0, 128.0);
    }
  }
  return in;
}

// "neon" or "NEON" and the like.
bool variantNamed(const char* name, noise::Variant* variant) {
  for (noise::Variant v : noise::kAllVariants) {
    if (strcasecmp(name, noise::variantName(v)) == 0) {
      *variant = v;
      return true;
    }
  }
  return false;
}

// The cellular block kernel over the input, a block at a time; false when
// the variant is not built here.
bool runCellular(noise::Variant variant, std::int32_t levels, const Input& in,
                 std::vector<double>* out) {
  const noise::CellularBlockKernel kernel = noise::cellularBlockKernelFor(variant);
  if (kernel == nullptr) return false;
  static noise::CellularBlock block;
  const std::int32_t count = static_cast<std::int32_t>(in.x.size());
  for (std::int32_t i = 0; i < count; i += noise::kBlockSamples) {
    const std::int32_t length = count - i < noise::kBlockSamples ? count - i : noise::kBlockSamples;
    kernel(in.x.data() + i, in.y.data() + i, in.z.data() + i, length, levels, &block);
    (*out)[i] = block.distances[levels - 1][length - 1];
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: kernel_counts gradnoise|simplex|cellular1|cellular5|none VARIANT "
                 "grid|random SAMPLES\n");
    return 2;
  }
  const char* kernel = argv[1];
  noise::Variant variant;
  if (!variantNamed(argv[2], &variant)) {
    std::fprintf(stderr, "unknown variant %s\n", argv[2]);
    return 2;
  }
  const std::int32_t count = std::atoi(argv[4]);
  const Input in = makeInput(std::strcmp(argv[3], "grid") == 0, count);
  std::vector<double> out(count);
  noise::RunKernel run = nullptr;
  if (std::strcmp(kernel, "gradnoise") == 0) run = noise::gradientRunFor(variant);
  if (std::strcmp(kernel, "simplex") == 0) run = noise::simplexRunFor(variant);
  bool ran = false;
  if (run != nullptr) {
    run(in.x.data(), in.y.data(), in.z.data(), out.data(), count);
    ran = true;
  }
  if (std::strcmp(kernel, "cellular1") == 0) ran = runCellular(variant, 1, in, &out);
  if (std::strcmp(kernel, "cellular5") == 0) ran = runCellular(variant, 5, in, &out);
  // Results reach the output, so that the run is not left out.
  double sum = 0.0;
  for (double v : out) sum += v;
  std::printf("%a\n", sum);
  return std::strcmp(kernel, "none") == 0 || ran ? 0 : 1;
}
