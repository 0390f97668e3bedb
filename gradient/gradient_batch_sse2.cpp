// gradientRunSse2: the batch gradient noise kernel over the SSE2 wrappers.
#include "gradient/batch_kernels.h"
#include "gradient/gradient_batch.h"
#include "gradient/simd_sse2.h"

namespace noise {

void gradientRunSse2(const double* x, const double* y, const double* z, double* out,
                     std::int32_t count) {
  runInBlocks<GradientBatch<Sse2Double>>(x, y, z, out, count);
}

}  // namespace noise
