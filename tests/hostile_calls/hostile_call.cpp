/*
 * Turns arbitrary bytes into a module call, predicts the message that the module's checks owe for
 * it, makes the call and compares what happened with the prediction. decodeCall reads the bytes
 * through one ByteReader, so each choice shifts the meaning of the bytes after it. runCall first
 * strips what a hollow array cannot have, asks expectedMessage for the answer, then builds the
 * arrays and calls the loaded module. The prediction and the output checks both count rows,
 * columns and levels with the same helpers, so a change to one of those moves both sides.
 * describeCall writes a call out for a failure report.
 */
#include "tests/hostile_calls/hostile_call.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <sstream>

#include "simd/int32.h"
#include "tests/support/bits.h"

namespace noise_testing {
namespace hostile {
namespace {

using standin::ClassId;

// The limit is inclusive: 2147483647 elements pass the size check in expectedMessage and
// 2147483648 do not.
constexpr std::uint64_t kInt32Max = 2147483647;
// The largest block a host's allocator hands out on this machine.
constexpr std::uint64_t kMaxObjectBytes = PTRDIFF_MAX;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Picked by a byte modulo the table's size, as are the tables below, so adding or reordering
// entries changes what stored corpus bytes decode to.
constexpr ClassId kClasses[] = {ClassId::Double, ClassId::Single, ClassId::Int8,    ClassId::Uint8,
                                ClassId::Int16,  ClassId::Uint16, ClassId::Int32,   ClassId::Uint32,
                                ClassId::Int64,  ClassId::Uint64, ClassId::Logical, ClassId::Char};

// Dimensions around the 32-bit limits: 46341^2 and 65536^2 pass 2^31,
// 429496730 x 5 levels does too.
constexpr std::uint64_t kEdgeDims[] = {0,          1,          2,          3,          46340,
                                       46341,      65535,      65536,      65537,      429496729,
                                       429496730,  1073741824, 2147483647, 2147483648, 4294967295,
                                       4294967296, 4294967297, 1ull << 62, ~0ull};

// Values at which conversions and rounding change: the edges of int32, 2^52 and 2^53 where doubles
// lose fractions and then odd integers, and both sides of the largest float. 0x1.fffffep127 is
// that float exactly, while 0x1.ffffffp127 lies halfway to 2^128 and rounds to infinity as a
// float.
const double kSpecialValues[] = {0.0,
                                 -0.0,
                                 0.5,
                                 -0.5,
                                 1.0,
                                 -1.0,
                                 1.5,
                                 -1e-300,
                                 -0x1p-1074,
                                 0x1p-1074,
                                 0x1p-1022,
                                 std::numeric_limits<double>::max(),
                                 -std::numeric_limits<double>::max(),
                                 kInf,
                                 -kInf,
                                 kNaN,
                                 -kNaN,
                                 2147483647.0,
                                 2147483648.0,
                                 -2147483648.0,
                                 -2147483649.0,
                                 4294967296.0,
                                 0x1p52,
                                 0x1p53,
                                 1e15,
                                 -1e15,
                                 3.4e38,
                                 3.5e38,
                                 1e39,
                                 0x1.fffffep127,
                                 0x1.ffffffp127,
                                 255.0,
                                 256.0,
                                 -256.5,
                                 0.1};

// Level counts on both sides of the accepted range, with fractions that matter because the value
// is truncated before it is compared: 5.99 counts as 5, and 0.5 as 0.
const double kLevelValues[] = {1,
                               2,
                               3,
                               4,
                               5,
                               2.9,
                               5.99,
                               0.5,
                               0,
                               -3,
                               6,
                               kNaN,
                               kInf,
                               -kInf,
                               2147483648,
                               2147483647,
                               -0.0,
                               1e300,
                               4294967297.0,
                               -2147483649.0,
                               0x1p-1074,
                               5.0000001};

// Hands out the input from front to back and gives zeros once it is used up, so input of any
// length, even none, decodes to some call. It does not own the bytes, which must outlive it.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Low byte first, built by shifts, so a corpus file means the same on a host of either byte
  // order. With just the bytes 01 02 left the result is 0x0201.
  std::uint64_t word() {
    std::uint64_t w = 0;
    for (int i = 0; i < 8; ++i) w |= std::uint64_t(byte()) << (8 * i);
    return w;
  }
  // Lets a caller tell real bytes from the zeros that byte() makes up past the end.
  bool done() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Takes the array by reference, so passing a pointer fails to compile instead of giving a wrong
// count.
template <typename T, std::size_t N>
constexpr std::size_t countOf(const T (&)[N]) {
  return N;
}

// The first byte picks the source: below 64 the next eight bytes are the raw bits of a double,
// below 128 one byte picks a special value, and from 128 up one byte is scaled. An exhausted
// reader gives kind 0 and a zero word, hence 0.0.
double decodeValue(ByteReader& in) {
  const std::uint8_t kind = in.byte();
  if (kind < 64) return testing_bits::doubleFromBits(in.word());
  if (kind < 128) return kSpecialValues[in.byte() % countOf(kSpecialValues)];
  // A small integer scaled by a power of two from 2^-24 to 2^39: lattice
  // values, halves, and magnitudes around every cell size.
  const int scale = int(kind % 64) - 24;
  // The byte is read as signed, so both signs occur. Kind 151 gives scale 151 % 64 - 24 = -1, and
  // byte 0xFF is -1, which makes -0.5.
  return std::ldexp(double(static_cast<std::int8_t>(in.byte())), scale);
}

// No host holds an array whose element count or a dimension does not fit
// its size_t (the stand-in refuses to make one), so a dimension that would
// make either not fit is taken as 1.
std::vector<std::uint64_t> decodeDims(ByteReader& in) {
  std::vector<std::uint64_t> dims;
  const std::uint8_t form = in.byte();
  // One byte sets both the number of dimensions, 0 to 4, and the single source that all of them
  // are drawn from. Form 8 gives 8 % 5 = 3 dimensions, and 8 >> 3 = 1 takes them from kEdgeDims.
  const int ndims = form % 5;  // 0 and 1 are padded to 2 by the host with 1s
  for (int d = 0; d < ndims; ++d) {
    std::uint64_t dim = 0;
    switch ((form >> 3) % 3) {
      case 0: dim = in.byte() % 7; break;
      case 1: dim = kEdgeDims[in.byte() % countOf(kEdgeDims)]; break;
      default: dim = in.word(); break;
    }
    dims.push_back(dim);
    // Tested after each push, so the earlier entries are known to fit and just the newest can need
    // replacing. With a 64-bit size_t, 4294967296 x 4294967296 is 2^64 elements, so the second
    // entry becomes 1.
    if (!standin::holdsArray(dims)) dims.back() = 1;
  }
  return dims;
}

// The host pads a dimension vector to at least two entries with 1s.
std::vector<std::uint64_t> hostDims(std::vector<std::uint64_t> dims) {
  while (dims.size() < 2) dims.push_back(1);
  return dims;
}

// mxGetM and mxGetN as the host counts them, in its size_t: the columns of
// an empty array can wrap.
std::uint64_t rowsOf(const InputShape& input) { return hostDims(input.dims)[0]; }
std::uint64_t columnsOf(const InputShape& input) {
  const std::vector<std::uint64_t> dims = hostDims(input.dims);
  // The trailing dimensions fold into the columns, so {2, 3, 4} counts as 2 x 12. The product is
  // left to wrap in size_t: {0, 2^40, 2^40} has 2^80 columns, which is 0 in 64 bits.
  std::size_t columns = 1;
  for (std::size_t d = 1; d < dims.size(); ++d) columns *= dims[d];
  return columns;
}

// Returns false when the product passes 64 bits and then leaves *count untouched, so callers set
// it beforehand. An empty dimension list counts as one element, because of the padding.
bool elementCount(const InputShape& input, std::uint64_t* count) {
  std::uint64_t n = 1;
  for (std::uint64_t d : hostDims(input.dims)) {
    if (__builtin_mul_overflow(n, d, &n)) return false;
  }
  *count = n;
  return true;
}

std::string position(int k) { return std::to_string(k); }

// Sparseness is left out because coordinate inputs have a separate message for it, given after
// this one.
bool isDoubleReal(const InputShape& input) {
  return input.classId == ClassId::Double && !input.complex;
}

// Values may be fewer than the elements, and the missing ones read as 0. A levels input with no
// value therefore counts as 0 levels.
double valueAt(const InputShape& input, std::size_t i) {
  return i < input.values.size() ? input.values[i] : 0.0;
}

// Hollow shapes are turned away first, since there is no data block to copy values into. Values
// are copied for doubles alone.
standin::ArrayPtr makeArray(const InputShape& input) {
  if (isHollow(input)) return standin::createHollow(input.classId, input.dims);
  standin::ArrayPtr array =
      standin::createArray(input.classId, input.dims, input.complex, input.sparse);
  if (input.classId == ClassId::Double) {
    double* data = standin::mutableRealData(array.get());
    const std::uint64_t count = standin::elementCount(array.get());
    // Bounded by both lengths, because a shape's dims can change while its values stay: six values
    // in a 2 x 12 array fill the first six elements, and in a 1 x 1 array just one is used.
    for (std::uint64_t i = 0; i < count && i < input.values.size(); ++i) data[i] = input.values[i];
  }
  return array;
}

}  // namespace

// A count that overflows is hollow without being compared. Exactly kMaxAllocatedElements is still
// allocated, and an empty array is not hollow however large its other dimension is.
bool isHollow(const InputShape& input) {
  std::uint64_t count = 0;
  return !elementCount(input, &count) || count > kMaxAllocatedElements;
}

CallShape decodeCall(const ModuleEntry& module, const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  CallShape call;
  const std::uint8_t counts = in.byte();
  int nrhs;
  if (counts & 0x80) {  // counts the module accepts
    // Folds three bits into the accepted range: with minInputs 2 and maxInputs 5, bits of 6 give 2
    // + 6 % 4 = 4 inputs. The next three bits do the same for 0 to maxOutputs.
    nrhs = module.minInputs + (counts & 7) % (module.maxInputs - module.minInputs + 1);
    call.nlhs = ((counts >> 3) & 7) % (module.maxOutputs + 1);
  } else {
    // Here the counts ignore the module's limits, so the count checks get exercised. A byte of 100
    // gives 100 % 7 = 2 inputs and 14 % 8 = 6 outputs.
    nrhs = counts % 7;
    call.nlhs = (counts / 7) % 8;
  }
  // The sample grid that conforming coordinate inputs share.
  const std::uint8_t gridForm = in.byte();
  // Two to four dimensions of 0 to 4 each, at most 256 elements, so the grid is often empty but
  // never hollow.
  std::vector<std::uint64_t> grid;
  for (int d = 0; d < 2 + gridForm % 3; ++d) grid.push_back(in.byte() % 5);

  for (int k = 1; k <= nrhs; ++k) {
    InputShape input;
    const std::uint8_t form = in.byte();
    const bool levels = module.levelsInput && k == 1;
    // 160 of the 256 forms keep the default real, full double. Without this bias most calls would
    // stop at an early check and few would get as far as an output.
    if (form < 160) {  // what the module asks for
      input.dims = levels ? std::vector<std::uint64_t>{1, 1} : grid;
    } else {
      input.classId = kClasses[in.byte() % countOf(kClasses)];
      // The low bits of the form byte are reused as flags. Form 160 has none of them set, so with
      // class Double drawn such a coordinate input still conforms.
      input.complex = form & 1;
      input.sparse = form & 2;
      input.dims = (form & 4) ? decodeDims(in) : grid;
    }
    // Other classes and hollow arrays take no value bytes, so the next input starts right after
    // this one's shape.
    if (input.classId == ClassId::Double && !isHollow(input)) {
      std::uint64_t count = 0;
      elementCount(input, &count);
      // Stops at the end of the bytes instead of storing made-up zeros; valueAt and makeArray
      // treat the missing tail as zero anyway.
      for (std::uint64_t i = 0; i < count && !in.done(); ++i) {
        if (levels) {
          const std::uint8_t pick = in.byte();
          // 200 of the 256 picks give 1 to 5 levels. The other 56 reach all of kLevelValues: 200 %
          // 22 = 2 picks 3, and 211 % 22 = 13 picks minus infinity.
          input.values.push_back(pick < 200 ? double(1 + pick % 5)
                                            : kLevelValues[pick % countOf(kLevelValues)]);
        } else {
          input.values.push_back(decodeValue(in));
        }
      }
    }
    call.inputs.push_back(input);
  }
  return call;
}

// The order of the checks is the contract: when several things are wrong with a call, the first
// one found here names the message. The counts must come first, since the code below indexes the
// inputs; this relies on the table keeping minInputs at least firstCoordinate.
std::string expectedMessage(const ModuleEntry& module, const CallShape& call) {
  const int nrhs = static_cast<int>(call.inputs.size());
  if (nrhs < module.minInputs) return "Too few input arguments.";
  if (nrhs > module.maxInputs) return "Too many input arguments.";
  if (call.nlhs > module.maxOutputs) return "Too many output arguments.";
  std::uint64_t levels = 1;
  if (module.levelsInput) {
    const InputShape& input = call.inputs[0];
    // Class, complexity, sparseness and size share one message here, unlike the coordinate inputs.
    if (!isDoubleReal(input) || input.sparse || rowsOf(input) != 1 || columnsOf(input) != 1) {
      return "Input 1 must be a noncomplex scalar double.";
    }
    const std::int32_t value = noise::truncateToInt32(valueAt(input, 0));
    if (value <= 0) return "The number of levels must be > 0";
    if (value > module.maxLevels)
      return "The maximum number of levels is " + std::to_string(module.maxLevels);
    levels = static_cast<std::uint64_t>(value);
  }
  const int first = module.firstCoordinate;
  const InputShape& grid = call.inputs[first - 1];
  const std::string x = position(first);
  if (!isDoubleReal(grid)) return "Input " + x + " must be a noncomplex double array.";
  if (grid.sparse) return "Input " + x + " must be a full double array, not sparse.";
  const std::uint64_t rows = rowsOf(grid);
  const std::uint64_t columns = columnsOf(grid);
  // Each factor is below 2^31 where a product is formed. The output block,
  // of levels pages of doubles, must fit the address space too (a 32-bit
  // host's holds less than 2^31 - 1 doubles).
  if (rows > kInt32Max || columns > kInt32Max || rows * columns > kInt32Max ||
      rows * columns * levels > kInt32Max ||
      rows * columns * levels * sizeof(double) > kMaxObjectBytes) {
    // 46340 x 46340 is 2147395600 and passes, 46341 x 46341 is 2147488281 and does not. With 5
    // levels, 429496729 elements make 2147483645 and pass, while one element more makes
    // 2147483650.
    return "Input " + x + " has too many elements.";
  }
  // Each input goes through all its checks before the next is looked at, so a wrong size at input
  // 2 wins over a wrong class at input 3. Sizes are compared as rows and columns, so {2, 3, 4}
  // matches {2, 12}.
  for (int k = first + 1; k <= nrhs; ++k) {
    const InputShape& input = call.inputs[k - 1];
    const std::string n = position(k);
    if (!isDoubleReal(input)) return "Input " + n + " must be a noncomplex double array.";
    if (input.sparse) return "Input " + n + " must be a full double array, not sparse.";
    if (rowsOf(input) != rows || columnsOf(input) != columns) {
      return "Input " + n + " must be the same size as input " + x + ".";
    }
  }
  return "";
}

Verdict runCall(const ModuleEntry& module, const standin::Module& loaded, const CallShape& raw) {
  Verdict verdict;
  // A hollow array has neither an imaginary part nor a sparse form.
  CallShape call = raw;
  // This must happen before expectedMessage, which has to judge the arrays as they will be made. A
  // hollow double marked complex would otherwise be predicted to fail as complex, though the array
  // is real.
  bool anyHollow = false;
  for (InputShape& input : call.inputs) {
    if (isHollow(input)) {
      input.complex = false;
      input.sparse = false;
      input.values.clear();
      anyHollow = true;
    }
  }
  const std::string expected = expectedMessage(module, call);
  // A hollow array has no elements to compute from, so it can serve just the calls that are due to
  // be refused.
  if (expected.empty() && anyHollow) return verdict;
  verdict.ran = true;

  // Owns the inputs through the call, while the second list holds the bare pointers in the same
  // order.
  std::vector<standin::ArrayPtr> arrays;
  std::vector<const mxArray*> inputs;
  for (const InputShape& input : call.inputs) {
    arrays.push_back(makeArray(input));
    inputs.push_back(arrays.back().get());
  }
  const standin::CallOutcome outcome = loaded.call(call.nlhs, inputs);
  verdict.refused = outcome.refused;
  std::ostringstream wrong;

  int errorCalls = 0;
  bool madeOutput = false;
  for (const standin::HostCall& c : outcome.calls) {
    if (c.name == "mexErrMsgTxt") ++errorCalls;
    if (c.name == "mxCreateDoubleMatrix_700" || c.name == "mxMalloc") madeOutput = true;
  }

  // Reports the first mismatch alone, with the message text judged before any side effects.
  if (!expected.empty()) {
    if (!outcome.refused) {
      wrong << "accepted a call it must refuse with \"" << expected << "\"";
    } else if (outcome.message != expected) {
      wrong << "raised \"" << outcome.message << "\" where its check order gives \"" << expected
            << "\"";
    } else if (errorCalls != 1) {
      wrong << "called mexErrMsgTxt " << errorCalls << " times";
    } else if (madeOutput) {
      wrong << "made an output before refusing";
    } else if (outcome.strayArrays != 0) {
      wrong << "left " << outcome.strayArrays << " stray arrays";
    } else {
      for (const standin::ArrayPtr& slot : outcome.outputs) {
        if (slot) wrong << "set an output slot before refusing";
        if (slot) break;
      }
    }
    verdict.failure = wrong.str();
    return verdict;
  }

  // From here the prediction is an answer, so any refusal breaks the contract.
  if (outcome.refused) {
    verdict.failure = "refused a good call with \"" + outcome.message + "\"";
    return verdict;
  }
  if (outcome.strayArrays != 0) {
    verdict.failure = "left " + std::to_string(outcome.strayArrays) + " stray arrays";
    return verdict;
  }
  const InputShape& grid = call.inputs[module.firstCoordinate - 1];
  std::uint64_t levels = 1;
  if (module.levelsInput) {
    levels = std::uint64_t(noise::truncateToInt32(valueAt(call.inputs[0], 0)));
  }
  // The output is shaped by the host's rows and columns, not by the input's own dimensions: a {2,
  // 3, 2} grid with 4 levels in the Pages layout owes 2 x 6 x 4.
  std::vector<std::uint64_t> dims = {rowsOf(grid), columnsOf(grid)};
  if (module.layout == OutputLayout::Pages) dims.push_back(levels);
  // Cannot overflow, since expectedMessage has already bounded the product with levels included.
  const std::uint64_t count = dims[0] * dims[1] * (dims.size() > 2 ? dims[2] : 1);
  // With Pages, output 1 is owed even when nlhs is 0; any other layout owes a single output.
  const int owed = module.layout == OutputLayout::Pages ? std::max(call.nlhs, 1) : 1;

  for (int j = 0; j < static_cast<int>(outcome.outputs.size()); ++j) {
    const mxArray* out = outcome.outputs[j].get();
    // Slots past the owed ones are visited too, to catch an output nobody asked for.
    if (j >= owed) {
      if (out != nullptr) wrong << "output " << j + 1 << " made though not asked for; ";
      continue;
    }
    if (out == nullptr) {
      wrong << "output " << j + 1 << " missing; ";
      continue;
    }
    if (standin::dimensions(out) != dims) wrong << "output " << j + 1 << " has other dimensions; ";
    // The block's size must be right before its elements are read, or the loop below could run
    // past its end. Wrong dimensions alone do not stop the reading.
    if (standin::dataBytes(out) != count * sizeof(double)) {
      wrong << "output " << j + 1 << " holds " << standin::dataBytes(out) << " bytes, not "
            << count * sizeof(double) << "; ";
      continue;
    }
    const double* data = standin::realData(out);
    // A table row may list fewer rules than outputs; those without one are checked for unwritten
    // elements only.
    const ValueRule rule =
        j < static_cast<int>(module.outputRules.size()) ? module.outputRules[j] : nullptr;
    for (std::uint64_t i = 0; i < count; ++i) {
      // Compared as bits, because == on doubles is false for NaN and cannot tell 0.0 from -0.0.
      // One finding per output is enough, so the loop stops there.
      if (testing_bits::bitsOf(data[i]) == standin::kPoisonBits) {
        wrong << "output " << j + 1 << " element " << i << " never written; ";
        break;
      }
      if (rule != nullptr) {
        if (const char* what = rule(data[i])) {
          wrong << "output " << j + 1 << " element " << i << " holds " << what << "; ";
          break;
        }
      }
    }
  }
  verdict.failure = wrong.str();
  return verdict;
}

std::string describeCall(const CallShape& call) {
  // Indexed by the numeric value of ClassId, so the names must stay in the order of that enum.
  static const char* const names[] = {"double", "single", "int8",  "uint8",  "int16",   "uint16",
                                      "int32",  "uint32", "int64", "uint64", "logical", "char"};
  std::ostringstream out;
  out << "nlhs=" << call.nlhs << " nrhs=" << call.inputs.size();
  for (std::size_t k = 0; k < call.inputs.size(); ++k) {
    const InputShape& input = call.inputs[k];
    out << "\n  input " << k + 1 << ": " << names[static_cast<int>(input.classId)]
        << (input.complex ? " complex" : "") << (input.sparse ? " sparse" : "")
        << (isHollow(input) ? " hollow" : "") << " dims [";
    for (std::size_t d = 0; d < input.dims.size(); ++d) out << (d ? " " : "") << input.dims[d];
    out << "]";
    if (!input.values.empty()) {
      out << " values";
      for (std::size_t i = 0; i < input.values.size() && i < 8; ++i) {
        char text[32];
        // Hexadecimal floating point shows the value exactly, so the call can be rebuilt from the
        // report. The longest finite text takes 25 characters and fits the buffer.
        std::snprintf(text, sizeof text, " %a", input.values[i]);
        out << text;
      }
      if (input.values.size() > 8) out << " ...";
    }
  }
  return out.str();
}

}  // namespace hostile
}  // namespace noise_testing
