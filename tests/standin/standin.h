// The project's stand-in for MATLAB's libmx and libmex, for tests and
// benchmarks. Modules built with the real host's binary interface load
// against it unchanged. Arrays are plain records; every host call a module
// makes is logged in order, so a test can check what a call did and did not
// do; fresh data blocks are filled with a poison pattern, so an element that a
// module forgets to write can be found.
#ifndef NOISE_TESTS_STANDIN_H
#define NOISE_TESTS_STANDIN_H

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/mex_abi.h"

// What the stand-in libraries export: their own interface for tests, and
// the host calls under the host's names. On Windows, libmx.dll is built with
// NOISE_STANDIN_BUILDING_MX and everything else imports from it.
#if defined(_WIN32)
#if defined(NOISE_STANDIN_BUILDING_MX)
#define NOISE_STANDIN_API __declspec(dllexport)
#else
#define NOISE_STANDIN_API __declspec(dllimport)
#endif
#define NOISE_STANDIN_HOST_CALL extern "C" __declspec(dllexport)
#else
#define NOISE_STANDIN_API __attribute__((visibility("default")))
#define NOISE_STANDIN_HOST_CALL extern "C" __attribute__((visibility("default")))
#endif

namespace standin {

enum class ClassId {
  Double,
  Single,
  Int8,
  Uint8,
  Int16,
  Uint16,
  Int32,
  Uint32,
  Int64,
  Uint64,
  Logical,
  Char
};

// What a fresh data block holds until a module writes it: a signalling NaN
// that no noise kernel produces.
constexpr std::uint64_t kPoisonBits = 0x7FF4DEADDEADBEEFull;

// mexErrMsgTxt leaves the module by throwing this; the loader catches it.
class NOISE_STANDIN_API HostError : public std::runtime_error {
 public:
  explicit HostError(const std::string& message);
  ~HostError() override;
};

// A module misused the host (read data of a hollow array, passed a negative
// size...). Real hosts would crash or corrupt memory; the stand-in refuses.
class NOISE_STANDIN_API HostFault : public std::logic_error {
 public:
  explicit HostFault(const std::string& what);
  ~HostFault() override;
};

// A test asked for an array that no host of this machine holds (see
// holdsArray).
class NOISE_STANDIN_API BeyondHost : public std::invalid_argument {
 public:
  explicit BeyondHost(const std::string& what);
  ~BeyondHost() override;
};

struct HostCall {
  std::string name;      // e.g. "mxGetM"
  const mxArray* array;  // the array it was about, or nullptr
};

struct ArrayDeleter {
  NOISE_STANDIN_API void operator()(mxArray* array) const;
};
using ArrayPtr = std::unique_ptr<mxArray, ArrayDeleter>;

// Whether this machine's host can hold an array of these dimensions: each
// dimension and the element count fit its size_t, as mxGetM and mxGetN
// report them (a 32-bit host holds no array of 2^32 elements or more). Making
// an array it cannot hold is a BeyondHost.
NOISE_STANDIN_API bool holdsArray(const std::vector<std::uint64_t>& dims);

// Arrays made by a test. Data of numeric classes starts zeroed.
NOISE_STANDIN_API ArrayPtr createArray(ClassId classId, const std::vector<std::uint64_t>& dims,
                                       bool complex = false, bool sparse = false);
// A real double array holding `values` in column-major order.
NOISE_STANDIN_API ArrayPtr createDouble(std::uint64_t rows, std::uint64_t columns,
                                        const std::vector<double>& values);
NOISE_STANDIN_API ArrayPtr createScalar(double value);
// An array that reports its dimensions but holds no data: reading it is a
// HostFault. For sizes too large to allocate.
NOISE_STANDIN_API ArrayPtr createHollow(ClassId classId, const std::vector<std::uint64_t>& dims);

NOISE_STANDIN_API std::vector<std::uint64_t> dimensions(const mxArray* array);
NOISE_STANDIN_API std::uint64_t elementCount(const mxArray* array);
NOISE_STANDIN_API std::uint64_t dataBytes(const mxArray* array);  // size of the real block
NOISE_STANDIN_API const double* realData(const mxArray* array);
NOISE_STANDIN_API double* mutableRealData(mxArray* array);

// The host calls made since the last clearCallLog().
NOISE_STANDIN_API void recordCall(const char* name, const mxArray* array);
NOISE_STANDIN_API const std::vector<HostCall>& callLog();
NOISE_STANDIN_API void clearCallLog();

// Arrays created through the host calls (by a module) and not yet destroyed.
NOISE_STANDIN_API std::vector<mxArray*> hostCreatedArrays();
// The caller takes `array` over: it is no longer counted as host-created.
NOISE_STANDIN_API void forgetHostArray(mxArray* array);
// Blocks from mxMalloc that no array has taken; the loader frees them.
NOISE_STANDIN_API void releaseLooseBlocks();

// The host's memory limit: after `blocks` more data blocks (of
// mxCreateDoubleMatrix or mxMalloc) every allocation fails with the host's
// "Out of memory." error, until the limit is set again.
constexpr std::uint64_t kNoAllocationLimit = ~std::uint64_t{0};
NOISE_STANDIN_API void limitAllocations(std::uint64_t blocks);
// Data blocks that host calls allocated and that are not freed yet.
NOISE_STANDIN_API std::size_t liveHostBlocks();

}  // namespace standin

#endif
