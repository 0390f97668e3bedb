// simplexRunAvx2: the batch simplex noise kernel over the AVX2 wrappers.
#include "gradient/batch_kernels.h"
#include "gradient/simd_avx2.h"
#include "gradient/simplex_batch.h"

namespace noise {

void simplexRunAvx2(const double* x, const double* y, const double* z, double* out,
                    std::int32_t count) {
  runInBlocks<SimplexBatch<Avx2Float>>(x, y, z, out, count);
}

}  // namespace noise
