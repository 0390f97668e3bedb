// The host entry of the cellnoise module:
//   [distances, ids, dx, dy, dz] = cellnoise(levels, X, Y, Z)
// Checks every argument before it makes any output, then evaluates the
// cellular kernel at each sample and scatters its ranked lists into the
// outputs, one page of rows x columns per level.
#include <cstdint>
#include <cstring>
#include <limits>

#include "cellnoise/cellular_block.h"
#include "cellnoise/cellular_kernel.h"
#include "host/huge_pages.h"
#include "host/mex_host.h"

namespace {

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr int kMaxOutputs = 5;

// Levels are truncated toward zero; NaN, infinities and values whose
// truncation does not fit count as -2^31 (and so are refused).
std::int32_t truncateLevels(double value) {
  if (value > -2147483649.0 && value < 2147483648.0) return static_cast<std::int32_t>(value);
  return kInt32Min;
}

struct Call {
  std::int32_t levels = 0;
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  int coordinateInputs = 0;  // 1 to 3: X, then Y and Z when given
};

const char* checkLevels(const mxArray* input, Call* call) {
  if (!mxIsDouble(input) || mxIsComplex(input) || mxIsSparse(input) || mxGetM(input) != 1 ||
      mxGetN(input) != 1) {
    return "Input 1 must be a noncomplex scalar double.";
  }
  call->levels = truncateLevels(mxGetPr(input)[0]);
  if (call->levels <= 0) return "The number of levels must be > 0";
  if (call->levels > noise::kMaxLevels) return "The maximum number of levels is 5";
  return nullptr;
}

// X sets the sample grid. Its rows, columns and every output index must fit
// the module's signed 32-bit counts.
const char* checkX(const mxArray* input, Call* call) {
  const std::uint64_t rows = mxGetM(input);
  const std::uint64_t columns = mxGetN(input);
  if (!mxIsDouble(input) || mxIsComplex(input)) return "Input 2 must be a noncomplex double array.";
  // A sparse array's data block holds only its nonzeros.
  if (mxIsSparse(input)) return "Input 2 must be a full double array, not sparse.";
  if (rows > std::uint64_t(kInt32Max) || columns > std::uint64_t(kInt32Max) ||
      (columns != 0 && rows * columns > std::uint64_t(kInt32Max) / std::uint64_t(call->levels))) {
    return "Input 2 has too many elements.";
  }
  call->rows = static_cast<std::int32_t>(rows);
  call->columns = static_cast<std::int32_t>(columns);
  return nullptr;
}

struct CoordinateMessages {
  const char* notDouble;
  const char* sparse;
  const char* otherSize;
};

constexpr CoordinateMessages kYMessages = {"Input 3 must be a noncomplex double array.",
                                           "Input 3 must be a full double array, not sparse.",
                                           "Input 3 must be the same size as input 2."};
constexpr CoordinateMessages kZMessages = {"Input 4 must be a noncomplex double array.",
                                           "Input 4 must be a full double array, not sparse.",
                                           "Input 4 must be the same size as input 2."};

const char* checkYOrZ(const mxArray* input, const Call& call, const CoordinateMessages& messages) {
  if (!mxIsDouble(input) || mxIsComplex(input)) return messages.notDouble;
  if (mxIsSparse(input)) return messages.sparse;
  if (mxGetM(input) != static_cast<std::uint64_t>(std::int64_t(call.rows)) ||
      mxGetN(input) != static_cast<std::uint64_t>(std::int64_t(call.columns))) {
    return messages.otherSize;
  }
  return nullptr;
}

const char* checkArguments(int nlhs, int nrhs, const mxArray* prhs[], Call* call) {
  if (nrhs < 2) return "Too few input arguments.";
  if (nrhs > 4) return "Too many input arguments.";
  if (nlhs > kMaxOutputs) return "Too many output arguments.";
  if (const char* message = checkLevels(prhs[0], call)) return message;
  if (const char* message = checkX(prhs[1], call)) return message;
  if (nrhs >= 3) {
    if (const char* message = checkYOrZ(prhs[2], *call, kYMessages)) return message;
  }
  if (nrhs >= 4) {
    if (const char* message = checkYOrZ(prhs[3], *call, kZMessages)) return message;
  }
  call->coordinateInputs = nrhs - 1;
  return nullptr;
}

// Output j (0-based) is made when it is the first or the caller asks for it.
// Each is a rows x columns x levels double array whose block comes from
// mxMalloc and is not cleared: every element is written below.
void createOutputs(int nlhs, mxArray* plhs[], const Call& call, double* data[kMaxOutputs]) {
  const std::int32_t dims[3] = {call.rows, call.columns, call.levels};
  const std::int32_t elements = call.rows * call.columns * call.levels;
  const std::size_t blockBytes = sizeof(double) * static_cast<std::size_t>(elements);
  for (int j = 0; j < kMaxOutputs; ++j) {
    data[j] = nullptr;
    if (j > 0 && j >= nlhs) continue;
    plhs[j] = mxCreateDoubleMatrix_700(0, 0, mxREAL);
    mxSetDimensions_700(plhs[j], dims, 3);
    data[j] = static_cast<double*>(mxMalloc(blockBytes));
    noise::adviseHugePages(data[j], blockBytes);
    mxSetPr(plhs[j], data[j]);
  }
}

}  // namespace

