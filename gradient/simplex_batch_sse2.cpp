// simplexRunSse2: the batch simplex noise kernel over the SSE2 wrappers.
#include "gradient/batch_kernels.h"
#include "gradient/simd_sse2.h"
#include "gradient/simplex_batch.h"

namespace noise {

void simplexRunSse2(const double* x, const double* y, const double* z, double* out,
                    std::int32_t count) {
  runInBlocks<SimplexBatch<Sse2Float>>(x, y, z, out, count);
}

}  // namespace noise
