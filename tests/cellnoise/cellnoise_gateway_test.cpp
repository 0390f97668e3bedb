// The cellnoise module as the host sees it: loaded by file name from its
// MATLAB module (.mexa64, .mexw64) and called through the stand-in host.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cellnoise/cellular_kernel.h"
#include "cellnoise/cellular_tables.h"
#include "tests/support/bits.h"
#include "tests/support/gateway_calls.h"
#include "tests/support/host_sizes.h"

namespace {

using gateway_calls::ArrayPtr;
using gateway_calls::ClassId;
using gateway_calls::complexScalar;
using gateway_calls::filled;
using gateway_calls::hollow;
using gateway_calls::made;
using gateway_calls::madeAnyOutput;
using gateway_calls::ofClass;
using gateway_calls::scalar;
using gateway_calls::sparseDouble;
using testing_bits::bitsOf;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class CellnoiseGateway : public testing::Test {
 protected:
  static standin::CallOutcome call(int nlhs, const std::vector<ArrayPtr>& inputs) {
    return gateway_calls::call("cellnoise", nlhs, inputs);
  }
};

// The inputs are kept as functions that make them, not as arrays, so that a row costs nothing
// until its turn and a huge array exists only while its own row runs.
struct RefusalCase {
  const char* what;
  int nlhs;
  std::vector<std::function<ArrayPtr()>> inputs;
  const char* message;
};

// A row with one fault fixes the message for that fault; a row with two fixes which check comes
// first. Five inputs with six outputs must name the inputs, a bad level count wins over a char X,
// and a bad Y wins over a bad Z. Reordering the module's checks therefore fails here even when
// every single check still works.
TEST_F(CellnoiseGateway, RefusesEveryBadCallBeforeMakingOutput) {
  const auto one = [] { return scalar(1); };
  const auto row4 = [] { return filled(1, 4); };
  const auto column4 = [] { return filled(4, 1); };
  const auto square = [] { return filled(2, 2); };
  // The inner lambda copies value, since it runs in the loop below, long after this call's
  // parameter is gone. The same holds for the two other makers that take arguments.
  const auto levels = [](double value) { return [value] { return scalar(value); }; };
  const auto of = [](ClassId c) { return [c] { return ofClass(c); }; };
  const auto cplx = [] { return complexScalar(); };
  const auto sparse11 = [] { return sparseDouble(1, 1); };
  const auto big = [](ClassId c, std::uint64_t r, std::uint64_t n) {
    return [=] { return hollow({r, n}, c); };
  };
  const char* kTooFew = "Too few input arguments.";
  const char* kInput1 = "Input 1 must be a noncomplex scalar double.";
  // The table expects this message for more than zero and negatives: NaN, both infinities and 2^31
  // get it too, while 2^31 - 1 gets the limit of 5. The dividing line is thus the signed 32-bit
  // range: a value beyond it is not reported as too many levels.
  const char* kPositive = "The number of levels must be > 0";
  const char* kAtMost5 = "The maximum number of levels is 5";
  const char* kInput2 = "Input 2 must be a noncomplex double array.";
  const char* kInput3 = "Input 3 must be a noncomplex double array.";
  const char* kInput4 = "Input 4 must be a noncomplex double array.";
  // The limit is on samples times levels, and the message names input 2 even when the levels push
  // the product over. 32768 x 32768 is 2^30 samples, which two levels bring to 2^31; 2^29 samples
  // at five levels make 2684354560.
  const char* kTooMany2 = "Input 2 has too many elements.";
  // One more than the largest signed 32-bit count, 2147483647, so as a row or column count it is
  // the smallest that must be refused.
  const std::uint64_t k2To31 = 2147483648ull;

  // Rows run from the argument counts through levels, X, Y and Z. The huge single X must be
  // refused for its class, which shows that the class is judged before the size although the size
  // is read first.
  const RefusalCase cases[] = {
      {"no input", 0, {}, kTooFew},
      {"levels only", 1, {one}, kTooFew},
      {"levels only, six outputs", 6, {one}, kTooFew},
      {"five inputs", 1, {one, row4, row4, row4, row4}, "Too many input arguments."},
      {"five inputs, six outputs", 6, {one, row4, row4, row4, row4}, "Too many input arguments."},
      {"six outputs", 6, {one, row4}, "Too many output arguments."},
      {"levels 1x2", 1, {[] { return filled(1, 2); }, row4}, kInput1},
      {"levels 2x1", 1, {[] { return filled(2, 1); }, row4}, kInput1},
      {"levels 0x0", 1, {[] { return filled(0, 0); }, row4}, kInput1},
      {"levels int32", 1, {of(ClassId::Int32), row4}, kInput1},
      {"levels single", 1, {of(ClassId::Single), row4}, kInput1},
      {"levels complex", 1, {cplx, row4}, kInput1},
      {"levels sparse", 1, {sparse11, row4}, kInput1},
      {"levels 0.5", 1, {levels(0.5), row4}, kPositive},
      {"levels 0", 1, {levels(0), row4}, kPositive},
      {"levels -0", 1, {levels(-0.0), row4}, kPositive},
      {"levels -3", 1, {levels(-3), row4}, kPositive},
      {"levels NaN", 1, {levels(kNaN), row4}, kPositive},
      {"levels -inf", 1, {levels(-kInf), row4}, kPositive},
      {"levels +inf", 1, {levels(kInf), row4}, kPositive},
      {"levels 2^31", 1, {levels(2147483648.0), row4}, kPositive},
      {"levels 6", 1, {levels(6), row4}, kAtMost5},
      {"levels 2^31-1", 1, {levels(2147483647.0), row4}, kAtMost5},
      {"levels before X", 1, {levels(0), of(ClassId::Char)}, kPositive},
      {"X single", 1, {one, of(ClassId::Single)}, kInput2},
      {"X uint8", 1, {one, of(ClassId::Uint8)}, kInput2},
      {"X int64", 1, {one, of(ClassId::Int64)}, kInput2},
      {"X logical", 1, {one, of(ClassId::Logical)}, kInput2},
      {"X char", 1, {one, of(ClassId::Char)}, kInput2},
      {"X complex", 1, {one, cplx}, kInput2},
      {"X sparse", 1, {one, sparse11}, "Input 2 must be a full double array, not sparse."},
      {"X rows 2^31", 1, {one, big(ClassId::Double, k2To31, 1)}, kTooMany2},
      {"X columns 2^31", 1, {one, big(ClassId::Double, 1, k2To31)}, kTooMany2},
      {"X 2^31 elements", 1, {one, big(ClassId::Double, 65536, 32768)}, kTooMany2},
      {"X 2^31 elements x levels", 1, {levels(2), big(ClassId::Double, 32768, 32768)}, kTooMany2},
      {"X 5 x 2^29 elements", 5, {levels(5), big(ClassId::Double, 1, 1u << 29)}, kTooMany2},
      {"X huge single", 1, {one, big(ClassId::Single, k2To31, 1)}, kInput2},
      {"Y int16", 1, {one, row4, of(ClassId::Int16)}, kInput3},
      {"Y complex", 1, {one, row4, cplx}, kInput3},
      {"Y sparse",
       1,
       {one, row4, [] { return sparseDouble(1, 4); }},
       "Input 3 must be a full double array, not sparse."},
      {"Y 4x1 beside 1x4", 1, {one, row4, column4}, "Input 3 must be the same size as input 2."},
      {"Y 1x1 beside 2x2", 1, {one, square, one}, "Input 3 must be the same size as input 2."},
      {"Y before Z", 1, {one, row4, of(ClassId::Logical), of(ClassId::Char)}, kInput3},
      {"Z uint32", 1, {one, row4, row4, of(ClassId::Uint32)}, kInput4},
      {"Z complex", 1, {one, row4, row4, cplx}, kInput4},
      {"Z sparse",
       1,
       {one, row4, row4, [] { return sparseDouble(1, 4); }},
       "Input 4 must be a full double array, not sparse."},
      {"Z 4x1 beside 1x4",
       1,
       {one, row4, row4, column4},
       "Input 4 must be the same size as input 2."},
      {"Z 2x2 beside 1x4, Y fine",
       5,
       {one, row4, row4, square},
       "Input 4 must be the same size as input 2."},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ArrayPtr> inputs;
    // A false return means the inputs could not be had on this host, as may happen with the huge
    // ones; the row's name is passed along with its maker.
    if (!testing_host::makeOnThisHost(
            c.what, [&] { return made(c.inputs); }, &inputs)) {
      // Leaves out this row alone; the remaining rows still run.
      continue;
    }
    const standin::CallOutcome outcome = call(c.nlhs, inputs);
    // These are EXPECT and not ASSERT, so that one wrong row does not hide the results of those
    // after it.
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(outcome.message, c.message);
    // The message alone would not show when the refusal came; this holds the module to refusing
    // before it creates an array.
    EXPECT_FALSE(madeAnyOutput(outcome));
  }
}

// A 32-bit host holds an X of 107374183 samples (860 MB), but not the
// 4294967320 bytes of each of its outputs at five levels, a size that wraps
// to 24 in 32 bits: refused, before any output is made, instead of a block
// of 24 bytes that the samples would then overrun. A 64-bit address space
// holds every block that the signed 32-bit counts allow.
TEST_F(CellnoiseGateway, RefusesOutputsBeyondTheAddressSpace) {
  if (!testing_host::kHostSizeIs32Bits) {
    GTEST_SKIP() << "every output block the 32-bit counts allow fits a 64-bit address space";
  }
  // Each product stays below 2^31 elements (the first is 536870915), so the element limit of the
  // test above does not catch these; the size in bytes must. The last two do not wrap in 32 bits,
  // yet are refused as well: 2^28 doubles take 2^31 bytes, one more than a signed 32-bit size
  // holds.
  const struct {
    const char* what;
    double levels;
    std::uint64_t rows, columns;
  } cases[] = {
      {"107374183 samples at five levels", 5, 107374183, 1},
      {"53687092 samples at five levels: 2^31 + 32 bytes", 5, 1, 53687092},
      {"2^28 samples at one level: 2^31 bytes", 1, 16384, 16384},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ArrayPtr> inputs = made({[&] { return scalar(c.levels); },
                                               [&] {
                                                 return hollow({c.rows, c.columns});
                                               }});
    const standin::CallOutcome outcome = call(5, inputs);
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(outcome.message, "Input 2 has too many elements.");
    EXPECT_FALSE(madeAnyOutput(outcome));
  }
}

// Compares the log of host calls, by name and by array, with the full expected sequence. An added,
// dropped or swapped call fails the test even if the results stay the same.
TEST_F(CellnoiseGateway, MakesItsHostCallsInOrder) {
  std::vector<ArrayPtr> inputs;
  inputs.push_back(scalar(2));
  // Three coordinates of one shape, so that the checks of X, Y and Z all pass and appear in the
  // log in full.
  for (int n = 0; n < 3; ++n) inputs.push_back(filled(1, 3));
  const standin::CallOutcome outcome = call(2, inputs);
  ASSERT_FALSE(outcome.refused) << outcome.message;
  const mxArray* levels = inputs[0].get();
  const mxArray* x = inputs[1].get();
  const mxArray* y = inputs[2].get();
  const mxArray* z = inputs[3].get();
  // The output arrays exist only after the call, so the expected list, which names them by
  // pointer, has to be built afterwards.
  const mxArray* out1 = outcome.outputs[0].get();
  const mxArray* out2 = outcome.outputs[1].get();
  // The order carries the rules: levels is checked and read before X is touched, all inputs are
  // checked before the first output is created, and the coordinates' data pointers are fetched
  // last. Each output takes four calls of its own, finished before the next output starts. A null
  // array marks the calls that create or allocate and so have no array to name.
  const std::vector<std::pair<std::string, const mxArray*>> expected = {
      {"mxIsDouble", levels},
      {"mxIsComplex", levels},
      {"mxIsSparse", levels},
      {"mxGetM", levels},
      {"mxGetN", levels},
      {"mxGetPr", levels},
      {"mxGetM", x},
      {"mxGetN", x},
      {"mxIsDouble", x},
      {"mxIsComplex", x},
      {"mxIsSparse", x},
      {"mxIsDouble", y},
      {"mxIsComplex", y},
      {"mxIsSparse", y},
      {"mxGetM", y},
      {"mxGetN", y},
      {"mxIsDouble", z},
      {"mxIsComplex", z},
      {"mxIsSparse", z},
      {"mxGetM", z},
      {"mxGetN", z},
      {"mxCreateDoubleMatrix_700", nullptr},
      {"mxSetDimensions_700", out1},
      {"mxMalloc", nullptr},
      {"mxSetPr", out1},
      {"mxCreateDoubleMatrix_700", nullptr},
      {"mxSetDimensions_700", out2},
      {"mxMalloc", nullptr},
      {"mxSetPr", out2},
      {"mxGetPr", x},
      {"mxGetPr", y},
      {"mxGetPr", z},
  };
  // Must stop the test on a mismatch, since the loop below indexes both lists by the length of
  // one.
  ASSERT_EQ(outcome.calls.size(), expected.size());
  for (std::size_t n = 0; n < expected.size(); ++n) {
    EXPECT_EQ(outcome.calls[n].name, expected[n].first) << "call " << n;
    EXPECT_EQ(outcome.calls[n].array, expected[n].second) << "call " << n;
  }
}

TEST_F(CellnoiseGateway, ShapesOutputsAsRowsColumnsLevels) {
  // Dimensions of X after the first fold into the columns: 2x3x4 gives 2 rows and 3 * 4 = 12
  // columns. The level count drops its fraction, so 2.9 makes 2 pages and 5.99 passes as 5 where 6
  // is refused. An empty X is no error and gives an empty output that still has its three
  // dimensions, the last one even when it is 1.
  const struct {
    std::vector<std::uint64_t> xDims;
    double levels;
    std::vector<std::uint64_t> outDims;
  } cases[] = {
      {{2, 3, 4}, 2, {2, 12, 2}}, {{0, 0}, 1, {0, 0, 1}},   {{0, 3}, 3, {0, 3, 3}},
      {{3, 0}, 5, {3, 0, 5}},     {{1, 1}, 2.9, {1, 1, 2}}, {{5, 1}, 5.99, {5, 1, 5}},
  };
  for (const auto& c : cases) {
    for (int nlhs = 0; nlhs <= 5; ++nlhs) {
      SCOPED_TRACE(testing::Message() << "levels " << c.levels << " nlhs " << nlhs);
      std::vector<ArrayPtr> inputs;
      inputs.push_back(scalar(c.levels));
      // X keeps its own dimensions, so the 2x3x4 case also shows that "same size as input 2" is
      // judged on the folded shape.
      inputs.push_back(standin::createArray(ClassId::Double, c.xDims));
      // Y given as 2-D with the same rows and folded columns.
      inputs.push_back(filled(c.outDims[0], c.outDims[1]));
      const standin::CallOutcome outcome = call(nlhs, inputs);
      ASSERT_FALSE(outcome.refused) << outcome.message;
      // With nlhs 0 the module still makes one output, which the host would assign to ans.
      for (int j = 0; j < std::max(nlhs, 1); ++j) {
        ASSERT_TRUE(outcome.outputs[j]) << "output " << j + 1;
        const mxArray* out = outcome.outputs[j].get();
        EXPECT_EQ(standin::dimensions(out), c.outDims);
        // The data block must fit the shape set after creation: 2x12x2 is 48 elements and 384
        // bytes, and an empty shape has none.
        EXPECT_EQ(standin::dataBytes(out), 8 * standin::elementCount(out));
      }
      EXPECT_EQ(outcome.strayArrays, 0);
    }
  }
}

// Runs the gateway with all five outputs on the given coordinates (1 to 3
// arrays of `count` elements, as 1 x count rows).
standin::CallOutcome callWith(int levels, const std::vector<std::vector<double>>& coordinates,
                              int nlhs = 5) {
  std::vector<ArrayPtr> inputs;
  inputs.push_back(scalar(levels));
  for (const auto& values : coordinates) {
    inputs.push_back(standin::createDouble(1, values.size(), values));
  }
  return gateway_calls::call("cellnoise", nlhs, inputs);
}

TEST_F(CellnoiseGateway, PagesEachLevelAfterTheLastAndMatchesTheKernel) {
  // The last sample has a NaN coordinate, and the others mix signs, whole numbers and magnitudes
  // up to 2e5.
  const std::vector<double> xs = {0, 1, -1, 12.5, 3.25, kNaN};
  const std::vector<double> ys = {0, 2, -2, -7.75, 1e3, 0};
  const std::vector<double> zs = {0, 3, -3, 0.5, -2e5, 0};
  const std::int32_t count = static_cast<std::int32_t>(xs.size());
  for (int levels = 1; levels <= noise::kMaxLevels; ++levels) {
    const standin::CallOutcome outcome = callWith(levels, {xs, ys, zs});
    ASSERT_FALSE(outcome.refused) << outcome.message;
    for (std::int32_t i = 0; i < count; ++i) {
      double distances[noise::kMaxLevels];
      noise::Point3 offsets[noise::kMaxLevels];
      std::uint32_t ids[noise::kMaxLevels];
      noise::cellularNoise({xs[i], ys[i], zs[i]}, levels, distances, offsets, ids);
      for (int k = 0; k < levels; ++k) {
        // Levels are the third dimension, so a level's whole page precedes the next: with 6
        // samples, sample 2 at level 1 is element 2 + 1 * 6 = 8.
        const std::int32_t n = i + k * count;
        SCOPED_TRACE(testing::Message() << "sample " << i << " level " << k);
        // Compared by bits, so that a NaN matches the same NaN and 0 differs from -0; a plain
        // comparison would get both the other way round. The ids need no such care, as a 32-bit
        // integer is exact in a double and never NaN.
        EXPECT_EQ(bitsOf(standin::realData(outcome.outputs[0].get())[n]), bitsOf(distances[k]));
        EXPECT_EQ(standin::realData(outcome.outputs[1].get())[n], static_cast<double>(ids[k]));
        EXPECT_EQ(bitsOf(standin::realData(outcome.outputs[2].get())[n]), bitsOf(offsets[k].x));
        EXPECT_EQ(bitsOf(standin::realData(outcome.outputs[3].get())[n]), bitsOf(offsets[k].y));
        EXPECT_EQ(bitsOf(standin::realData(outcome.outputs[4].get())[n]), bitsOf(offsets[k].z));
      }
    }
  }
}

// The generator is a bijection, so it can be stepped back.
std::uint32_t previousState(std::uint32_t state) {
  // Newton's iteration for the inverse modulo 2^32, which exists because the multiplier is odd. An
  // odd number is its own inverse modulo 8, so the start has 3 right bits and each step doubles
  // them: 6, 12, 24, 48. For a multiplier of 5 the first step gives 5 * (2 - 25) = -115, and 5 *
  // -115 = -575 is 1 modulo 64.
  std::uint32_t inverse = noise::kStateMultiplier;
  for (int n = 0; n < 5; ++n) inverse *= 2u - noise::kStateMultiplier * inverse;
  // Undoes a step of multiply, then add, in reverse order; unsigned wraparound makes the
  // subtraction exact modulo 2^32.
  return (state - noise::kStateIncrement) * inverse;
}

TEST_F(CellnoiseGateway, ReportsTheLargestIdAsAPositiveDouble) {
  // Find a cube whose k-th point has id 2^32 - 1 and sample right at it.
  std::uint32_t hash = previousState(0xFFFFFFFFu);
  // The index in the cube of the point that is to get the wanted id. At 0 the id is the first
  // state after the cube's hash.
  int point = 0;
  // The top byte of the hash decides how many points the cube has, so a hash serves only if its
  // count exceeds the index. Otherwise the id is tried as the next point's, from a hash further
  // back.
  while (noise::kCubePointCount[hash >> 24] <= point) {
    // A point uses four states, its id and then three coordinates, so placing one more point
    // before the wanted one moves the hash back by four.
    for (int n = 0; n < 4; ++n) hash = previousState(hash);
    // Ends the search with a failed test once the index reaches 5, instead of stepping back
    // without limit.
    ASSERT_LT(++point, 5);
  }
  // The same inverse iteration as in previousState, here to turn the hash back into the x of a
  // cube whose y and z are 0.
  std::uint32_t inverseX = noise::kHashMultiplierX;
  for (int n = 0; n < 5; ++n) inverseX *= 2u - noise::kHashMultiplierX * inverseX;
  const std::int32_t cx = static_cast<std::int32_t>(hash * inverseX);
  // Confirms the inversion against the kernel's own hash, so that a change of the hash fails here
  // and not as a puzzling wrong id below.
  ASSERT_EQ(noise::cubeHash(cx, 0, 0), hash);
  // The coordinates follow the id in the generator's sequence, so stepping on from the id yields
  // x, y and z in turn.
  std::uint32_t state = 0xFFFFFFFFu;
  double scaled[3];
  for (double& s : scaled)
    s = (static_cast<double>(state = noise::nextState(state)) + 0.5) * 0x1p-32;
  // The fractions lie strictly between 0 and 1 and place the point within its cube; only x needs
  // the cube's corner added, the other two being 0.
  scaled[0] += cx;
  // Dividing by the density adjustment turns the cube-grid position back into an input coordinate.
  // One level is enough: the sample sits on the wanted point, up to rounding, so that point is the
  // nearest.
  const standin::CallOutcome outcome = callWith(1,
                                                {{scaled[0] / noise::kDensityAdjustment},
                                                 {scaled[1] / noise::kDensityAdjustment},
                                                 {scaled[2] / noise::kDensityAdjustment}},
                                                2);
  ASSERT_FALSE(outcome.refused) << outcome.message;
  // An id that passed through a signed 32-bit integer would come out as -1 here. The double holds
  // 2^32 - 1 exactly, so plain equality is right.
  EXPECT_EQ(standin::realData(outcome.outputs[1].get())[0], 4294967295.0);
}

TEST_F(CellnoiseGateway, ReportsItsRequiredApiVersion) {
  const standin::Module& module = gateway_calls::loadedModule("cellnoise");
  // Asserted, so that the version is not asked of a module that does not offer it.
  ASSERT_TRUE(module.hasApiVersion());
  unsigned int release = 0, api = 0;
  module.apiVersion(&release, &api);
  EXPECT_EQ(release, 131435u);
  EXPECT_EQ(api, 117440512u);
}

}  // namespace
