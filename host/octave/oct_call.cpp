// The host calls of host/octave/oct_host.h on Octave's own types, and the
// call that serves them (host/octave/oct_call.h).
//
// Octave's MEX interface copies every output after the call; here an
// output's block is allocated with the allocator of Octave's Array<double>,
// which then adopts it (Array<T>(T*, dim_vector) takes ownership), so the
// values the gateway wrote are the values Octave holds. Inputs are read in
// place: an octave_value's full double array is shared, not copied.
//
// The call in progress is the only state, and only while it runs: the host
// calls take no context argument, so they find it through activeCall.
#include "host/octave/oct_call.h"

#include <cstring>
#include <memory>
#include <vector>

#include "host/huge_pages.h"

namespace noise {
namespace {

// What a gateway's mxArray* points at: a call's input (read in place) or
// output (a block owned until adopted). Octave declares mxArray without
// defining it for an oct-file, so the layer's arrays pass as mxArray* by a
// pointer cast there and back.
struct HostArray {
  const octave_value* input = nullptr;
  NDArray inputData;  // shares the input's data once mxGetPr asks for it
  bool inputDataReady = false;
  dim_vector dims;
  double* block = nullptr;  // an output's data, owned by the call
  std::size_t blockElements = 0;
};

HostArray* hostArray(mxArray* array) { return reinterpret_cast<HostArray*>(array); }
const HostArray* hostArray(const mxArray* array) {
  return reinterpret_cast<const HostArray*>(array);
}
mxArray* gatewayArray(HostArray* array) { return reinterpret_cast<mxArray*>(array); }

// The allocator that Array<double> frees its data with: std::allocator, or
// a polymorphic allocator where Octave is built with them.
template <typename T, typename A>
A allocatorOf(const Array<T, A>*);
using BlockAllocator = decltype(allocatorOf(static_cast<const Array<double>*>(nullptr)));
using BlockTraits = std::allocator_traits<BlockAllocator>;

double* allocateBlock(std::size_t elements) {
  BlockAllocator allocator;
  return BlockTraits::allocate(allocator, elements);
}

void freeBlock(double* block, std::size_t elements) {
  if (block == nullptr) return;
  BlockAllocator allocator;
  BlockTraits::deallocate(allocator, block, elements);
}

// Every array and block made during one gateway call. What the gateway
// stored in its output slots becomes the call's values; whatever is left
// when the call ends, by return or by error, is freed here.
class GatewayCall {
 public:
  GatewayCall(const char* module, const octave_value_list& args) : module_(module) {
    for (octave_idx_type i = 0; i < args.length(); ++i) {
      arrays_.push_back(std::make_unique<HostArray>());
      arrays_.back()->input = &args(i);
      inputs_.push_back(gatewayArray(arrays_.back().get()));
    }
  }

  GatewayCall(const GatewayCall&) = delete;
  GatewayCall& operator=(const GatewayCall&) = delete;

  ~GatewayCall() {
    for (auto& array : arrays_) freeBlock(array->block, array->blockElements);
    for (const Loose& loose : looseBlocks_) freeBlock(loose.block, loose.elements);
  }

  const char* module() const { return module_; }
  const mxArray** inputs() { return inputs_.data(); }
  int inputCount() const { return static_cast<int>(inputs_.size()); }

  HostArray* newOutput(const dim_vector& dims, std::size_t elements) {
    arrays_.push_back(std::make_unique<HostArray>());
    HostArray* array = arrays_.back().get();
    array->dims = dims;
    if (elements > 0) {
      array->block = allocateBlock(elements);
      array->blockElements = elements;
    }
    return array;
  }

  double* newBlock(std::size_t elements) {
    looseBlocks_.reserve(looseBlocks_.size() + 1);  // no throw once allocated
    double* block = allocateBlock(elements);
    looseBlocks_.push_back({block, elements});
    return block;
  }

  // A block from newBlock becomes the array's data; the array's own goes.
  void attach(HostArray* array, double* data) {
    for (std::size_t k = 0; k < looseBlocks_.size(); ++k) {
      if (looseBlocks_[k].block != data) continue;
      freeBlock(array->block, array->blockElements);
      array->block = data;
      array->blockElements = looseBlocks_[k].elements;
      looseBlocks_.erase(looseBlocks_.begin() + static_cast<std::ptrdiff_t>(k));
      return;
    }
  }

  // The outputs in the first `slots` slots, each adopting its block.
  octave_value_list results(mxArray* const* plhs, int slots) {
    octave_value_list values(slots);
    for (int j = 0; j < slots; ++j) {
      if (HostArray* array = output(plhs[j])) values(j) = adopt(array);
    }
    return values;
  }

 private:
  struct Loose {
    double* block;
    std::size_t elements;
  };

  // The output of this call that a slot holds, or null.
  HostArray* output(mxArray* slot) const {
    for (const auto& own : arrays_) {
      if (gatewayArray(own.get()) == slot) return own->input == nullptr ? own.get() : nullptr;
    }
    return nullptr;
  }

