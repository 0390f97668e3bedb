// The plain simplex run kernel, and the one place that picks the variant
// of the simplex module.
#include "simd/exact_arithmetic.h"

#include "gradient/run_variants.h"
#include "gradient/simplex_kernel.h"
#include "simd/result_nan.h"

namespace noise {

void simplexRunPlain(const double* x, const double* y, const double* z, double* out,
                     std::int32_t count) {
  // Each double coordinate is rounded to the nearest float (beyond the float
  // range it becomes an infinity of its sign); the float result is widened.
  for (std::int32_t i = 0; i < count; ++i) {
    const float xs = static_cast<float>(x[i]);
    const float ys = y != nullptr ? static_cast<float>(y[i]) : 0.0f;
    const float zs = z != nullptr ? static_cast<float>(z[i]) : 0.0f;
    out[i] = widenResult(simplexNoise3(xs, ys, zs));
  }
}

namespace {

constexpr VariantKernels<RunKernel> kKernels = NOISE_VARIANT_KERNELS(simplexRun, kSimplexRun);

}  // namespace

RunKernel simplexRunFor(Variant variant) { return kKernels[variant]; }

Variant simplexRunVariant() { return bestVariant(kKernels); }

void simplexRun(const double* x, const double* y, const double* z, double* out,
                std::int32_t count) {
  kKernels[simplexRunVariant()](x, y, z, out, count);
}

}  // namespace noise
