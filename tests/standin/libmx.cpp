// The stand-in libmx: array records and the mx* calls over them.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <set>

#include "tests/standin/standin.h"

// The record owns both data blocks but has no destructor, so it must be freed through
// ArrayDeleter; a bare delete would leak them.
struct mxArray_tag {
  standin::ClassId classId = standin::ClassId::Double;
  bool complex = false;
  bool sparse = false;
  bool hollow = false;
  std::vector<std::uint64_t> dims{0, 0};
  void* real = nullptr;  // malloc'ed, owned
  void* imag = nullptr;
  // Bytes in each data block, not the sum of real and imag; stays 0 for a hollow array.
  std::uint64_t realBytes = 0;
};

namespace standin {
namespace {

std::vector<HostCall>& log() {
  static std::vector<HostCall> calls;
  return calls;
}
// Arrays that mxCreateDoubleMatrix_700 made and that nobody has claimed or deleted yet. Arrays
// from createArray never enter, so the loader does not count a test's inputs as strays.
std::set<mxArray*>& hostArrays() {
  static std::set<mxArray*> arrays;
  return arrays;
}
// Blocks from mxMalloc that no array owns yet, with their sizes, which mxSetPr needs for
// realBytes.
std::map<void*, std::uint64_t>& looseBlocks() {
  static std::map<void*, std::uint64_t> blocks;
  return blocks;
}

std::uint64_t elementSize(ClassId classId) {
  switch (classId) {
    case ClassId::Double:
    case ClassId::Int64:
    case ClassId::Uint64: return 8;
    case ClassId::Single:
    case ClassId::Int32:
    case ClassId::Uint32: return 4;
    case ClassId::Int16:
    case ClassId::Uint16:
    case ClassId::Char: return 2;
    case ClassId::Int8:
    case ClassId::Uint8:
    case ClassId::Logical: return 1;
  }
  return 8;
}

// Wraps silently past 64 bits, so newRecord runs holdsArray on the dimensions before a record
// exists.
std::uint64_t product(const std::vector<std::uint64_t>& dims) {
  std::uint64_t count = 1;
  for (std::uint64_t d : dims) count *= d;
  return count;
}

// The data blocks the host calls made and nobody has freed yet, and how
// many more the host gives before it is out of memory.
std::set<void*>& hostBlocks() {
  static std::set<void*> blocks;
  return blocks;
}
// Counts down once per successful allocation: with 2, two blocks are given and the third request
// fails. kNoAllocationLimit means no limit and is never decremented.
std::uint64_t blocksUntilLimit = kNoAllocationLimit;

void* allocate(std::uint64_t bytes) {
  // A block beyond the address space would be a smaller one after the
  // conversion to size_t.
  if (bytes > std::numeric_limits<std::size_t>::max()) throw HostError("Out of memory.");
  if (blocksUntilLimit == 0) throw HostError("Out of memory.");
  // malloc(0) may return null, which would be taken for a lack of memory, so an empty array still
  // gets one byte.
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) throw HostError("Out of memory.");
  if (blocksUntilLimit != kNoAllocationLimit) --blocksUntilLimit;
  hostBlocks().insert(block);
  return block;
}

// Frees a data block, whether a host call or a test made it.
void release(void* block) {
  // Erasing an unknown block does nothing, so blocks that createArray got from calloc, and null,
  // can come through here too.
  hostBlocks().erase(block);
  std::free(block);
}

// Marks memory as not yet written, so that an element the module skipped still holds kPoisonBits.
// Whole 8-byte words only: of 20 bytes, the last 4 stay as malloc left them.
void fillPoison(void* block, std::uint64_t bytes) {
  auto* words = static_cast<unsigned char*>(block);
  for (std::uint64_t at = 0; at + 8 <= bytes; at += 8) std::memcpy(words + at, &kPoisonBits, 8);
}

// Makes the record without data; the caller attaches the blocks or marks it hollow. Dimensions are
// padded to two, so {5} becomes 5 by 1 and mxGetM can read dims[0] unchecked.
mxArray* newRecord(ClassId classId, const std::vector<std::uint64_t>& dims, bool complex,
                   bool sparse) {
  if (!holdsArray(dims)) {
    throw BeyondHost(
        "no host of this machine holds an array whose element count or a "
        "dimension does not fit its size_t");
  }
  auto* array = new mxArray_tag;
  array->classId = classId;
  array->complex = complex;
  array->sparse = sparse;
  array->dims = dims;
  while (array->dims.size() < 2) array->dims.push_back(1);
  return array;
}

}  // namespace

