// gradientRunAvx2: the batch gradient noise kernel over the AVX2 wrappers.
#include "gradient/batch_kernels.h"
#include "gradient/gradient_batch.h"
#include "gradient/simd_avx2.h"

namespace noise {

void gradientRunAvx2(const double* x, const double* y, const double* z, double* out,
                     std::int32_t count) {
  runInBlocks<GradientBatch<Avx2Double>>(x, y, z, out, count);
}

}  // namespace noise
