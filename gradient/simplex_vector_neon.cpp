// simplexRunNeon: the simplex run kernel over the NEON lanes; an empty unit on
// other targets.
#include "simd/exact_arithmetic.h"

#include "simd/target.h"

#if NOISE_TARGET_AARCH64

#include "gradient/simplex_vector.h"
#include "gradient/run_variants.h"
#include "simd/lanes_neon.h"

namespace noise {

void simplexRunNeon(const double* x, const double* y, const double* z, double* out,
                    std::int32_t count) {
  runInStages<SimplexBatch<neon::Float4>>(x, y, z, out, count);
}

}  // namespace noise

#endif
