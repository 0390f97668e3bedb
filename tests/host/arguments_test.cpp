// The argument layer that both gateways share, over the stand-in host: the
// truncation, the count checks, the coordinate checks with their host calls
// in order, and the paged output.
#include "host/arguments.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/standin/standin.h"
#include "tests/support/host_sizes.h"

namespace noise {
namespace {

using standin::ArrayPtr;
using standin::ClassId;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// Held in 64 bits so that sizes past the 32-bit range reach the checks whole; k2To32 + 2 would
// become 2 if narrowed to 32 bits.
constexpr std::uint64_t k2To31 = std::uint64_t{1} << 31;
constexpr std::uint64_t k2To32 = std::uint64_t{1} << 32;

// Three distinct words, so the message a check returns tells which rule rejected the input.
constexpr CoordinateMessages kMessages = {"class", "sparse", "shape"};

// Keeps only the names, in call order. The log accumulates, so each test clears it right before
// the call it examines.
std::vector<std::string> loggedCalls() {
  std::vector<std::string> names;
  for (const standin::HostCall& call : standin::callLog()) names.push_back(call.name);
  return names;
}

// The range is judged on the truncated value, not the input: 2147483647.75 lies above the maximum
// yet truncates to 2147483647 and fits, while 2147483648.0 does not. An expected minimum is
// therefore ambiguous: it is the true result for -2147483648.0 and the out-of-range result for
// NaN, the infinities and 1e300.
TEST(TruncateToInt32, TruncatesTowardZeroAndGivesMinimumOutsideTheRange) {
  const struct {
    double value;
    std::int32_t expected;
  } cases[] = {
      {2.9, 2},
      {5.99, 5},
      {-2.9, -2},
      {0.5, 0},
      {-0.0, 0},
      {0x1p-1074, 0},
      {2147483647.0, kInt32Max},
      {2147483647.75, kInt32Max},
      {-2147483648.0, kInt32Min},
      {-2147483648.75, kInt32Min},  // truncates to -2^31, which fits
      {2147483648.0, kInt32Min},
      {-2147483649.0, kInt32Min},
      {4294967297.0, kInt32Min},
      {1e300, kInt32Min},
      {-1e300, kInt32Min},
      {kInf, kInt32Min},
      {-kInf, kInt32Min},
      {kNaN, kInt32Min},
  };
  for (const auto& c : cases) EXPECT_EQ(truncateToInt32(c.value), c.expected) << c.value;
}

// The rows with 9 outputs break both limits and still expect the input message, which fixes the
// order of the two checks. Zero outputs are accepted.
TEST(CheckArgumentCounts, InputsFirstThenOutputs) {
  const struct {
    int nlhs, nrhs;
    const char* expected;  // nullptr: accepted
  } cases[] = {
      {1, 0, "Too few input arguments."},
      {9, 1, "Too few input arguments."},
      {1, 5, "Too many input arguments."},
      {9, 5, "Too many input arguments."},
      {6, 2, "Too many output arguments."},
      {0, 2, nullptr},
      {5, 4, nullptr},
      {1, 3, nullptr},
  };
  for (const auto& c : cases) {
    // The limits are 2 to 4 inputs and at most 5 outputs, so 1 and 5 inputs, and 6 outputs, lie
    // just outside them.
    const char* message = checkArgumentCounts(c.nlhs, c.nrhs, 2, 4, 5);
    // Null is mapped to a word first, because a std::string cannot be built from a null pointer,
    // and comparing the raw pointers would compare addresses instead of text.
    EXPECT_EQ(message == nullptr ? std::string("accepted") : std::string(message),
              c.expected == nullptr ? std::string("accepted") : std::string(c.expected))
        << c.nlhs << " outputs, " << c.nrhs << " inputs";
  }
}

// Shared by the grid and coordinate tests; the coordinate test does not read pages.
struct GridCase {
  const char* what;
  // A plain function pointer, so the lambdas in the tables capture nothing, and an array is made
  // only when its case runs.
  ArrayPtr (*make)();
  std::int32_t pages;
  const char* expected;  // nullptr: accepted
  // The exact host calls expected, in order. A rejected input has a shorter list when the check
  // stops early.
  std::vector<std::string> calls;
};

// Makes the very large shapes below; filled with real doubles, 1 x 2147483647 would take about 16
// GiB.
ArrayPtr hollowDouble(std::vector<std::uint64_t> dims) {
  return standin::createHollow(ClassId::Double, dims);
}

// Elements times pages must fit in a signed 32-bit count: 429496729 x 5 = 2147483645 passes where
// the address space allows it, 429496730 x 5 = 2147483650 does not, and 46341 x 46341 = 2147488281
// is already too large at one page. Each dimension is bounded by itself too: 2^31 rows are refused
// even with no columns, though the element count is zero, while 0 x 2^31-1 passes.
TEST(CheckGridInput, ReadsTheSizeThenTheClassAndBoundsElementsTimesPages) {
  // The full sequence of an input that gets past the class questions. Shape rejections expect it
  // as well, so the size is read first but judged last.
  const std::vector<std::string> sized = {"mxGetM", "mxGetN", "mxIsDouble", "mxIsComplex",
                                          "mxIsSparse"};
  // Within the signed 32-bit counts, but an output block of more than
  // 2^31 - 1 bytes, which a 32-bit address space cannot hold.
  const char* const beyond32Bits = testing_host::kHostSizeIs32Bits ? "shape" : nullptr;
  const GridCase cases[] = {
      {"2 x 3",
       [] {
         return standin::createArray(ClassId::Double, {2, 3});
       },
       5, nullptr, sized},
      {"2 x 3 x 4 folds",
       [] {
         return standin::createArray(ClassId::Double, {2, 3, 4});
       },
       1, nullptr, sized},
      {"single",
       [] {
         return standin::createArray(ClassId::Single, {2, 3});
       },
       1,
       "class",
       {"mxGetM", "mxGetN", "mxIsDouble"}},
      {"complex",
       [] {
         return standin::createArray(ClassId::Double, {1, 1}, true);
       },
       1,
       "class",
       {"mxGetM", "mxGetN", "mxIsDouble", "mxIsComplex"}},
      {"sparse",
       [] {
         return standin::createArray(ClassId::Double, {1, 1}, false, true);
       },
       1, "sparse", sized},
      {"1 x 2^31-1 at one page",
       [] {
         return hollowDouble({1, 2147483647});
       },
       1, beyond32Bits, sized},
      {"2^31-1 x 1 at two pages",
       [] {
         return hollowDouble({2147483647, 1});
       },
       2, "shape", sized},
      {"429496729 x 1 at five pages",
       [] {
         return hollowDouble({429496729, 1});
       },
       5, beyond32Bits, sized},
      {"107374183 x 1 at five pages: 4294967320 bytes, 24 in 32 bits",
       [] {
         return hollowDouble({107374183, 1});
       },
       5, beyond32Bits, sized},
      {"53687091 x 1 at five pages: 2^31 - 8 bytes",
       [] {
         return hollowDouble({53687091, 1});
       },
       5, nullptr, sized},
      {"53687092 x 1 at five pages: 2^31 + 32 bytes",
       [] {
         return hollowDouble({53687092, 1});
       },
       5, beyond32Bits, sized},
      {"2^28 - 1 x 1 at one page: 2^31 - 8 bytes",
       [] {
         return hollowDouble({268435455, 1});
       },
       1, nullptr, sized},
      {"1 x 2^28 at one page: 2^31 bytes",
       [] {
         return hollowDouble({1, 268435456});
       },
       1, beyond32Bits, sized},
      {"429496730 x 1 at five pages",
       [] {
         return hollowDouble({429496730, 1});
       },
       5, "shape", sized},
      {"46341 x 46341",
       [] {
         return hollowDouble({46341, 46341});
       },
       1, "shape", sized},
      {"rows 2^31",
       [] {
         return hollowDouble({k2To31, 0});
       },
       1, "shape", sized},
      {"columns 2^32, no rows",
       [] {
         return hollowDouble({0, k2To32});
       },
       1, "shape", sized},
      {"0 x 2^31-1",
       [] {
         return hollowDouble({0, 2147483647});
       },
       5, nullptr, sized},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    ArrayPtr input;
    // A case that cannot be made on this host is passed over rather than failed.
    if (!testing_host::makeOnThisHost(c.what, c.make, &input)) continue;
    // Cleared after the array is made, so only the calls of the check itself are compared.
    standin::clearCallLog();
    SampleGrid grid;
    const char* message = checkGridInput(input.get(), c.pages, kMessages, &grid);
    // Compared before the branch on the outcome, so rejected inputs have their calls checked too.
    EXPECT_EQ(loggedCalls(), c.calls);
    if (c.expected != nullptr) {
      EXPECT_STREQ(message, c.expected);
      continue;
    }
    // The grid is examined only for accepted inputs; a rejected one leaves the loop body above.
    ASSERT_EQ(message, nullptr) << message;
    EXPECT_EQ(std::uint64_t(grid.rows), standin::dimensions(input.get())[0]);
    // For 2 x 3 x 4 the trailing dimensions fold into columns: 2 rows and 12 columns give the same
    // 24 elements.
    EXPECT_EQ(std::uint64_t(grid.count()), standin::elementCount(input.get()));
  }
}

// Here the class questions come before the size, the reverse of the grid check, so a sparse 1 x 1
// input is reported as sparse and not as a wrong shape. A row mismatch ends the check before
// mxGetN. Equal element counts are not enough: 3 x 8 also has 24 elements and is refused. The
// sizes 2^32 + 2 and 2^32 + 12 would match the grid if they were cut to 32 bits.
TEST(CheckCoordinateInput, ChecksTheClassThenRowsThenColumnsAgainstTheGrid) {
  SampleGrid grid;
  grid.rows = 2;
  grid.columns = 12;
  const std::vector<std::string> classCalls = {"mxIsDouble", "mxIsComplex", "mxIsSparse"};
  // Appends to a copy, leaving classCalls intact for the cases that use it alone.
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> calls = classCalls;
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
  };
  const GridCase cases[] = {
      {"2 x 12",
       [] {
         return standin::createArray(ClassId::Double, {2, 12});
       },
       1, nullptr, with({"mxGetM", "mxGetN"})},
      {"2 x 3 x 4 folds",
       [] {
         return standin::createArray(ClassId::Double, {2, 3, 4});
       },
       1, nullptr, with({"mxGetM", "mxGetN"})},
      {"3 x 8",
       [] {
         return standin::createArray(ClassId::Double, {3, 8});
       },
       1, "shape", with({"mxGetM"})},
      {"2 x 11",
       [] {
         return standin::createArray(ClassId::Double, {2, 11});
       },
       1, "shape", with({"mxGetM", "mxGetN"})},
      {"rows 2^32 + 2",
       [] {
         return hollowDouble({k2To32 + 2, 12});
       },
       1, "shape", with({"mxGetM"})},
      {"columns 2^32 + 12",
       [] {
         return hollowDouble({2, k2To32 + 12});
       },
       1, "shape", with({"mxGetM", "mxGetN"})},
      {"char",
       [] {
         return standin::createArray(ClassId::Char, {2, 12});
       },
       1,
       "class",
       {"mxIsDouble"}},
      {"sparse of another size",
       [] {
         return standin::createArray(ClassId::Double, {1, 1}, false, true);
       },
       1, "sparse", classCalls},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    ArrayPtr input;
    if (!testing_host::makeOnThisHost(c.what, c.make, &input)) continue;
    standin::clearCallLog();
    const char* message = checkCoordinateInput(input.get(), grid, kMessages);
    EXPECT_EQ(loggedCalls(), c.calls);
    if (c.expected == nullptr) {
      EXPECT_EQ(message, nullptr) << message;
    } else {
      EXPECT_STREQ(message, c.expected);
    }
  }
}

// Two cases are empty, with no rows or no columns, and expect the same four host calls and the
// full three dimensions.
TEST(CreatePagedOutput, StoresARowsColumnsPagesArrayThatOwnsItsBlock) {
  const struct {
    std::int32_t rows, columns, pages;
  } cases[] = {{2, 12, 4}, {1, 1, 1}, {0, 3, 2}, {3, 0, 5}, {37, 1, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns << " x " << c.pages);
    SampleGrid grid;
    grid.rows = c.rows;
    grid.columns = c.columns;
    mxArray* slot = nullptr;
    standin::clearCallLog();
    double* data = createPagedOutput(grid, c.pages, &slot);
    // Fatal on failure, since everything after it uses the slot.
    ASSERT_NE(slot, nullptr);
    // Done before the ArrayPtr takes the slot over, which then holds the array until the end of
    // this pass.
    standin::forgetHostArray(slot);
    const ArrayPtr output(slot);
    const std::vector<standin::HostCall>& calls = standin::callLog();
    // Also fatal, because calls[1] and calls[3] below rely on exactly these four entries.
    ASSERT_EQ(loggedCalls(),
              (std::vector<std::string>{"mxCreateDoubleMatrix_700", "mxSetDimensions_700",
                                        "mxMalloc", "mxSetPr"}));
    // The dimensions and the data block must be set on the very array left in the slot.
    EXPECT_EQ(calls[1].array, slot);
    EXPECT_EQ(calls[3].array, slot);
    EXPECT_EQ(standin::dimensions(slot),
              (std::vector<std::uint64_t>{std::uint64_t(c.rows), std::uint64_t(c.columns),
                                          std::uint64_t(c.pages)}));
    // The first factor is widened, so the whole product is computed in 64 bits.
    const std::uint64_t elements = std::uint64_t(c.rows) * c.columns * c.pages;
    // Eight bytes per double with nothing to spare: 2 x 12 x 4 is 96 elements and 768 bytes, and
    // an empty case is 0 bytes.
    EXPECT_EQ(standin::dataBytes(slot), 8 * elements);
    // The returned pointer is the array's own data, so what a caller writes through it lands in
    // the output.
    EXPECT_EQ(standin::realData(slot), data);
  }
}

}  // namespace
}  // namespace noise
