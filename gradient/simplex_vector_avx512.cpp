// simplexRunAvx512: the simplex run kernel over the AVX-512 lanes, built
// without contracted multiply-adds; an empty unit on other targets.
#include "simd/exact_arithmetic.h"

#define NOISE_VARIANT_UNIT_Avx512 1
#include "simd/variant_unit.h"

#if NOISE_VARIANT_UNIT_BUILT

#include "gradient/run_variants.h"
#include "gradient/simplex_vector.h"
#include "simd/lanes_avx512.h"

namespace noise {

void simplexRunAvx512(const double* x, const double* y, const double* z, double* out,
                      std::int32_t count) {
  runInStages<SimplexBatch<avx512::Float16>>(x, y, z, out, count);
}

}  // namespace noise

#endif
