// The host calls of host/octave/oct_host.h on Octave's own types, and the
// call that serves them (host/octave/oct_call.h).
//
// Octave's MEX interface copies every output after the call; here each
// output's data is a block that an Octave array takes over as it is
// (host/octave/output_block.h), so the values the gateway wrote are the
// values Octave holds. Inputs are read in place: an octave_value's full
// double array is shared, not copied.
//
// The call in progress is the only state, and only while it runs: the host
// calls take no context argument, so they find it through activeCall.
#include "host/octave/oct_call.h"

#include <cstring>
#include <memory>
#include <vector>

#include "host/huge_pages.h"
#include "host/octave/output_block.h"

namespace noise {
namespace {

// What a gateway's mxArray* points at: a call's input (read in place) or
// output (its dimensions and data block). Octave declares mxArray without
// defining it for an oct-file, so the layer's arrays pass as mxArray* by a
// pointer cast there and back.
struct HostArray {
  const octave_value* input = nullptr;
  NDArray inputData;  // shares the input's data once mxGetPr asks for it
  bool inputDataReady = false;
  dim_vector dims;
  std::unique_ptr<OutputBlock> block;  // an output's data, null while it has none
};

HostArray* hostArray(mxArray* array) { return reinterpret_cast<HostArray*>(array); }
const HostArray* hostArray(const mxArray* array) {
  return reinterpret_cast<const HostArray*>(array);
}
mxArray* gatewayArray(HostArray* array) { return reinterpret_cast<mxArray*>(array); }

// Every array and block made during one gateway call. What the gateway
// stored in its output slots becomes the call's values; whatever is left
// when the call ends, by return or by error, is freed with the call.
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

  const char* module() const { return module_; }
  const mxArray** inputs() { return inputs_.data(); }
  int inputCount() const { return static_cast<int>(inputs_.size()); }

  HostArray* newOutput(const dim_vector& dims) {
    arrays_.push_back(std::make_unique<HostArray>());
    arrays_.back()->dims = dims;
    return arrays_.back().get();
  }

  // A block that no array owns yet.
  double* newBlock(std::size_t elements) {
    looseBlocks_.push_back(std::make_unique<OutputBlock>(elements));
    return looseBlocks_.back()->data();
  }

  // A block from newBlock becomes the array's data; the array's own goes.
  void attach(HostArray* array, double* data) {
    for (auto loose = looseBlocks_.begin(); loose != looseBlocks_.end(); ++loose) {
      if ((*loose)->data() != data) continue;
      array->block = std::move(*loose);
      looseBlocks_.erase(loose);
      return;
    }
  }

  // The outputs in the first `slots` slots, each taking over its block.
  octave_value_list results(mxArray* const* plhs, int slots) {
    octave_value_list values(slots);
    for (int j = 0; j < slots; ++j) {
      if (HostArray* array = output(plhs[j])) values(j) = octave_value(NDArray(take(array)));
    }
    return values;
  }

 private:
  // The output of this call that a slot holds, or null.
  HostArray* output(mxArray* slot) const {
    for (const auto& own : arrays_) {
      if (gatewayArray(own.get()) == slot) return own->input == nullptr ? own.get() : nullptr;
    }
    return nullptr;
  }

  // The array's data as an Octave array of its dimensions. A block of
  // another length than the dimensions say (which no gateway makes) is
  // copied as far as it goes instead, the rest zero.
  static Array<double> take(HostArray* array) {
    const std::size_t elements = static_cast<std::size_t>(array->dims.safe_numel());
    if (array->block != nullptr && array->block->elements() == elements) {
      return array->block->release(array->dims);
    }
    Array<double> data(array->dims, 0.0);
    if (array->block != nullptr) {
      const std::size_t held = array->block->elements();
      std::memcpy(data.fortran_vec(), array->block->data(),
                  sizeof(double) * (held < elements ? held : elements));
    }
    return data;
  }

  const char* module_;
  std::vector<std::unique_ptr<HostArray>> arrays_;
  std::vector<const mxArray*> inputs_;
  std::vector<std::unique_ptr<OutputBlock>> looseBlocks_;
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

octave_value_list callGateway(const char* module, GatewayEntry entry, const octave_value_list& args,
                              int nargout) {
  GatewayCall call(module, args);
  // A MEX host gives at least one output slot, also when none is asked for
  // (Octave may pass a negative nargout where it does not know).
  const int asked = nargout > 0 ? nargout : 0;
  const int slots = asked > 1 ? asked : 1;
  std::vector<mxArray*> plhs(static_cast<std::size_t>(slots), nullptr);
  // Ctrl-C is not looked at during the call: once the gateway has made its
  // outputs it makes no host call while its samples run, and it never
  // leaves half-way. Octave raises the interrupt at its next statement.
  {
    ActiveCall active(&call);
    entry(asked, plhs.data(), call.inputCount(), call.inputs());
  }
  return call.results(plhs.data(), slots);
}

}  // namespace noise

using noise::activeCall;
using noise::HostArray;
using noise::hostArray;

void mexErrMsgTxt(const char* message) { error("%s: %s", activeCall->module(), message); }

namespace {

dim_vector dimsOf(const HostArray* array) {
  return array->input != nullptr ? array->input->dims() : array->dims;
}

}  // namespace

std::size_t mxGetM(const mxArray* array) {
  return static_cast<std::size_t>(dimsOf(hostArray(array))(0));
}

// The product of the dimensions after the first.
std::size_t mxGetN(const mxArray* array) {
  const dim_vector dims = dimsOf(hostArray(array));
  std::size_t columns = 1;
  for (int d = 1; d < dims.ndims(); ++d) columns *= static_cast<std::size_t>(dims(d));
  return columns;
}

bool mxIsDouble(const mxArray* array) {
  const octave_value* input = hostArray(array)->input;
  return input == nullptr || input->is_double_type();
}

bool mxIsComplex(const mxArray* array) {
  const octave_value* input = hostArray(array)->input;
  return input != nullptr && input->iscomplex();
}

bool mxIsSparse(const mxArray* array) {
  const octave_value* input = hostArray(array)->input;
  return input != nullptr && input->issparse();
}

// An output's block, or an input's real data: a full real double array is
// shared as it is; a double held in another form (a range, a scalar) is
// made into one first, held for the rest of the call. Other inputs have
// none here.
double* mxGetPr(const mxArray* array) {
  HostArray* held = const_cast<HostArray*>(hostArray(array));
  if (held->input == nullptr) return held->block != nullptr ? held->block->data() : nullptr;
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
      dim_vector(static_cast<octave_idx_type>(r), static_cast<octave_idx_type>(c)));
  if (r * c > 0) {
    array->block = std::make_unique<noise::OutputBlock>(r * c);
    const std::size_t bytes = sizeof(double) * r * c;
    noise::adviseHugePages(array->block->data(), bytes);
    std::memset(array->block->data(), 0, bytes);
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
