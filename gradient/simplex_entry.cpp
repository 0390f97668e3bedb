// The simplex module: single-precision simplex noise. Each double coordinate
// is rounded to the nearest float at the call and the float result is
// widened exactly. The run kernel is chosen on every call from what the
// processor can do.
#include <cstdint>

#include "gradient/batch_kernels.h"
#include "gradient/cpu_features.h"
#include "gradient/elementwise_gateway.h"
#include "host/mex_host.h"

namespace {

void simplexRun(const double* x, const double* y, const double* z, double* out,
                std::int32_t count) {
  if (noise::cpuHasAvx2()) {
    noise::simplexRunAvx2(x, y, z, out, count);
  } else {
    noise::simplexRunSse2(x, y, z, out, count);
  }
}

}  // namespace

NOISE_MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  noise::runElementwiseGateway(nlhs, plhs, nrhs, prhs, simplexRun);
}
