// simplexRunSse2: the simplex run kernel over the SSE2 lanes; an empty unit on
// other targets.
#include "simd/exact_arithmetic.h"

#define NOISE_VARIANT_UNIT_Sse2 1
#include "simd/variant_unit.h"

#if NOISE_VARIANT_UNIT_BUILT

#include "gradient/run_variants.h"
#include "gradient/simplex_vector.h"
#include "simd/lanes_sse2.h"

namespace noise {

void simplexRunSse2(const double* x, const double* y, const double* z, double* out,
                    std::int32_t count) {
  runInStages<SimplexBatch<sse2::Float4>>(x, y, z, out, count);
}

}  // namespace noise

#endif
