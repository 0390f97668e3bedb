#include "simd/exact_arithmetic.h"

#include "gradient/elementwise_gateway.h"

#include <cstdint>

#include "host/arguments.h"

namespace noise {
namespace {

constexpr int kMinInputs = 1;
constexpr int kMaxInputs = 3;
constexpr int kMaxOutputs = 1;

constexpr const CoordinateMessages& kXMessages = kCoordinateMessages<1>;
constexpr const CoordinateMessages& kYMessages = kCoordinateMessages<2, 1>;
constexpr const CoordinateMessages& kZMessages = kCoordinateMessages<3, 1>;

// Inputs 2 and 3 are both compared with input 1.
const char* checkArguments(int nlhs, int nrhs, const mxArray* prhs[], SampleGrid* grid) {
  // Must come first: prhs[0] exists only once the count is known to be at least one.
  if (const char* message = checkArgumentCounts(nlhs, nrhs, kMinInputs, kMaxInputs, kMaxOutputs)) {
    return message;
  }
  if (const char* message = checkGridInput(prhs[0], 1, kXMessages, grid)) return message;
  if (nrhs >= 2) {
    if (const char* message = checkCoordinateInput(prhs[1], *grid, kYMessages)) return message;
  }
  if (nrhs >= 3) {
    if (const char* message = checkCoordinateInput(prhs[2], *grid, kZMessages)) return message;
  }
  return nullptr;
}

}  // namespace

void runElementwiseGateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                           RunKernel kernel) {
  SampleGrid grid;
  if (const char* message = checkArguments(nlhs, nrhs, prhs, &grid)) {
    // Octave does not declare mexErrMsgTxt noreturn.
    mexErrMsgTxt(message);
    return;
  }

  // Stored at once, also when no output was asked for: the host shows it as
  // the call's answer.
  plhs[0] = mxCreateDoubleMatrix_700(grid.rows, grid.columns, mxREAL);
  double* out = mxGetPr(plhs[0]);
  const double* x = mxGetPr(prhs[0]);
  // With two inputs z stays null, which the run kernels take as 0 at each sample.
  const double* y = nrhs >= 2 ? mxGetPr(prhs[1]) : nullptr;
  const double* z = nrhs >= 3 ? mxGetPr(prhs[2]) : nullptr;

  const std::int32_t count = grid.count();
  // An empty input, say 0 by 5, still returns its empty output; just the kernel call is skipped.
  if (count <= 0) return;
  kernel(x, y, z, out, count);
}

}  // namespace noise

// No mexfilerequiredapiversion here, where cellnoise's gateway defines its
// own: the interface of the gradnoise and simplex modules exports
// mexFunction alone, while cellnoise's lists the version export beside it,
// and the exports stay as each interface lists them (the module export
// tests and the Windows export tables hold each module to its list).
// MATLAB's own mex adds a definition to every module it builds, these two
// included (build_noise.m).
