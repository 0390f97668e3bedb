// gradientRunAvx512: the gradient run kernel over the AVX-512 lanes, built
// without contracted multiply-adds; an empty unit on other targets.
#include "simd/exact_arithmetic.h"

#include "simd/target.h"

#if NOISE_TARGET_X86_64

#include "gradient/gradient_vector.h"
#include "gradient/run_variants.h"
#include "simd/lanes_avx512.h"

namespace noise {

void gradientRunAvx512(const double* x, const double* y, const double* z, double* out,
                       std::int32_t count) {
  runInStages<GradientBatch<avx512::Double8>>(x, y, z, out, count);
}

}  // namespace noise

#endif
