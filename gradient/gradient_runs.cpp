// The plain gradient run kernel, and the one place that picks the variant
// of the gradnoise module.
#include "simd/exact_arithmetic.h"

#include "gradient/gradient_kernel.h"
#include "gradient/run_kernels.h"
#include "simd/target.h"

namespace noise {

// Samples run one by one through the scalar kernel, or through a vector kernel that gradientRun
// gets by passing bestVariant's answer to gradientRunFor. A count of zero or less writes nothing.
void gradientRunPlain(const double* x, const double* y, const double* z, double* out,
                      std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    // y and z are tested separately, so either may be null alone; x is read unconditionally.
    out[i] = gradientNoise3(x[i], y != nullptr ? y[i] : 0.0, z != nullptr ? z[i] : 0.0);
  }
}

RunKernel gradientRunFor(Variant variant) {
  switch (variant) {
    case Variant::kPlain:
      return gradientRunPlain;
#if NOISE_TARGET_X86_64
    case Variant::kSse2:
      return gradientRunSse2;
    case Variant::kAvx2:
      return gradientRunAvx2;
#endif
#if NOISE_TARGET_AARCH64
    case Variant::kNeon:
      return gradientRunNeon;
#endif
    // Variants whose case is compiled out for this target also land here.
    default:
      return nullptr;
  }
}

void gradientRun(const double* x, const double* y, const double* z, double* out,
                 std::int32_t count) {
  // The pointer is called untested, so bestVariant must name a variant that has a case in
  // gradientRunFor on this target.
  gradientRunFor(bestVariant())(x, y, z, out, count);
}

}  // namespace noise
