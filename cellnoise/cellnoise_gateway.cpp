// The host entry of the cellnoise module:
//   [distances, ids, dx, dy, dz] = cellnoise(levels, X, Y, Z)
// Checks every argument before it makes any output, then evaluates the
// cellular kernel over the samples a block at a time and copies each block's
// ranked lists into the outputs, one page of rows x columns per level.
#include "simd/exact_arithmetic.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cellnoise/cellular_kernel.h"
#include "cellnoise/cellular_variants.h"
#include "cellnoise/page_walk.h"
#include "host/arguments.h"
#include "host/mex_host.h"

namespace {

constexpr int kMinInputs = 2;
constexpr int kMaxInputs = 4;
constexpr int kMaxOutputs = noise::kCellularOutputs;

// X sets the grid; Y and Z must have its size.
constexpr const noise::CoordinateMessages& kXMessages = noise::kCoordinateMessages<2>;
constexpr const noise::CoordinateMessages& kYMessages = noise::kCoordinateMessages<3, 2>;
constexpr const noise::CoordinateMessages& kZMessages = noise::kCoordinateMessages<4, 2>;

// Input 1: a real full 1 x 1 double, truncated toward zero to 1 .. 5 levels
// (NaN, infinities and values beyond 32 bits truncate to -2^31).
const char* checkLevels(const mxArray* input, std::int32_t* levels) {
  if (!mxIsDouble(input) || mxIsComplex(input) || mxIsSparse(input) || mxGetM(input) != 1 ||
      mxGetN(input) != 1) {
    return "Input 1 must be a noncomplex scalar double.";
  }
  *levels = noise::truncateToInt32(mxGetPr(input)[0]);
  if (*levels <= 0) return "The number of levels must be > 0";
  if (*levels > noise::kMaxLevels) return "The maximum number of levels is 5";
  return nullptr;
}

struct Call {
  std::int32_t levels = 0;
  noise::SampleGrid grid;  // X's rows and columns; every output index fits 31 bits
};

const char* checkArguments(int nlhs, int nrhs, const mxArray* prhs[], Call* call) {
  if (const char* message =
          noise::checkArgumentCounts(nlhs, nrhs, kMinInputs, kMaxInputs, kMaxOutputs)) {
    return message;
  }
  if (const char* message = checkLevels(prhs[0], &call->levels)) return message;
  if (const char* message = noise::checkGridInput(prhs[1], call->levels, kXMessages, &call->grid)) {
    return message;
  }
  if (nrhs >= 3) {
    if (const char* message = noise::checkCoordinateInput(prhs[2], call->grid, kYMessages)) {
      return message;
    }
  }
  if (nrhs >= 4) {
    if (const char* message = noise::checkCoordinateInput(prhs[3], call->grid, kZMessages)) {
      return message;
    }
  }
  return nullptr;
}

// Evaluates each block of samples into scratch on the stack and copies each
// level's run of it into the outputs asked for (a null output is not). The
// runs are whole streams of a page, rather than one store per plane and
// sample: pages a power of two apart collide in the caches.
class OutputWriter {
 public:
  OutputWriter(const double* xs, const double* ys, const double* zs, std::int32_t levels,
               double* const outputs[kMaxOutputs])
      : kernel_(noise::selectCellularBlockKernel()), xs_(xs), ys_(ys), zs_(zs), levels_(levels) {
    for (int j = 0; j < kMaxOutputs; ++j) outputs_[j] = outputs[j];
  }

  void block(std::size_t start, std::int32_t length) {
    kernel_(xs_ + start, ys_ != nullptr ? ys_ + start : nullptr,
            zs_ != nullptr ? zs_ + start : nullptr, length, levels_, &block_);
  }

  void plane(std::int32_t level, std::size_t first, std::int32_t length) {
    noise::forEachPlane(
        level,
        [&](int j, const auto* plane) {
          if (outputs_[j] != nullptr) copyRun(plane, length, outputs_[j] + first);
        },
        block_);
  }

 private:
  static void copyRun(const double* plane, std::int32_t length, double* run) {
    std::memcpy(run, plane, sizeof(double) * static_cast<std::size_t>(length));
  }
  // The ids, exact as doubles.
  static void copyRun(const std::uint32_t* plane, std::int32_t length, double* run) {
    for (std::int32_t i = 0; i < length; ++i) run[i] = static_cast<double>(plane[i]);
  }

  noise::CellularBlockKernel kernel_;
  const double* xs_;
  const double* ys_;
  const double* zs_;
  std::int32_t levels_;
  double* outputs_[kMaxOutputs];
  noise::CellularBlock block_;
};

}  // namespace

NOISE_MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  Call call;
  if (const char* message = checkArguments(nlhs, nrhs, prhs, &call)) {
    // Octave does not declare mexErrMsgTxt noreturn.
    mexErrMsgTxt(message);
    return;
  }
  // Output 1 always, also when no output is asked for; output j when asked.
  double* outputs[kMaxOutputs] = {};
  for (int j = 0; j < kMaxOutputs && (j == 0 || j < nlhs); ++j) {
    outputs[j] = noise::createPagedOutput(call.grid, call.levels, &plhs[j]);
  }

  const double* xs = mxGetPr(prhs[1]);
  const double* ys = nrhs >= 3 ? mxGetPr(prhs[2]) : nullptr;
  const double* zs = nrhs >= 4 ? mxGetPr(prhs[3]) : nullptr;
  OutputWriter writer(xs, ys, zs, call.levels, outputs);
  noise::walkPages(call.grid.count(), call.levels, noise::kBlockSamples, writer);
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
