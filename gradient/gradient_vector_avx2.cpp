// gradientRunAvx2: the gradient run kernel over the AVX2 lanes; an empty unit on
// other targets.
#include "simd/exact_arithmetic.h"

#define NOISE_VARIANT_UNIT_Avx2 1
#include "simd/variant_unit.h"

#if NOISE_VARIANT_UNIT_BUILT

#include "gradient/gradient_vector.h"
#include "gradient/run_variants.h"
#include "simd/lanes_avx2.h"

namespace noise {

void gradientRunAvx2(const double* x, const double* y, const double* z, double* out,
                     std::int32_t count) {
  runInStages<GradientBatch<avx2::Double4>>(x, y, z, out, count);
}

}  // namespace noise

#endif
