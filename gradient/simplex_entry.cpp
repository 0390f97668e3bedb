// The simplex module: single-precision simplex noise. Each double coordinate
// is rounded to the nearest float at the call (beyond the float range it
// becomes an infinity of its sign) and the float result is widened exactly.
#include <cstdint>

#include "gradient/elementwise_gateway.h"
#include "gradient/simplex_kernel.h"
#include "host/mex_host.h"

namespace {

void simplexRun(const double* x, const double* y, const double* z, double* out,
                std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    const float xs = static_cast<float>(x[i]);
    const float ys = y != nullptr ? static_cast<float>(y[i]) : 0.0f;
    const float zs = z != nullptr ? static_cast<float>(z[i]) : 0.0f;
    out[i] = static_cast<double>(noise::simplexNoise3(xs, ys, zs));
  }
}

}  // namespace

NOISE_MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  noise::runElementwiseGateway(nlhs, plhs, nrhs, prhs, simplexRun);
}
