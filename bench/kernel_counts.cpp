// The program that bench/qemu_counts.sh runs under emulation: one run kernel
// variant over a fixed input of the benchmark's two patterns, so that the
// instructions it executes can be counted.
//   kernel_counts KERNEL VARIANT PATTERN SAMPLES
// KERNEL: gradnoise, simplex, or none (makes the input only: the baseline
// that the script subtracts). VARIANT: plain, sse2, avx2 or neon. PATTERN:
// grid (samples on a tilted plane, as a meshgrid gives them) or random
// (uniform in [-128, 128)^3).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <strings.h>

#include "gradient/run_kernels.h"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: kernel_counts gradnoise|simplex|none VARIANT grid|random SAMPLES\n");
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
  if (run != nullptr) run(in.x.data(), in.y.data(), in.z.data(), out.data(), count);
  // One result reaches the output, so that the run is not left out.
  std::printf("%a\n", count > 0 ? out[count - 1] : 0.0);
  return std::strcmp(kernel, "none") == 0 || run != nullptr ? 0 : 1;
}
