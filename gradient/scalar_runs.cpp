// The plain run kernels: one scalar kernel call per sample.
#include "gradient/batch_kernels.h"
#include "gradient/gradient_kernel.h"
#include "gradient/simplex_kernel.h"

namespace noise {

void gradientRunScalar(const double* x, const double* y, const double* z, double* out,
                       std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    out[i] = gradientNoise3(x[i], y != nullptr ? y[i] : 0.0, z != nullptr ? z[i] : 0.0);
  }
}

// Each double coordinate is rounded to the nearest float (beyond the float
// range it becomes an infinity of its sign); the float result is widened.
void simplexRunScalar(const double* x, const double* y, const double* z, double* out,
                      std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    const float xs = static_cast<float>(x[i]);
    const float ys = y != nullptr ? static_cast<float>(y[i]) : 0.0f;
    const float zs = z != nullptr ? static_cast<float>(z[i]) : 0.0f;
    out[i] = static_cast<double>(simplexNoise3(xs, ys, zs));
  }
}

}  // namespace noise
