#include "gradient/elementwise_gateway.h"

#include <cstdint>

namespace noise {
namespace {

constexpr std::uint64_t kMaxCount = 2147483647u;

// Input 1's shape, once it has been checked to fit the signed 32-bit counts.
struct Shape {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
};

const char* checkCounts(int nlhs, int nrhs) {
  if (nrhs < 1) return "Too few input arguments.";
  if (nrhs > 3) return "Too many input arguments.";
  if (nlhs > 1) return "Too many output arguments.";
  return nullptr;
}

// Not double or complex: the class message; full double but sparse: the
// sparse message (a sparse array's data block holds only its nonzeros).
const char* checkClass(const mxArray* input, const char* classMessage,
                       const char* sparseMessage) {
  if (!mxIsDouble(input) || mxIsComplex(input)) return classMessage;
  if (mxIsSparse(input)) return sparseMessage;
  return nullptr;
}

const char* checkFirstInput(const mxArray* input, Shape* shape) {
  const std::uint64_t rows = mxGetM(input);
  const std::uint64_t columns = mxGetN(input);
  if (const char* message = checkClass(input, "Input 1 must be a noncomplex double array.",
                                       "Input 1 must be a full double array, not sparse.")) {
    return message;
  }
  // Each factor is at most 2^31 - 1 when the product is formed, so it cannot
  // overflow 64 bits.
  if (rows > kMaxCount || columns > kMaxCount || rows * columns > kMaxCount) {
    return "Input 1 has too many elements.";
  }
  shape->rows = static_cast<std::int32_t>(rows);
  shape->columns = static_cast<std::int32_t>(columns);
  return nullptr;
}

const char* checkOtherInput(const mxArray* input, const Shape& shape, const char* classMessage,
                            const char* sparseMessage, const char* sizeMessage) {
  if (const char* message = checkClass(input, classMessage, sparseMessage)) return message;
  // The host's 64-bit sizes, compared with input 1's sizes widened.
  if (mxGetM(input) != static_cast<std::uint64_t>(shape.rows)) return sizeMessage;
  if (mxGetN(input) != static_cast<std::uint64_t>(shape.columns)) return sizeMessage;
  return nullptr;
}

const char* checkArguments(int nlhs, int nrhs, const mxArray* prhs[], Shape* shape) {
  if (const char* message = checkCounts(nlhs, nrhs)) return message;
  if (const char* message = checkFirstInput(prhs[0], shape)) return message;
  if (nrhs >= 2) {
    if (const char* message =
            checkOtherInput(prhs[1], *shape, "Input 2 must be a noncomplex double array.",
                            "Input 2 must be a full double array, not sparse.",
                            "Input 2 must be the same size as input 1.")) {
      return message;
    }
  }
  if (nrhs >= 3) {
    if (const char* message =
            checkOtherInput(prhs[2], *shape, "Input 3 must be a noncomplex double array.",
                            "Input 3 must be a full double array, not sparse.",
                            "Input 3 must be the same size as input 1.")) {
      return message;
    }
  }
  return nullptr;
}

}  // namespace

void runElementwiseGateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                           ElementwiseKernel kernel) {
  Shape shape;
  if (const char* message = checkArguments(nlhs, nrhs, prhs, &shape)) {
    // Octave does not declare mexErrMsgTxt noreturn.
    mexErrMsgTxt(message);
    return;
  }

  // Stored at once, also when no output was asked for: the host shows it as
  // the call's answer.
  plhs[0] = mxCreateDoubleMatrix_700(shape.rows, shape.columns, mxREAL);
  double* out = mxGetPr(plhs[0]);
  const double* x = mxGetPr(prhs[0]);
  const double* y = nrhs >= 2 ? mxGetPr(prhs[1]) : nullptr;
  const double* z = nrhs >= 3 ? mxGetPr(prhs[2]) : nullptr;

  // The checks above bound the product by 2^31 - 1.
  const std::int32_t count = shape.rows * shape.columns;
  if (count <= 0) return;
  kernel(x, y, z, out, count);
}

}  // namespace noise