bool holdsArray(const std::vector<std::uint64_t>& dims) {
  constexpr std::uint64_t kMaxSize = std::numeric_limits<std::size_t>::max();
  std::uint64_t count = 1;
  for (std::uint64_t d : dims) {
    // Each dimension is tested by itself as well, because a zero elsewhere keeps the product
    // small: with a 32-bit size_t, {0, 2^33} has no elements but is still refused.
    if (d > kMaxSize || __builtin_mul_overflow(count, d, &count)) return false;
  }
  return count <= kMaxSize;
}

HostError::HostError(const std::string& message) : std::runtime_error(message) {}
HostError::~HostError() = default;
BeyondHost::BeyondHost(const std::string& what) : std::invalid_argument(what) {}
BeyondHost::~BeyondHost() = default;
HostFault::HostFault(const std::string& what) : std::logic_error(what) {}
HostFault::~HostFault() = default;

// Takes the array out of the host's set before freeing it, so hostCreatedArrays never lists a dead
// pointer. Works for arrays from tests and from host calls alike.
void ArrayDeleter::operator()(mxArray* array) const {
  if (array == nullptr) return;
  hostArrays().erase(array);
  release(array->real);
  release(array->imag);
  delete array;
}

ArrayPtr createArray(ClassId classId, const std::vector<std::uint64_t>& dims, bool complex,
                     bool sparse) {
  ArrayPtr array(newRecord(classId, dims, complex, sparse));
  // An element count that fits can still give too many bytes: 2^61 doubles need 2^64. The ArrayPtr
  // already holds the record, so each throw below frees it.
  if (__builtin_mul_overflow(product(array->dims), elementSize(classId), &array->realBytes) ||
      array->realBytes > std::numeric_limits<std::size_t>::max()) {
    throw std::bad_alloc();  // beyond the address space: a hollow array reports such sizes
  }
  // Goes to calloc directly, not through allocate, so test arrays start zeroed, use up none of the
  // allocation limit and do not show in liveHostBlocks.
  array->real = std::calloc(array->realBytes == 0 ? 1 : array->realBytes, 1);
  if (complex) array->imag = std::calloc(array->realBytes == 0 ? 1 : array->realBytes, 1);
  if (array->real == nullptr || (complex && array->imag == nullptr)) throw std::bad_alloc();
  return array;
}

ArrayPtr createDouble(std::uint64_t rows, std::uint64_t columns,
                      const std::vector<double>& values) {
  if (values.size() != rows * columns) throw std::invalid_argument("createDouble: size");
  ArrayPtr array = createArray(ClassId::Double, {rows, columns});
  std::copy(values.begin(), values.end(), static_cast<double*>(array->real));
  return array;
}

ArrayPtr createScalar(double value) { return createDouble(1, 1, {value}); }

// Gives an array any size the host can count without spending memory on it. Its data pointer stays
// null, and mxGetPr throws HostFault for it, so a module has to turn it down from its sizes alone.
ArrayPtr createHollow(ClassId classId, const std::vector<std::uint64_t>& dims) {
  ArrayPtr array(newRecord(classId, dims, false, false));
  array->hollow = true;
  return array;
}

std::vector<std::uint64_t> dimensions(const mxArray* array) { return array->dims; }
std::uint64_t elementCount(const mxArray* array) { return product(array->dims); }
std::uint64_t dataBytes(const mxArray* array) { return array->realBytes; }
const double* realData(const mxArray* array) { return static_cast<const double*>(array->real); }
double* mutableRealData(mxArray* array) { return static_cast<double*>(array->real); }

void recordCall(const char* name, const mxArray* array) { log().push_back({name, array}); }
const std::vector<HostCall>& callLog() { return log(); }
void clearCallLog() { log().clear(); }

// Returns a copy, so the caller can delete the arrays while looping, although each deletion
// changes the set.
std::vector<mxArray*> hostCreatedArrays() {
  return std::vector<mxArray*>(hostArrays().begin(), hostArrays().end());
}

// Only drops the claim; the array lives on and the caller must free it.
void forgetHostArray(mxArray* array) { hostArrays().erase(array); }

void releaseLooseBlocks() {
  // release does not touch looseBlocks, so the loop stays valid and the map is emptied afterwards.
  for (auto& block : looseBlocks()) release(block.first);
  looseBlocks().clear();
}

// Counts from now on and stays in force across module calls until set again.
void limitAllocations(std::uint64_t blocks) { blocksUntilLimit = blocks; }

std::size_t liveHostBlocks() { return hostBlocks().size(); }

}  // namespace standin

using standin::HostFault;

NOISE_STANDIN_HOST_CALL size_t mxGetM(const mxArray* array) {
  standin::recordCall("mxGetM", array);
  return array->dims[0];
}

