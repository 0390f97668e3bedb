// The plain gradient run kernel, and the one place that picks the variant
// of the gradnoise module.
#include "simd/exact_arithmetic.h"

#include "gradient/gradient_kernel.h"
#include "gradient/run_variants.h"

namespace noise {

void gradientRunPlain(const double* x, const double* y, const double* z, double* out,
                      std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    out[i] = gradientNoise3(x[i], y != nullptr ? y[i] : 0.0, z != nullptr ? z[i] : 0.0);
  }
}

namespace {

constexpr VariantKernels<RunKernel> kKernels = NOISE_VARIANT_KERNELS(gradientRun, kGradientRun);

}  // namespace

RunKernel gradientRunFor(Variant variant) { return kKernels[variant]; }

Variant gradientRunVariant() { return bestVariant(kKernels); }

void gradientRun(const double* x, const double* y, const double* z, double* out,
                 std::int32_t count) {
  kKernels[gradientRunVariant()](x, y, z, out, count);
}

}  // namespace noise
