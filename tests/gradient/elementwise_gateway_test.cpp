// The gradnoise and simplex modules, loaded by file name and called through
// the stand-in host as the real host would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gradient/gradient_kernel.h"
#include "gradient/simplex_kernel.h"
#include "tests/support/bits.h"
#include "tests/support/gateway_calls.h"
#include "tests/support/host_sizes.h"

namespace {

using gateway_calls::ArrayPtr;
using gateway_calls::called;
using gateway_calls::callNames;
using gateway_calls::CallOutcome;
using gateway_calls::ClassId;
using gateway_calls::filled;
using gateway_calls::hollow;
using gateway_calls::inputs;
using gateway_calls::ofClass;
using gateway_calls::sparseDouble;
using testing_bits::bitsOf;
using testing_bits::floatFromBits;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// One more than the largest signed 32-bit value, 2147483647. The literal is widened to 64 bits
// before the shift, since shifting a plain int 1 this far would not give a positive value.
constexpr std::uint64_t k2To31 = std::uint64_t{1} << 31;
// The low 32 bits of this value are all zero. A size of k2To32 cut to 32 bits would therefore read
// as 0, and k2To32 + 1 would read as 1, so the tables below can tell a full-width check from a
// truncated one.
constexpr std::uint64_t k2To32 = std::uint64_t{1} << 32;

// These strings serve as the module to load, as the suffix of the test names and as the key that
// reference() chooses by, so one spelling has to suit all three.
const char* const kModules[] = {"gradnoise", "simplex"};

double gradnoiseReference(double x, double y, double z) { return noise::gradientNoise3(x, y, z); }

// Narrows the coordinates before the kernel sees them and widens its result afterwards. The
// widening is exact, so a bitwise comparison with the module's double output is meaningful.
double simplexReference(double x, double y, double z) {
  return static_cast<double>(
      noise::simplexNoise3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
}

// Any name other than "gradnoise" falls through to the simplex kernel. A third entry in kModules
// would be compared with the wrong kernel until it gets its own branch here.
double reference(const std::string& name, double x, double y, double z) {
  return name == "gradnoise" ? gradnoiseReference(x, y, z) : simplexReference(x, y, z);
}

// The parameter is the module name, so each TEST_P below runs once per entry of kModules against
// the same expectations: both modules must refuse, order their host calls and shape their output
// alike. Where the values differ, the test asks reference() with name().
class Gateway : public ::testing::TestWithParam<const char*> {
 protected:
  std::string name() const { return GetParam(); }
  CallOutcome call(int nlhs, const std::vector<ArrayPtr>& arguments) const {
    // The qualification is needed: inside the class a bare call would find the two-argument
    // member, which hides the namespace function, and would not compile with three arguments.
    return gateway_calls::call(name(), nlhs, arguments);
  }
};

// The generator turns the parameter into the test's suffix, as in
// Modules/Gateway.HostCallsComeInTheirOrder/simplex. GoogleTest wants these suffixes unique and
// made of letters, digits or underscores, so a module file name with a dash or dot would need
// translating here.
INSTANTIATE_TEST_SUITE_P(Modules, Gateway, ::testing::ValuesIn(kModules),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// ---------------------------------------------------------------- refusals

const char kTooFewInputs[] = "Too few input arguments.";
// The refusal test compares the whole text, final period included, so rewording a message in a
// module means changing it here as well.
const char kTooManyInputs[] = "Too many input arguments.";
const char kTooManyOutputs[] = "Too many output arguments.";
const char kClass1[] = "Input 1 must be a noncomplex double array.";
const char kClass2[] = "Input 2 must be a noncomplex double array.";
const char kClass3[] = "Input 3 must be a noncomplex double array.";
const char kSize2[] = "Input 2 must be the same size as input 1.";
const char kSize3[] = "Input 3 must be the same size as input 1.";
const char kSparse1[] = "Input 1 must be a full double array, not sparse.";
const char kSparse2[] = "Input 2 must be a full double array, not sparse.";
const char kSparse3[] = "Input 3 must be a full double array, not sparse.";
// There is no counterpart for inputs 2 and 3. An oversized one cannot match an accepted input 1,
// so it is refused with the size message instead.
const char kTooManyElements[] = "Input 1 has too many elements.";

// One call that has to be refused, with the message of the first check it fails. Many rows break
// two rules at once, and their expected message is what fixes the precedence between the checks.
struct Refusal {
  const char* label;
  int nlhs;
  // A function rather than ready arrays: the table is built once and shared by both modules, while
  // each run makes fresh arguments, and a row the host cannot represent can be passed over without
  // building it.
  std::function<std::vector<ArrayPtr>()> make;
  const char* message;
};

// The rows pin this precedence: input count, output count, then input 1 by class and complexity,
// sparsity and element count, then input 2 by class, sparsity and size, then input 3 in the same
// way. The static table is filled on the first call and handed out by reference afterwards.
const std::vector<Refusal>& refusals() {
  static const std::vector<Refusal> table = {
      // Argument counts come first: inputs, then outputs.
      {"no input", 1, [] { return inputs(); }, kTooFewInputs},
      {"no input, no output", 0, [] { return inputs(); }, kTooFewInputs},
      {"no input, two outputs", 2, [] { return inputs(); }, kTooFewInputs},
      {"four inputs", 1,
       [] { return inputs(filled(1, 1), filled(1, 1), filled(1, 1), filled(1, 1)); },
       kTooManyInputs},
      {"four inputs, two outputs", 2,
       [] { return inputs(filled(1, 1), filled(1, 1), filled(1, 1), filled(1, 1)); },
       kTooManyInputs},
      {"four inputs, first single", 1,
       [] { return inputs(ofClass(ClassId::Single), filled(1, 1), filled(1, 1), filled(1, 1)); },
       kTooManyInputs},
      {"two outputs", 2, [] { return inputs(filled(1, 1)); }, kTooManyOutputs},
      {"two outputs, input single", 2, [] { return inputs(ofClass(ClassId::Single)); },
       kTooManyOutputs},
      {"three outputs, three inputs", 3,
       [] { return inputs(filled(2, 2), filled(2, 2), filled(2, 2)); }, kTooManyOutputs},

      // Input 1.
      {"input 1 single", 1, [] { return inputs(ofClass(ClassId::Single)); }, kClass1},
      {"input 1 int8", 1, [] { return inputs(ofClass(ClassId::Int8)); }, kClass1},
      {"input 1 uint8", 1, [] { return inputs(ofClass(ClassId::Uint8)); }, kClass1},
      {"input 1 int16", 1, [] { return inputs(ofClass(ClassId::Int16)); }, kClass1},
      {"input 1 uint16", 1, [] { return inputs(ofClass(ClassId::Uint16)); }, kClass1},
      {"input 1 int32", 1, [] { return inputs(ofClass(ClassId::Int32)); }, kClass1},
      {"input 1 uint32", 1, [] { return inputs(ofClass(ClassId::Uint32)); }, kClass1},
      {"input 1 int64", 1, [] { return inputs(ofClass(ClassId::Int64)); }, kClass1},
      {"input 1 uint64", 1, [] { return inputs(ofClass(ClassId::Uint64)); }, kClass1},
      {"input 1 logical", 1, [] { return inputs(ofClass(ClassId::Logical)); }, kClass1},
      {"input 1 char", 1, [] { return inputs(ofClass(ClassId::Char)); }, kClass1},
      {"input 1 complex", 1, [] { return inputs(gateway_calls::complexScalar()); }, kClass1},
      {"input 1 complex and sparse", 1,
       [] {
         // The last two arguments are the complex and sparse flags. With both set, the complex
         // check has to answer first, so the message is kClass1 and not kSparse1.
         return inputs(standin::createArray(ClassId::Double, {2, 2}, true, true));
       },
       kClass1},
      {"input 1 sparse logical", 1,
       [] {
         // Sparse but not double: the class check comes before the sparsity check, so the sparse
         // message must not appear.
         return inputs(standin::createArray(ClassId::Logical, {2, 2}, false, true));
       },
       kClass1},
      {"input 1 sparse", 1, [] { return inputs(sparseDouble(3, 3)); }, kSparse1},
      {"input 1 single beside bad input 2", 1,
       [] { return inputs(ofClass(ClassId::Single), ofClass(ClassId::Char)); }, kClass1},
      {"input 1 sparse beside bad input 2", 1,
       [] { return inputs(sparseDouble(), ofClass(ClassId::Char)); }, kSparse1},

      // Input 1 beyond the signed 32-bit counts.
      {"rows 2^31", 1,
       [] {
         // One row more than a signed 32-bit count can hold.
         return inputs(hollow({k2To31, 1}));
       },
       kTooManyElements},
      {"columns 2^31", 1,
       [] {
         return inputs(hollow({1, k2To31}));
       },
       kTooManyElements},
      {"65536 x 32768", 1,
       [] {
         // Each dimension fits 32 bits with ease, but the product is exactly 2^31, one too many. A
         // check of the dimensions alone would let this through.
         return inputs(hollow({65536, 32768}));
       },
       kTooManyElements},
      {"46341 x 46341", 1,
       [] {
         // The smallest square over the limit: 46341 * 46341 = 2147488281, which is 4634 above
         // 2147483647, while 46340 * 46340 = 2147395600 still fits. A product taken in signed
         // 32-bit arithmetic would overflow here.
         return inputs(hollow({46341, 46341}));
       },
       kTooManyElements},
      {"rows 2^32 + 1", 1,
       [] {
         // Cut to 32 bits this would look like a harmless 1 x 1 array, so the limit has to be
         // tested on the full-width size.
         return inputs(hollow({k2To32 + 1, 1}));
       },
       kTooManyElements},
      {"columns 2^32", 1,
       [] {
         // Cut to 32 bits the column count would be 0 and the array would pass as empty.
         return inputs(hollow({1, k2To32}));
       },
       kTooManyElements},
      {"trailing dimensions fold past 2^31", 1,
       [] {
         // The dimensions after the first multiply into the column count: 2^30 * 2 = 2^31 columns,
         // already over the limit before the two rows are counted.
         return inputs(hollow({2, std::uint64_t{1} << 30, 2}));
       },
       kTooManyElements},
      {"zero rows, columns 2^32", 1,
       [] {
         // The product is 0, so a limit on the element count alone would accept this. The row
         // requires the column count to be within range by itself, even for an empty array.
         return inputs(hollow({0, k2To32}));
       },
       kTooManyElements},
      {"too many elements beside bad input 2", 1,
       [] {
         // Input 1 has to pass all its checks, the element count included, before the class of
         // input 2 is looked at.
         return inputs(hollow({k2To31, 1}), ofClass(ClassId::Single));
       },
       kTooManyElements},
      {"huge single input 1", 1,
       [] {
         // The reverse pairing within input 1: the wrong class is reported ahead of the excessive
         // size.
         return inputs(hollow({k2To31, 1}, ClassId::Single));
       },
       kClass1},

      // Input 2.
      {"input 2 single", 1, [] { return inputs(filled(1, 1), ofClass(ClassId::Single)); }, kClass2},
      {"input 2 int32", 1, [] { return inputs(filled(1, 1), ofClass(ClassId::Int32)); }, kClass2},
      {"input 2 uint8", 1, [] { return inputs(filled(1, 1), ofClass(ClassId::Uint8)); }, kClass2},
      {"input 2 logical", 1, [] { return inputs(filled(1, 1), ofClass(ClassId::Logical)); },
       kClass2},
      {"input 2 char", 1, [] { return inputs(filled(1, 1), ofClass(ClassId::Char)); }, kClass2},
      {"input 2 complex", 1, [] { return inputs(filled(1, 1), gateway_calls::complexScalar()); },
       kClass2},
      {"input 2 sparse", 1, [] { return inputs(filled(1, 1), sparseDouble()); }, kSparse2},
      {"input 2 single of other size", 1,
       [] { return inputs(filled(2, 2), ofClass(ClassId::Single)); }, kClass2},
      {"input 2 sparse of other size", 1, [] { return inputs(filled(2, 2), sparseDouble()); },
       kSparse2},
      {"input 2 4x1 beside 1x4", 1, [] { return inputs(filled(1, 4), filled(4, 1)); }, kSize2},
      {"input 2 1x1 beside 2x2", 1, [] { return inputs(filled(2, 2), filled(1, 1)); }, kSize2},
      {"input 2 2x2 beside 1x1", 1, [] { return inputs(filled(1, 1), filled(2, 2)); }, kSize2},
      {"input 2 other columns", 1, [] { return inputs(filled(2, 3), filled(2, 4)); }, kSize2},
      {"input 2 0x3 beside 0x0", 1, [] { return inputs(filled(0, 0), filled(0, 3)); }, kSize2},
      {"input 2 3x0 beside 0x3", 1, [] { return inputs(filled(0, 3), filled(3, 0)); }, kSize2},
      {"input 2 rows 2^32 + 1 beside 1x1", 1,
       [] {
         // Equal to input 1's single row if compared in 32 bits. The comparison has to use the
         // full width, or the module would go on with a far larger input 2 taken for 1 x 1.
         return inputs(filled(1, 1), hollow({k2To32 + 1, 1}));
       },
       kSize2},
      {"input 2 columns 2^32 + 1 beside 1x1", 1,
       [] {
         // The same trap in the columns: the rows agree at 1, so the verdict rests on the second
         // comparison.
         return inputs(filled(1, 1), hollow({1, k2To32 + 1}));
       },
       kSize2},
      {"input 2 wrong size beside bad input 3", 1,
       [] { return inputs(filled(2, 2), filled(2, 1), ofClass(ClassId::Single)); }, kSize2},
      {"input 2 single beside bad input 3", 1,
       [] { return inputs(filled(1, 1), ofClass(ClassId::Single), ofClass(ClassId::Char)); },
       kClass2},

      // Input 3, compared with input 1 after input 2 was accepted.
      {"input 3 single", 1,
       [] { return inputs(filled(1, 1), filled(1, 1), ofClass(ClassId::Single)); }, kClass3},
      {"input 3 uint16", 1,
       [] { return inputs(filled(1, 1), filled(1, 1), ofClass(ClassId::Uint16)); }, kClass3},
      {"input 3 logical", 1,
       [] { return inputs(filled(1, 1), filled(1, 1), ofClass(ClassId::Logical)); }, kClass3},
      {"input 3 char", 1, [] { return inputs(filled(1, 1), filled(1, 1), ofClass(ClassId::Char)); },
       kClass3},
      {"input 3 complex", 1,
       [] { return inputs(filled(1, 1), filled(1, 1), gateway_calls::complexScalar()); }, kClass3},
      {"input 3 sparse", 1, [] { return inputs(filled(1, 1), filled(1, 1), sparseDouble()); },
       kSparse3},
      {"input 3 3x2 beside 2x3", 1, [] { return inputs(filled(2, 3), filled(2, 3), filled(3, 2)); },
       kSize3},
      {"input 3 1x1 beside 2x2", 1, [] { return inputs(filled(2, 2), filled(2, 2), filled(1, 1)); },
       kSize3},
      {"input 3 0x3 beside 3x0", 1, [] { return inputs(filled(3, 0), filled(3, 0), filled(0, 3)); },
       kSize3},
      {"input 3 rows 2^32 + 1 beside 1x1", 1,
       [] {
         // Input 3 needs its own row for this, since it goes through a size comparison of its own
         // after input 2 has passed.
         return inputs(filled(1, 1), filled(1, 1), hollow({k2To32 + 1, 1}));
       },
       kSize3},
  };
  return table;
}

// Besides the message, this checks that a refusal leaves nothing behind. The host's error call
// ends the module's work, so it must be the last call recorded, with no output created and no data
// pointer asked for before it.
TEST_P(Gateway, RefusesWithTheFirstFailingCheckAndCreatesNothing) {
  for (const Refusal& refusal : refusals()) {
    SCOPED_TRACE(refusal.label);
    std::vector<ArrayPtr> arguments;
    // A false return means the row is skipped on this host, and the remaining rows still run.
    if (!testing_host::makeOnThisHost(refusal.label, refusal.make, &arguments)) continue;
    const CallOutcome outcome = call(refusal.nlhs, arguments);
    // A hard assertion, because the message and the call list below say nothing about a call that
    // was accepted. It ends the test for this module, so later rows go unreported until this one
    // passes.
    ASSERT_TRUE(outcome.refused);
    EXPECT_EQ(outcome.message, refusal.message);
    // Guards the back() on the next line, which is undefined for an empty list.
    ASSERT_FALSE(outcome.calls.empty());
    EXPECT_EQ(outcome.calls.back().name, "mexErrMsgTxt");
    EXPECT_FALSE(called(outcome, "mxCreateDoubleMatrix_700"));
    EXPECT_FALSE(called(outcome, "mxGetPr"));
    EXPECT_EQ(outcome.strayArrays, 0);
    // The output slots must still be null, so the caller can never pick up a half-made result.
    for (const ArrayPtr& output : outcome.outputs) EXPECT_EQ(output, nullptr);
  }
}

// ------------------------------------------------------- host-call order

struct CallSequence {
  const char* label;
  // Makes the arguments anew on each run. The expected calls name them by position because their
  // addresses are not known until then.
  std::function<std::vector<ArrayPtr>()> make;
  // Calls as (name, argument position), position -1 for none, 0 for the
  // output (which only mxGetPr is about).
  std::vector<std::pair<std::string, int>> calls;
};

// The sequences show what the messages cannot. Input 1's rows and columns are read before its
// class is asked, whereas inputs 2 and 3 are asked for class, complexity and sparsity first and
// for their size last. On success the output is created after all checks, and its data pointer is
// fetched before those of the inputs. An empty input takes this same path with no shortcut.
const std::vector<CallSequence>& callSequences() {
  static const std::vector<CallSequence> table = {
      {"one input",
       [] { return inputs(filled(2, 3)); },
       {{"mxGetM", 1},
        {"mxGetN", 1},
        {"mxIsDouble", 1},
        {"mxIsComplex", 1},
        {"mxIsSparse", 1},
        {"mxCreateDoubleMatrix_700", -1},
        {"mxGetPr", 0},
        {"mxGetPr", 1}}},
      {"two inputs",
       [] { return inputs(filled(2, 3), filled(2, 3)); },
       {{"mxGetM", 1},
        {"mxGetN", 1},
        {"mxIsDouble", 1},
        {"mxIsComplex", 1},
        {"mxIsSparse", 1},
        {"mxIsDouble", 2},
        {"mxIsComplex", 2},
        {"mxIsSparse", 2},
        {"mxGetM", 2},
        {"mxGetN", 2},
        {"mxCreateDoubleMatrix_700", -1},
        {"mxGetPr", 0},
        {"mxGetPr", 1},
        {"mxGetPr", 2}}},
      {"three inputs",
       [] { return inputs(filled(2, 3), filled(2, 3), filled(2, 3)); },
       {{"mxGetM", 1},     {"mxGetN", 1},     {"mxIsDouble", 1},  {"mxIsComplex", 1},
        {"mxIsSparse", 1}, {"mxIsDouble", 2}, {"mxIsComplex", 2}, {"mxIsSparse", 2},
        {"mxGetM", 2},     {"mxGetN", 2},     {"mxIsDouble", 3},  {"mxIsComplex", 3},
        {"mxIsSparse", 3}, {"mxGetM", 3},     {"mxGetN", 3},      {"mxCreateDoubleMatrix_700", -1},
        {"mxGetPr", 0},    {"mxGetPr", 1},    {"mxGetPr", 2},     {"mxGetPr", 3}}},
      {"empty input",
       [] { return inputs(filled(0, 3)); },
       {{"mxGetM", 1},
        {"mxGetN", 1},
        {"mxIsDouble", 1},
        {"mxIsComplex", 1},
        {"mxIsSparse", 1},
        {"mxCreateDoubleMatrix_700", -1},
        {"mxGetPr", 0},
        {"mxGetPr", 1}}},
      // Refusals: a non-double is not asked whether it is complex, and a
      // differing row count ends the size check before the columns.
      {"input 1 single",
       [] { return inputs(ofClass(ClassId::Single)); },
       {{"mxGetM", 1}, {"mxGetN", 1}, {"mxIsDouble", 1}, {"mexErrMsgTxt", -1}}},
      {"input 1 complex",
       [] { return inputs(gateway_calls::complexScalar()); },
       {{"mxGetM", 1}, {"mxGetN", 1}, {"mxIsDouble", 1}, {"mxIsComplex", 1}, {"mexErrMsgTxt", -1}}},
      {"input 1 sparse",
       [] { return inputs(sparseDouble()); },
       {{"mxGetM", 1},
        {"mxGetN", 1},
        {"mxIsDouble", 1},
        {"mxIsComplex", 1},
        {"mxIsSparse", 1},
        {"mexErrMsgTxt", -1}}},
      {"input 1 too many elements",
       [] {
         // The calls match those of the sparse refusal. The element limit is judged from the rows
         // and columns already read, so it adds no host call, and the refusal still comes before
         // any output is created.
         return inputs(hollow({k2To31, 1}));
       },
       {{"mxGetM", 1},
        {"mxGetN", 1},
        {"mxIsDouble", 1},
        {"mxIsComplex", 1},
        {"mxIsSparse", 1},
        {"mexErrMsgTxt", -1}}},
      {"input 2 other rows",
       [] { return inputs(filled(2, 3), filled(3, 3)); },
       {{"mxGetM", 1},
        {"mxGetN", 1},
        {"mxIsDouble", 1},
        {"mxIsComplex", 1},
        {"mxIsSparse", 1},
        {"mxIsDouble", 2},
        {"mxIsComplex", 2},
        {"mxIsSparse", 2},
        {"mxGetM", 2},
        {"mexErrMsgTxt", -1}}},
      {"input 2 other columns",
       [] { return inputs(filled(2, 3), filled(2, 2)); },
       {{"mxGetM", 1},
        {"mxGetN", 1},
        {"mxIsDouble", 1},
        {"mxIsComplex", 1},
        {"mxIsSparse", 1},
        {"mxIsDouble", 2},
        {"mxIsComplex", 2},
        {"mxIsSparse", 2},
        {"mxGetM", 2},
        {"mxGetN", 2},
        {"mexErrMsgTxt", -1}}},
      {"input 3 char",
       [] { return inputs(filled(1, 1), filled(1, 1), ofClass(ClassId::Char)); },
       {{"mxGetM", 1},
        {"mxGetN", 1},
        {"mxIsDouble", 1},
        {"mxIsComplex", 1},
        {"mxIsSparse", 1},
        {"mxIsDouble", 2},
        {"mxIsComplex", 2},
        {"mxIsSparse", 2},
        {"mxGetM", 2},
        {"mxGetN", 2},
        {"mxIsDouble", 3},
        {"mexErrMsgTxt", -1}}},
  };
  return table;
}

// On a 32-bit host an input 1 of 2^28 elements or more, within the signed
// 32-bit counts, asks for an output block of 2^31 bytes or more, which its
// address space cannot hold: refused before any output is made. A 64-bit
// address space holds every block the 32-bit counts allow.
TEST_P(Gateway, RefusesOutputsBeyondTheAddressSpace) {
  // The skip macro returns from the test, so nothing below runs on a 64-bit host.
  if (!testing_host::kHostSizeIs32Bits) {
    GTEST_SKIP() << "every output block the 32-bit counts allow fits a 64-bit address space";
  }
  // Each shape sits at or just above 2^28 elements: 268435456 is 2^28, 16384 * 16384 gives the
  // same, and 2 * 3 * 44739243 = 268435458. At 8 bytes an element, 2^28 doubles take exactly 2^31
  // bytes. All the counts stay well below 2147483647, so the element limit of the refusal table is
  // not what stops them.
  for (const std::vector<std::uint64_t>& dims : std::vector<std::vector<std::uint64_t>>{
           {268435456, 1}, {1, 268435456}, {16384, 16384}, {2, 3, 44739243}}) {
    // Prints the first two dimensions alone, so the three-dimensional case shows up in a failure
    // as 2 x 3.
    SCOPED_TRACE(testing::Message() << dims[0] << " x " << dims[1]);
    const std::vector<ArrayPtr> arguments = inputs(hollow(dims));
    const CallOutcome outcome = call(1, arguments);
    ASSERT_TRUE(outcome.refused);
    // The same text as kTooManyElements, written out again: both have to change together.
    EXPECT_EQ(outcome.message, "Input 1 has too many elements.");
    EXPECT_FALSE(called(outcome, "mxCreateDoubleMatrix_700"));
    EXPECT_EQ(outcome.strayArrays, 0);
  }
}

// Compares both the name of each host call and the array it was made on. A module that asked the
// right questions of the wrong input would pass a check of names alone.
TEST_P(Gateway, HostCallsComeInTheirOrder) {
  for (const CallSequence& sequence : callSequences()) {
    SCOPED_TRACE(sequence.label);
    const std::vector<ArrayPtr> arguments = sequence.make();
    const CallOutcome outcome = call(1, arguments);
    // The lengths must agree before the loop, which indexes both lists with one counter. On a
    // mismatch the recorded names are printed, since the position of the extra or absent call is
    // not known.
    ASSERT_EQ(outcome.calls.size(), sequence.calls.size())
        << ::testing::PrintToString(callNames(outcome));
    for (std::size_t n = 0; n < sequence.calls.size(); ++n) {
      const auto& [expectedName, position] = sequence.calls[n];
      // Stays null for position -1, so calls such as mexErrMsgTxt must have been recorded without
      // an array.
      const mxArray* expectedArray = nullptr;
      // Positions count from 1 as in the messages, the vector from 0: position 2 is arguments[1].
      if (position > 0) expectedArray = arguments[position - 1].get();
      // The output exists after the call and not before, so it is taken from the outcome. Position
      // 0 appears in the accepted sequences alone; a refused one has no output to compare.
      if (position == 0) expectedArray = outcome.outputs.at(0).get();
      EXPECT_EQ(outcome.calls[n].name, expectedName) << "call " << n;
      EXPECT_EQ(outcome.calls[n].array, expectedArray) << "call " << n << " " << expectedName;
    }
  }
}

// ----------------------------------------------------------------- shapes

struct ShapeCase {
  std::vector<std::uint64_t> dims;
  // The expected output size: rows is the first dimension and columns the product of all the
  // others, so {1, 2, 3, 4} gives 1 x 24 and {2, 3, 0} gives 2 x 0.
  std::uint64_t rows, columns;
};

// The output is a plain matrix whatever the number of input dimensions, and an empty input yields
// an empty output with its rows and columns kept, not a 0 x 0 one or a refusal.
TEST_P(Gateway, OutputHasInputOnesRowsAndFoldedColumns) {
  const ShapeCase cases[] = {
      {{1, 1}, 1, 1},        {{2, 3}, 2, 3}, {{5, 1}, 5, 1}, {{1, 5}, 1, 5}, {{2, 3, 4}, 2, 12},
      {{1, 2, 3, 4}, 1, 24}, {{0, 0}, 0, 0}, {{0, 3}, 0, 3}, {{3, 0}, 3, 0}, {{2, 3, 0}, 2, 0},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.dims));
    // Every coordinate input of the same dimensions, and then inputs 2 and
    // 3 as plain rows x columns matrices, which count as the same size.
    std::vector<std::vector<ArrayPtr>> variants;
    variants.push_back(inputs(standin::createArray(ClassId::Double, c.dims)));
    variants.push_back(inputs(standin::createArray(ClassId::Double, c.dims),
                              standin::createArray(ClassId::Double, c.dims),
                              standin::createArray(ClassId::Double, c.dims)));
    // For {2, 3, 4} this passes a 2 x 12 matrix beside the three-dimensional input 1. It has to be
    // accepted, because the size check compares rows and folded columns, not the lists of
    // dimensions.
    variants.push_back(inputs(standin::createArray(ClassId::Double, c.dims),
                              filled(c.rows, c.columns), filled(c.rows, c.columns)));
    for (const std::vector<ArrayPtr>& arguments : variants) {
      const CallOutcome outcome = call(1, arguments);
      ASSERT_FALSE(outcome.refused) << outcome.message;
      const mxArray* out = outcome.outputs.at(0).get();
      // Needed before the dimension and data queries below, which read through this pointer.
      ASSERT_NE(out, nullptr);
      // Comparing the whole list also fixes the number of dimensions at two: {2, 3, 4} must come
      // back as {2, 12}.
      EXPECT_EQ(standin::dimensions(out), (std::vector<std::uint64_t>{c.rows, c.columns}));
      // For {2, 3, 4} this is 2 * 12 * 8 = 192 bytes, and for the empty shapes it is 0.
      EXPECT_EQ(standin::dataBytes(out), c.rows * c.columns * sizeof(double));
      const double* values = standin::realData(out);
      for (std::uint64_t i = 0; i < c.rows * c.columns; ++i) {
        // An element still holding the poison pattern was never stored to. The bits are compared
        // because a floating-point comparison would be useless if the pattern happened to be a
        // NaN.
        EXPECT_NE(bitsOf(values[i]), standin::kPoisonBits) << "element " << i << " unwritten";
      }
      EXPECT_EQ(outcome.strayArrays, 0);
    }
  }
}

// ----------------------------------------------------------------- values

// Coordinates that exercise the kernels' special paths as well as plain
// points; three columns of them are spread so each sample has a different
// mix.
const std::vector<double>& sampleValues() {
  // Among them are both zeros, values too small or too large for a single (1e-300, 1e39), points
  // on either side of the signed 32-bit range, infinities, a NaN, and 1 + 2^-24, which lies
  // halfway between two singles. The length matters to the test below: its sample count must stay
  // a multiple of four.
  static const std::vector<double> values = {
      0.0,    -0.0,   0.1,   -0.1,   0.5,    1.0,          -1.0,          2.5,  -2.5,
      3.14,   42.0,   7.0,   -1e-20, 1e-300, 100.5,        12.25,         -7.5, 3.125,
      255.75, -256.0, 1e6,   3e9,    -3e9,   2147483647.5, -2147483648.0, 1e38, 1e39,
      -1e39,  kInf,   -kInf, kNaN,   0.2,    0.3,          1.0 + 0x1p-24,
  };
  return values;
}

// Calls the module once on a large batch and the kernel once per sample, so a mix-up between the
// inputs, a shifted index or a value carried over from one element to the next shows as a
// mismatch.
TEST_P(Gateway, EveryElementIsTheKernelValueOfItsSample) {
  const std::vector<double>& values = sampleValues();
  const std::size_t n = values.size();
  std::vector<double> xs, ys, zs;
  for (std::size_t a = 0; a < n; ++a) {
    // With 34 values, b takes the 12 offsets 0, 3, ..., 33, which gives 34 * 12 = 408 samples
    // instead of the 39304 of a full triple product.
    for (std::size_t b = 0; b < n; b += 3) {
      xs.push_back(values[a]);
      ys.push_back(values[(a + b) % n]);
      // A different stride from that of y, so the two do not move in step. For a = 1 and b = 3, x
      // is values[1] = -0.0, y is values[4] = 0.5 and z is values[(7 + 15 + 1) % 34] = values[23]
      // = 2147483647.5.
      zs.push_back(values[(a * 7 + b * 5 + 1) % n]);
    }
  }
  const std::uint64_t rows = 4;
  // 408 samples make 4 rows of 102 columns. Growing the list to 37 values would give 37 * 13 = 481
  // samples and stop here, rather than lose the remainder in the division below.
  ASSERT_EQ(xs.size() % rows, 0u);
  const std::uint64_t columns = xs.size() / rows;
  const std::vector<ArrayPtr> arguments =
      inputs(standin::createDouble(rows, columns, xs), standin::createDouble(rows, columns, ys),
             standin::createDouble(rows, columns, zs));
  const CallOutcome outcome = call(1, arguments);
  ASSERT_FALSE(outcome.refused) << outcome.message;
  const double* out = standin::realData(outcome.outputs.at(0).get());
  for (std::size_t i = 0; i < xs.size(); ++i) {
    // Bits are compared, not values: a NaN result can then match its reference, and a zero of the
    // wrong sign is caught. The first mismatch ends the test, which keeps one systematic error
    // from printing hundreds of lines.
    ASSERT_EQ(bitsOf(out[i]), bitsOf(reference(name(), xs[i], ys[i], zs[i])))
        << "element " << i << " at (" << xs[i] << ", " << ys[i] << ", " << zs[i] << ")";
  }
}

// Absent coordinates count as zero (every module alike: the common gateway
// tests); here the values are the kernel's at zero.
TEST_P(Gateway, AbsentCoordinatesGiveTheKernelAtZero) {
  const std::vector<double> xs = {0.3, -1.7, 12.25, 100.5, -0.0, 3.14};
  const std::vector<double> ys = {42.0, 0.5, -7.5, 0.0, 9.75, -3.5};
  // Returns a copy of the output values, because the pointer leads into an array held by the
  // outcome, which goes out of scope here. The check inside is an EXPECT since the ASSERT form
  // returns without a value and would not compile in a lambda that returns a vector.
  auto run = [&](std::vector<ArrayPtr> arguments) {
    CallOutcome outcome = call(1, arguments);
    EXPECT_FALSE(outcome.refused) << outcome.message;
    const double* out = standin::realData(outcome.outputs.at(0).get());
    return std::vector<double>(out, out + xs.size());
  };
  const std::vector<double> x = run(inputs(standin::createDouble(3, 2, xs)));
  const std::vector<double> xy =
      run(inputs(standin::createDouble(3, 2, xs), standin::createDouble(3, 2, ys)));
  for (std::size_t i = 0; i < xs.size(); ++i) {
    // The expected values pass 0.0 explicitly for what the call left out, so an absent coordinate
    // must act exactly like a positive zero.
    EXPECT_EQ(bitsOf(x[i]), bitsOf(reference(name(), xs[i], 0.0, 0.0))) << "element " << i;
    EXPECT_EQ(bitsOf(xy[i]), bitsOf(reference(name(), xs[i], ys[i], 0.0))) << "element " << i;
  }
}

// -------------------------------------------------- module-specific values

double callAt(const std::string& moduleName, double x, double y, double z) {
  // Three 1 x 1 inputs give a single output element, read back below. It is a free function taking
  // the module name because the tests that use it are not parameterized.
  const std::vector<ArrayPtr> arguments =
      inputs(standin::createScalar(x), standin::createScalar(y), standin::createScalar(z));
  const CallOutcome outcome = gateway_calls::call(moduleName, 1, arguments);
  EXPECT_FALSE(outcome.refused) << outcome.message;
  return standin::realData(outcome.outputs.at(0).get())[0];
}

// The fixed bit patterns tie the results down independently of the kernel linked into this test.
// Comparisons with reference() alone would still agree if the kernel changed on both sides.
TEST(GradnoiseModule, PassesDoublesThroughUnchanged) {
  struct Case {
    double x, y, z;
    std::uint64_t bits;
  };
  const Case cases[] = {
      {0.25, 0.5, 0.75, 0xBFD1430400000000ull},
      {3.14, 42.0, 7.0, 0x3FC18697DC92CF35ull},
      {-2.0, 0.3540479322349297, -0.8523042262777383, 0xBF9B706D03E941D5ull},
  };
  for (const Case& c : cases) EXPECT_EQ(bitsOf(callAt("gradnoise", c.x, c.y, c.z)), c.bits);
  // A coordinate rounded to single on the way would change this value.
  EXPECT_EQ(bitsOf(callAt("gradnoise", 0.1, 0.2, 0.3)),
            bitsOf(noise::gradientNoise3(0.1, 0.2, 0.3)));
  // Shows that the check before it can fail: for this point the rounded coordinates really do give
  // another value. If they did not, a module that rounded would go unnoticed.
  EXPECT_NE(bitsOf(noise::gradientNoise3(0.1, 0.2, 0.3)),
            bitsOf(noise::gradientNoise3(double(0.1f), double(0.2f), double(0.3f))));
  // 3e9 lies above 2147483647, and the expected result for such a coordinate is a NaN, not a
  // refusal. The next line asks the same of a NaN in y alone.
  EXPECT_TRUE(std::isnan(callAt("gradnoise", 3e9, 0.0, 0.0)));
  EXPECT_TRUE(std::isnan(callAt("gradnoise", 0.0, kNaN, 0.0)));
}

// Hands the module doubles and compares it with the kernel called on the singles those doubles
// should become. Each coordinate gets its own case with 0.1, so a conversion that is wrong for
// just one of the three is found.
TEST(SimplexModule, RoundsEachCoordinateToSingleAtTheCall) {
  struct Case {
    double x, y, z;
    float xs, ys, zs;  // what the kernel must receive
  };
  const float one = 1.0f;
  // In the halfway cases, 1 + 2^-24 lies midway between 1 and 1 + 2^-23 and goes down to 1, while
  // 1 + 3 * 2^-24 lies midway between 1 + 2^-23 and 1 + 2^-22 and goes up to the latter. One case
  // in each direction rules out both plain truncation and always rounding halves up.
  const Case cases[] = {
      {0.1, 0.0, 0.0, floatFromBits(0x3DCCCCCDu), 0.0f, 0.0f},
      {0.0, 0.1, 0.0, 0.0f, floatFromBits(0x3DCCCCCDu), 0.0f},
      {0.0, 0.0, 0.1, 0.0f, 0.0f, floatFromBits(0x3DCCCCCDu)},
      // Halfway cases go to the even neighbour.
      {1.0 + 0x1p-24, 0.0, 0.0, one, 0.0f, 0.0f},
      {1.0 + 0x3p-24, 0.0, 0.0, 1.0f + 0x1p-22f, 0.0f, 0.0f},
      // Beyond the single range: an infinity of the same sign.
      {1e39, 0.0, 0.0, std::numeric_limits<float>::infinity(), 0.0f, 0.0f},
      {0.0, -1e39, 0.0, 0.0f, -std::numeric_limits<float>::infinity(), 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bitsOf(callAt("simplex", c.x, c.y, c.z)),
              bitsOf(static_cast<double>(noise::simplexNoise3(c.xs, c.ys, c.zs))))
        << "(" << c.x << ", " << c.y << ", " << c.z << ")";
  }
  // The rounding is to nearest, not toward zero: the two neighbours of 0.1
  // give different values.
  EXPECT_NE(bitsOf(noise::simplexNoise3(floatFromBits(0x3DCCCCCDu), 0.0f, 0.0f)),
            bitsOf(noise::simplexNoise3(floatFromBits(0x3DCCCCCCu), 0.0f, 0.0f)));
  // The same safeguard for the halfway case at 1: the two candidates give different results, so
  // choosing the wrong one cannot pass.
  EXPECT_NE(bitsOf(noise::simplexNoise3(one, 0.0f, 0.0f)),
            bitsOf(noise::simplexNoise3(1.0f + 0x1p-23f, 0.0f, 0.0f)));
  // The doubles nearest to (0.1, 0.2, 0.3) round to the singles nearest.
  EXPECT_EQ(bitsOf(callAt("simplex", 0.1, 0.2, 0.3)),
            bitsOf(static_cast<double>(floatFromBits(0x3F1D338Du))));
  // All bits zero means positive zero. A coordinate that became infinite gives that as its result,
  // unless another one is a NaN, as the next check shows.
  EXPECT_EQ(bitsOf(callAt("simplex", 1e39, 0.0, 0.0)), 0u);
  // A NaN result is the one double NaN, whatever NaN the coordinate held.
  EXPECT_EQ(bitsOf(callAt("simplex", 1e39, kNaN, 0.0)), 0x7FF8000000000000u);
  // Negating the NaN flips its sign bit, and the result must still be the positive pattern, so the
  // sign does not travel through.
  EXPECT_EQ(bitsOf(callAt("simplex", -kNaN, 0.5, 0.0)), 0x7FF8000000000000u);
}

// One input is enough here, since what matters is the precision of the result and not which sample
// it belongs to.
TEST(SimplexModule, EveryElementIsASingleValue) {
  const std::vector<double>& values = sampleValues();
  const std::vector<ArrayPtr> arguments = inputs(standin::createDouble(1, values.size(), values));
  const CallOutcome outcome = gateway_calls::call("simplex", 1, arguments);
  ASSERT_FALSE(outcome.refused) << outcome.message;
  const double* out = standin::realData(outcome.outputs.at(0).get());
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A NaN compares by payload rather than precision, and its exact bits are fixed by the test
    // above.
    if (std::isnan(out[i])) continue;
    // Narrowing and widening again leaves a double unchanged just when a single can hold it. A
    // result computed or adjusted in double precision would as a rule lose low bits on the way and
    // differ.
    EXPECT_EQ(bitsOf(static_cast<double>(static_cast<float>(out[i]))), bitsOf(out[i]))
        << "element " << i;
  }
}

}  // namespace