  // The array's block becomes the data of an Octave array of its
  // dimensions. A block of another length than the dimensions say (which
  // no gateway makes) is copied as far as it goes instead.
  static octave_value adopt(HostArray* array) {
    const std::size_t elements = static_cast<std::size_t>(array->dims.safe_numel());
    if (array->block != nullptr && array->blockElements == elements) {
      Array<double> data(array->block, array->dims);
      array->block = nullptr;  // Octave's from here on
      array->blockElements = 0;
      return octave_value(NDArray(data));
    }
    NDArray data(array->dims, 0.0);
    const std::size_t copied = array->blockElements < elements ? array->blockElements : elements;
    if (copied > 0) std::memcpy(data.fortran_vec(), array->block, sizeof(double) * copied);
    return octave_value(data);
  }

  const char* module_;
  std::vector<std::unique_ptr<HostArray>> arrays_;
  std::vector<const mxArray*> inputs_;
  std::vector<Loose> looseBlocks_;
};

GatewayCall* activeCall = nullptr;

// Sets activeCall for the length of one gateway call, by return or error.
class ActiveCall {
 public:
  explicit ActiveCall(GatewayCall* call) : previous_(activeCall) { activeCall = call; }
  ActiveCall(const ActiveCall&) = delete;
  ActiveCall& operator=(const ActiveCall&) = delete;
  ~ActiveCall() { activeCall = previous_; }

 private:
  GatewayCall* previous_;
};

}  // namespace

octave_value_list callGateway(const char* module, GatewayEntry entry,
                              const octave_value_list& args, int nargout) {
  GatewayCall call(module, args);
  // A MEX host gives at least one output slot, also when none is asked for.
  const int slots = nargout > 1 ? nargout : 1;
  std::vector<mxArray*> plhs(static_cast<std::size_t>(slots), nullptr);
  {
    ActiveCall active(&call);
    entry(nargout, plhs.data(), call.inputCount(), call.inputs());
  }
  return call.results(plhs.data(), slots);
}

}  // namespace noise

using noise::activeCall;
using noise::HostArray;
using noise::hostArray;

void mexErrMsgTxt(const char* message) {
  error("%s: %s", activeCall->module(), message);
}

std::size_t mxGetM(const mxArray* input) {
  const HostArray* array = hostArray(input);
  const dim_vector& dims = array->input != nullptr ? array->input->dims() : array->dims;
  return static_cast<std::size_t>(dims(0));
}

std::size_t mxGetN(const mxArray* input) {
  const HostArray* array = hostArray(input);
  const dim_vector& dims = array->input != nullptr ? array->input->dims() : array->dims;
  std::size_t columns = 1;
  for (int d = 1; d < dims.ndims(); ++d) columns *= static_cast<std::size_t>(dims(d));
  return columns;
}

bool mxIsDouble(const mxArray* array) {
  return hostArray(array)->input == nullptr || hostArray(array)->input->is_double_type();
}

bool mxIsComplex(const mxArray* array) {
  return hostArray(array)->input != nullptr && hostArray(array)->input->iscomplex();
}

bool mxIsSparse(const mxArray* array) {
  return hostArray(array)->input != nullptr && hostArray(array)->input->issparse();
}

// An input's real data: a full real double array is shared as it is; a
// double held in another form (a range, a scalar) is made into one first,
// held for the rest of the call. Other inputs have none here.
double* mxGetPr(const mxArray* array) {
  HostArray* held = const_cast<HostArray*>(hostArray(array));
  if (held->input == nullptr) return held->block;
  const octave_value& input = *held->input;
  if (!input.is_double_type() || input.iscomplex() || input.issparse()) return nullptr;
  if (!held->inputDataReady) {
    held->inputData = input.array_value();
    held->inputDataReady = true;
  }
  // Read only: the gateways never write an input.
  return const_cast<double*>(held->inputData.data());
}

// A real double array of rows x columns, zeroed as the MEX interface gives
// it. A block of 4 MiB or more is hinted for huge pages before it is
// cleared, which is its first write.
mxArray* mxCreateDoubleMatrix_700(int rows, int columns, mxComplexity /*complexity*/) {
  const std::size_t r = rows > 0 ? static_cast<std::size_t>(rows) : 0;
  const std::size_t c = columns > 0 ? static_cast<std::size_t>(columns) : 0;
  HostArray* array = activeCall->newOutput(
      dim_vector(static_cast<octave_idx_type>(r), static_cast<octave_idx_type>(c)), r * c);
  if (array->block != nullptr) {
    const std::size_t bytes = sizeof(double) * array->blockElements;
    noise::adviseHugePages(array->block, bytes);
    std::memset(array->block, 0, bytes);
  }
  return noise::gatewayArray(array);
}

int mxSetDimensions_700(mxArray* array, const int* dims, int ndims) {
  if (ndims < 0) return 1;
  dim_vector shape;
  shape.resize(ndims < 2 ? 2 : ndims, 1);
  for (int d = 0; d < ndims; ++d) shape(d) = dims[d] > 0 ? dims[d] : 0;
  hostArray(array)->dims = shape;
  return 0;
}

// Whole doubles: the gateways allocate only double data.
void* mxMalloc(std::size_t bytes) {
  return activeCall->newBlock((bytes + sizeof(double) - 1) / sizeof(double));
}

void mxSetPr(mxArray* array, double* data) { activeCall->attach(hostArray(array), data); }