NOISE_MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  Call call;
  if (const char* message = checkArguments(nlhs, nrhs, prhs, &call)) {
    mexErrMsgTxt(message);
    return;
  }
  double* out[kMaxOutputs];
  createOutputs(nlhs, plhs, call, out);

  const double* xs = mxGetPr(prhs[1]);
  const double* ys = call.coordinateInputs >= 2 ? mxGetPr(prhs[2]) : nullptr;
  const double* zs = call.coordinateInputs >= 3 ? mxGetPr(prhs[3]) : nullptr;

  const std::int32_t count = call.rows * call.columns;
  // Samples are evaluated a block at a time into scratch on the stack; then
  // each output plane's run of the block is written in turn, so the stores
  // form a few long streams instead of one interleaved store per plane and
  // sample (planes a power of two apart collide in the caches).
  const noise::CellularBlockKernel kernel = noise::selectCellularBlockKernel();
  noise::CellularBlock block;
  for (std::int32_t start = 0; start < count; start += noise::kBlockSamples) {
    const std::int32_t length =
        count - start < noise::kBlockSamples ? count - start : noise::kBlockSamples;
    kernel(xs + start, ys != nullptr ? ys + start : nullptr, zs != nullptr ? zs + start : nullptr,
           length, call.levels, &block);
    for (std::int32_t k = 0, n = start; k < call.levels; ++k, n += count) {
      std::memcpy(out[0] + n, block.distances[k], sizeof(double) * std::size_t(length));
    }
    if (out[1] != nullptr) {
      for (std::int32_t k = 0, n = start; k < call.levels; ++k, n += count) {
        const std::uint32_t* ids = block.featureIds[k];
        double* plane = out[1] + n;
        for (std::int32_t i = 0; i < length; ++i) plane[i] = static_cast<double>(ids[i]);
      }
    }
    const double (*components[3])[noise::kBlockSamples] = {block.offsetX, block.offsetY,
                                                           block.offsetZ};
    for (int j = 2; j < kMaxOutputs; ++j) {
      if (out[j] == nullptr) continue;
      for (std::int32_t k = 0, n = start; k < call.levels; ++k, n += count) {
        std::memcpy(out[j] + n, components[j - 2][k], sizeof(double) * std::size_t(length));
      }
    }
  }
}

// The host interface version this module is built for: release 2016b (the
// hex digits of the first value) and the 32-bit array API. MATLAB's own mex
// command links a definition of its own with these values, so a build by it
// leaves this one out.
#ifndef NOISE_API_VERSION_FROM_MEX
NOISE_MEX_EXPORT void mexfilerequiredapiversion(unsigned int* builtByRelease,
                                               unsigned int* targetApiVersion) {
  *builtByRelease = 0x0002016B;
  *targetApiVersion = 0x07000000;
}
#endif
