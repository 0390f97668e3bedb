// The host entry shared by the element-wise noise modules (gradnoise,
// simplex): argument checks, one output of input 1's rows and columns, and
// one kernel run over every sample.
#ifndef NOISE_GRADIENT_ELEMENTWISE_GATEWAY_H
#define NOISE_GRADIENT_ELEMENTWISE_GATEWAY_H

#include <cstdint>

#include "host/mex_host.h"

namespace noise {

// Evaluates a module's noise at samples 0..count-1, in column-major order:
// out[i] = noise(x[i], y[i], z[i]). A null y or z means that coordinate is 0
// at every sample. Binding a run rather than one sample lets a batch kernel
// replace the per-sample loop without touching the gateway.
using ElementwiseKernel = void (*)(const double* x, const double* y, const double* z,
                                   double* out, std::int32_t count);

// The whole of a module's mexFunction. Every refusal leaves through
// mexErrMsgTxt before any output is created.
void runElementwiseGateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                           ElementwiseKernel kernel);

}  // namespace noise

#endif
