// The gradnoise module: improved gradient noise, double in, double out.
#include <cstdint>

#include "gradient/elementwise_gateway.h"
#include "gradient/gradient_kernel.h"
#include "host/mex_host.h"

namespace {

// Calls gradientNoise3 once per sample and serves as the run function the MEX entry point passes
// to the gateway. A null y or z counts as 0.0 throughout, and a count of 0 writes nothing.
void gradientRun(const double* x, const double* y, const double* z, double* out,
                 std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    out[i] = noise::gradientNoise3(x[i], y != nullptr ? y[i] : 0.0, z != nullptr ? z[i] : 0.0);
  }
}

}  // namespace

NOISE_MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  noise::runElementwiseGateway(nlhs, plhs, nrhs, prhs, gradientRun);
}
