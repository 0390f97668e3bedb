// simplexRunAvx2: the simplex run kernel over the AVX2 lanes; an empty unit on
// other targets.
#include "simd/exact_arithmetic.h"

#define NOISE_VARIANT_UNIT_Avx2 1
#include "simd/variant_unit.h"

#if NOISE_VARIANT_UNIT_BUILT

#include "gradient/run_variants.h"
#include "gradient/simplex_vector.h"
#include "simd/lanes_avx2.h"

namespace noise {

void simplexRunAvx2(const double* x, const double* y, const double* z, double* out,
                    std::int32_t count) {
  runInStages<SimplexBatch<avx2::Float8>>(x, y, z, out, count);
}

}  // namespace noise

#endif
