// The host floor of the interpreter's benchmark rows: out = host_floor(X, Y, Z)
// makes its output as the gradient modules make theirs (one rows x columns
// double matrix from the host, which clears it) and only streams
// out = (x + y) + z into it. What a module costs beyond this is its own
// work; what this costs beyond (X + Y) + Z in the interpreter is the host's
// handling of a compiled function's call and output. Built for the
// benchmark only: never installed or packaged.
#include <cstddef>

#include "host/mex_host.h"

namespace {

// Three real full double arrays of one size, and at most one output.
const char* checkArguments(int nlhs, int nrhs, const mxArray* prhs[]) {
  if (nrhs != 3) return "Three inputs are needed: X, Y and Z.";
  if (nlhs > 1) return "There is one output.";
  for (int k = 0; k < 3; ++k) {
    if (!mxIsDouble(prhs[k]) || mxIsComplex(prhs[k]) || mxIsSparse(prhs[k])) {
      return "Each input must be a real full double array.";
    }
    if (mxGetM(prhs[k]) != mxGetM(prhs[0]) || mxGetN(prhs[k]) != mxGetN(prhs[0])) {
      return "The three inputs must be of one size.";
    }
  }
  // The 32-bit creation call, as the modules use it, bounds each dimension.
  if (mxGetM(prhs[0]) > 2147483647u || mxGetN(prhs[0]) > 2147483647u) {
    return "The inputs have too many rows or columns.";
  }
  return nullptr;
}

}  // namespace

NOISE_MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (const char* message = checkArguments(nlhs, nrhs, prhs)) {
    mexErrMsgTxt(message);
    return;
  }
  const std::size_t rows = mxGetM(prhs[0]);
  const std::size_t columns = mxGetN(prhs[0]);
  plhs[0] = mxCreateDoubleMatrix_700(static_cast<int>(rows), static_cast<int>(columns), mxREAL);
  double* out = mxGetPr(plhs[0]);
  const double* x = mxGetPr(prhs[0]);
  const double* y = mxGetPr(prhs[1]);
  const double* z = mxGetPr(prhs[2]);
  const std::size_t count = rows * columns;
  for (std::size_t i = 0; i < count; ++i) out[i] = (x[i] + y[i]) + z[i];
}