NOISE_STANDIN_HOST_CALL size_t mxGetN(const mxArray* array) {
  standin::recordCall("mxGetN", array);
  // Folds all dimensions after the first into one count, as the real call does: 4 by 3 by 2 gives
  // 6.
  std::uint64_t columns = 1;
  for (std::size_t d = 1; d < array->dims.size(); ++d) columns *= array->dims[d];
  return columns;
}

NOISE_STANDIN_HOST_CALL bool mxIsDouble(const mxArray* array) {
  standin::recordCall("mxIsDouble", array);
  return array->classId == standin::ClassId::Double;
}

NOISE_STANDIN_HOST_CALL bool mxIsComplex(const mxArray* array) {
  standin::recordCall("mxIsComplex", array);
  return array->complex;
}

NOISE_STANDIN_HOST_CALL bool mxIsSparse(const mxArray* array) {
  standin::recordCall("mxIsSparse", array);
  return array->sparse;
}

NOISE_STANDIN_HOST_CALL double* mxGetPr(const mxArray* array) {
  standin::recordCall("mxGetPr", array);
  if (array->hollow) throw HostFault("mxGetPr of a hollow array");
  if (array->classId != standin::ClassId::Double) throw HostFault("mxGetPr of a non-double array");
  return static_cast<double*>(array->real);
}

NOISE_STANDIN_HOST_CALL mxArray* mxCreateDoubleMatrix_700(int rows, int columns,
                                                          mxComplexity complexity) {
  standin::recordCall("mxCreateDoubleMatrix_700", nullptr);
  if (rows < 0 || columns < 0) throw HostFault("mxCreateDoubleMatrix_700 with a negative size");
  // More than this machine's host can count, or more bytes than 64 bits
  // hold ((2^31 - 1)^2 doubles): no host could serve it.
  const std::vector<std::uint64_t> dims = {std::uint64_t(rows), std::uint64_t(columns)};
  std::uint64_t bytes = 0;
  // holdsArray comes first so that the product cannot wrap. Testing here also makes an oversized
  // request end in HostError, which the loader catches, where newRecord would throw BeyondHost.
  if (!standin::holdsArray(dims) || __builtin_mul_overflow(dims[0] * dims[1], 8u, &bytes)) {
    throw standin::HostError("Out of memory.");
  }
  // Held until it is whole: a failed allocation frees what is made so far.
  standin::ArrayPtr array(
      standin::newRecord(standin::ClassId::Double, dims, complexity == mxCOMPLEX, false));
  array->realBytes = bytes;
  array->real = standin::allocate(array->realBytes);
  standin::fillPoison(array->real, array->realBytes);
  if (complexity == mxCOMPLEX) {
    array->imag = standin::allocate(array->realBytes);
    standin::fillPoison(array->imag, array->realBytes);
  }
  // Registered only once both blocks exist, so a failed allocation leaves no entry behind for the
  // loader to delete.
  standin::hostArrays().insert(array.get());
  return array.release();
}

NOISE_STANDIN_HOST_CALL int mxSetDimensions_700(mxArray* array, const int* dims, int ndims) {
  standin::recordCall("mxSetDimensions_700", array);
  if (ndims < 2) throw HostFault("mxSetDimensions_700 with fewer than 2 dimensions");
  std::vector<std::uint64_t> wide;
  for (int d = 0; d < ndims; ++d) {
    if (dims[d] < 0) throw HostFault("mxSetDimensions_700 with a negative dimension");
    wide.push_back(std::uint64_t(dims[d]));
  }
  // Reached only when each dimension has passed, so a fault leaves the old shape. The data block
  // is untouched: 12 by 5 doubles turned into 3 by 4 by 5 keep their 480 bytes.
  array->dims = wide;
  return 0;
}

NOISE_STANDIN_HOST_CALL void* mxMalloc(size_t bytes) {
  standin::recordCall("mxMalloc", nullptr);
  void* block = standin::allocate(bytes);
  standin::fillPoison(block, bytes);
  // Stays listed until mxSetPr gives it to an array or releaseLooseBlocks frees it.
  standin::looseBlocks()[block] = bytes;
  return block;
}

NOISE_STANDIN_HOST_CALL void mxSetPr(mxArray* array, double* data) {
  standin::recordCall("mxSetPr", array);
  auto loose = standin::looseBlocks().find(data);
  if (loose == standin::looseBlocks().end())
    throw HostFault("mxSetPr of a block not from mxMalloc");
  // The lookup came first, so a refused block leaves the old data in place. Now the old block is
  // freed and the array takes over the new one, which must leave looseBlocks or it would be freed
  // twice.
  standin::release(array->real);
  array->real = data;
  array->realBytes = loose->second;
  standin::looseBlocks().erase(loose);
}
