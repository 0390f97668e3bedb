// What every module's gateway does alike, one test per row of the module
// table: absent coordinates count as zero, a call that asks for no output
// still answers, every output is written whatever the number asked for, and
// a host out of memory at any output block leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/hostile_calls/module_table.h"
#include "tests/support/bits.h"
#include "tests/support/gateway_calls.h"

namespace noise_testing {
namespace hostile {

// A row of the table as the test's parameter, by its module's name.
void PrintTo(const ModuleEntry& module, std::ostream* out) { *out << module.name; }

}  // namespace hostile
}  // namespace noise_testing

namespace {

namespace hostile = noise_testing::hostile;

using gateway_calls::ArrayPtr;
using gateway_calls::CallOutcome;
using testing_bits::bitsOf;

class CommonGateway : public testing::TestWithParam<hostile::ModuleEntry> {
 protected:
  const hostile::ModuleEntry& module() const { return GetParam(); }
  int coordinateCount() const { return module().maxInputs - (module().levelsInput ? 1 : 0); }

  // The levels input where the module has one (its most levels), then the
  // given coordinate rows, each 1 x n.
  std::vector<ArrayPtr> arguments(const std::vector<std::vector<double>>& coordinates) const {
    std::vector<ArrayPtr> list;
    if (module().levelsInput) list.push_back(gateway_calls::scalar(module().maxLevels));
    for (const std::vector<double>& values : coordinates) {
      list.push_back(standin::createDouble(1, values.size(), values));
    }
    return list;
  }

  CallOutcome call(int nlhs, const std::vector<ArrayPtr>& arguments) const {
    return gateway_calls::call(module().name, nlhs, arguments);
  }
};

// Distinct coordinates for the k-th coordinate input.
std::vector<double> coordinates(int k, int count) {
  std::vector<double> values;
  for (int i = 0; i < count; ++i) values.push_back(0.731 * i - 9 + 3.5 * k);
  return values;
}

std::vector<std::uint64_t> bitsOfOutput(const CallOutcome& outcome, int j) {
  const mxArray* out = outcome.outputs.at(j).get();
  std::vector<std::uint64_t> bits;
  for (std::uint64_t i = 0; i < standin::elementCount(out); ++i) {
    bits.push_back(bitsOf(standin::realData(out)[i]));
  }
  return bits;
}

TEST_P(CommonGateway, AbsentCoordinatesAreZero) {
  const int count = 6;
  for (int given = 1; given < coordinateCount(); ++given) {
    SCOPED_TRACE(testing::Message() << given << " coordinate inputs");
    std::vector<std::vector<double>> some, full;
    for (int k = 0; k < coordinateCount(); ++k) {
      if (k < given) some.push_back(coordinates(k, count));
      full.push_back(k < given ? coordinates(k, count) : std::vector<double>(count, 0.0));
    }
    const CallOutcome fewer = call(module().maxOutputs, arguments(some));
    const CallOutcome all = call(module().maxOutputs, arguments(full));
    ASSERT_FALSE(fewer.refused) << fewer.message;
    ASSERT_FALSE(all.refused) << all.message;
    for (int j = 0; j < module().maxOutputs; ++j) {
      EXPECT_EQ(bitsOfOutput(fewer, j), bitsOfOutput(all, j)) << "output " << j + 1;
    }
  }
}

TEST_P(CommonGateway, AnswersWithNoOutputAskedFor) {
  const std::vector<ArrayPtr> inputs = arguments({coordinates(0, 4)});
  const CallOutcome none = call(0, inputs);
  const CallOutcome one = call(1, inputs);
  ASSERT_FALSE(none.refused) << none.message;
  ASSERT_NE(none.outputs.at(0), nullptr);
  EXPECT_EQ(bitsOfOutput(none, 0), bitsOfOutput(one, 0));
  EXPECT_EQ(none.strayArrays, 0);
}

TEST_P(CommonGateway, WritesEveryElementOfEveryOutput) {
  const std::vector<ArrayPtr> inputs = arguments({coordinates(0, 37)});
  for (int nlhs = 0; nlhs <= module().maxOutputs; ++nlhs) {
    SCOPED_TRACE(testing::Message() << nlhs << " outputs asked for");
    const CallOutcome outcome = call(nlhs, inputs);
    ASSERT_FALSE(outcome.refused) << outcome.message;
    for (int j = 0; j < std::max(nlhs, 1); ++j) {
      const mxArray* out = outcome.outputs.at(j).get();
      ASSERT_NE(out, nullptr) << "output " << j + 1;
      EXPECT_EQ(gateway_calls::firstUnwritten(out), standin::elementCount(out))
          << "output " << j + 1;
    }
  }
}

// Sets the stand-in host's memory limit for one scope.
class AllocationLimit {
 public:
  explicit AllocationLimit(std::uint64_t blocks) { standin::limitAllocations(blocks); }
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;
  ~AllocationLimit() { standin::limitAllocations(standin::kNoAllocationLimit); }
};

// The host runs out of memory at each data block in turn that a call with
// every input and output asks for: the call fails with the host's message,
// and every block made before the failure is freed with the call (a leak
// shows in the count; a double or wrong free under the sanitizers).
TEST_P(CommonGateway, HostOutOfMemoryAtEveryOutputBlock) {
  std::vector<std::vector<double>> full;
  for (int k = 0; k < coordinateCount(); ++k) full.push_back(coordinates(k, 12));
  const std::vector<ArrayPtr> inputs = arguments(full);
  std::size_t blocks = 0;
  {
    const CallOutcome whole = call(module().maxOutputs, inputs);
    ASSERT_FALSE(whole.refused) << whole.message;
    for (const standin::HostCall& made : whole.calls) {
      blocks += made.name == "mxCreateDoubleMatrix_700" || made.name == "mxMalloc";
    }
  }
  ASSERT_GT(blocks, 0u);
  ASSERT_EQ(standin::liveHostBlocks(), 0u);
  for (std::size_t given = 0; given < blocks; ++given) {
    {
      const AllocationLimit limit(given);
      const CallOutcome failed = call(module().maxOutputs, inputs);
      EXPECT_TRUE(failed.refused) << "out of memory after " << given << " blocks";
      EXPECT_EQ(failed.message, "Out of memory.");
    }
    EXPECT_EQ(standin::liveHostBlocks(), 0u) << "out of memory after " << given << " blocks";
  }
}

INSTANTIATE_TEST_SUITE_P(Modules, CommonGateway, testing::ValuesIn(hostile::moduleTable()),
                         [](const testing::TestParamInfo<hostile::ModuleEntry>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
