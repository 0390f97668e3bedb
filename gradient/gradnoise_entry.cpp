// The gradnoise module: improved gradient noise, double in, double out. The
// run kernel is chosen on every call from what the processor can do.
#include "simd/exact_arithmetic.h"

#include "gradient/elementwise_gateway.h"
#include "gradient/run_variants.h"
#include "host/mex_host.h"

NOISE_MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  noise::runElementwiseGateway(nlhs, plhs, nrhs, prhs, noise::gradientRun);
}
