// The host entry shared by the element-wise noise modules (gradnoise,
// simplex): argument checks, one output of input 1's rows and columns, and
// one kernel run over every sample.
#ifndef NOISE_GRADIENT_ELEMENTWISE_GATEWAY_H
#define NOISE_GRADIENT_ELEMENTWISE_GATEWAY_H

#include "gradient/run_variants.h"
#include "host/mex_host.h"

namespace noise {

// The whole of a module's mexFunction, with the module's run kernel as its
// binding: the kernel evaluates the samples in column-major order (a run
// rather than one sample, so that a batch kernel replaces the per-sample
// loop without touching the gateway). Every refusal leaves through
// mexErrMsgTxt before any output is created.
void runElementwiseGateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                           RunKernel kernel);

}  // namespace noise

#endif
