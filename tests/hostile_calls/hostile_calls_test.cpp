// Every module, through the stand-in host, against calls no caller should
// make: every argument count, every class, complex and sparse inputs, empty,
// N-D and 32-bit-overflowing sizes, special values; plus the fuzz seed corpus
// and a stream of deterministic random calls decoded as the fuzz targets
// decode theirs. Each call must either raise exactly the message of the
// module's check order and make nothing, or fill every output it owes.
#include <gtest/gtest.h>

#include <dirent.h>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/hostile_calls/hostile_call.h"
#include "tests/support/module_path.h"
#include "tests/support/random.h"

namespace {

namespace hostile = noise_testing::hostile;

using hostile::CallShape;
using hostile::InputShape;
using hostile::ModuleEntry;
using standin::ClassId;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Counts over one test's calls. A call that runCall did not make leaves all of it unchanged, so
// calls can be less than the number of calls tried.
struct Tally {
  long calls = 0;
  long refused = 0;
  std::map<std::string, long> messages;
};

// Loads one module by its file name; a module that is not built fails.
class HostileCaller {
 protected:
  // Returns void because the fatal assertion needs it. An unknown name leaves here before module_
  // is dereferenced, and a fatal failure during SetUp keeps the test body from running.
  void load(const char* name) {
    module_ = hostile::findModule(name);
    ASSERT_NE(module_, nullptr);
    loaded_ = std::make_unique<standin::Module>(testing_modules::modulePath(module_->name));
  }

  // Makes one call and holds the module to its contract; returns false after
  // the first broken contract, so a sweep stops at its first finding.
  bool check(const CallShape& call, Tally* tally) {
    hostile::Verdict verdict;
    try {
      verdict = hostile::runCall(*module_, *loaded_, call);
    } catch (const standin::HostFault& fault) {
      // The fault arrives as an exception out of runCall, so there is no verdict to count. It is
      // turned into a test failure that carries the call, and the caller's sweep ends.
      ADD_FAILURE() << module_->name << " misused the host: " << fault.what() << "\n"
                    << hostile::describeCall(call);
      return false;
    }
    // A call that was not made is no finding, so the sweep goes on.
    if (!verdict.ran) return true;
    ++tally->calls;
    if (verdict.refused) {
      ++tally->refused;
      ++tally->messages[hostile::expectedMessage(*module_, call)];
    }
    // Comes after the counting, so a call that broke the contract is in the tally too.
    if (!verdict.failure.empty()) {
      ADD_FAILURE() << module_->name << ": " << verdict.failure << "\n"
                    << hostile::describeCall(call);
      return false;
    }
    return true;
  }

  // Points at the module's table row, which the fixture does not own. gtest builds a new fixture
  // for each test, so each one loads its module anew.
  const ModuleEntry* module_ = nullptr;
  std::unique_ptr<standin::Module> loaded_;
};

// HostileCaller has no gtest base of its own, which lets this parameterized fixture and the plain
// one below share it without inheriting testing::Test twice.
class HostileCalls : public HostileCaller, public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { load(GetParam()); }
};

class CellnoiseHostileCalls : public HostileCaller, public testing::Test {
 protected:
  void SetUp() override { load("cellnoise"); }
};

// A call the module accepts: levels 2 where there is a levels input, and
// coordinate inputs of `grid` with distinct values.
CallShape goodCall(const ModuleEntry& module, int nrhs, int nlhs,
                   const std::vector<std::uint64_t>& grid) {
  CallShape call;
  call.nlhs = nlhs;
  // The counts are taken as given. With nrhs outside the module's range the inputs are still well
  // formed, and the count is then the one thing wrong with them.
  for (int k = 1; k <= nrhs; ++k) {
    InputShape input;
    if (module.levelsInput && k == 1) {
      // The dims stay at their default of 1 x 1, whatever the grid is.
      input.values = {2.0};
    } else {
      input.dims = grid;
      std::uint64_t count = 1;
      for (std::uint64_t d : grid) count *= d;
      // Subtracting k sets the inputs apart: element 1 is -0.63 in input 1 and -1.63 in input 2.
      // The count is multiplied without an overflow check, so grids given here must be small; a
      // grid with a zero dimension gets no values.
      for (std::uint64_t i = 0; i < count; ++i) input.values.push_back(0.37 * double(i) - k);
    }
    call.inputs.push_back(input);
  }
  return call;
}

// Several entries look different but count alike: {2, 3, 1} is 2 x 3 and fits the sweep's other
// inputs, while {2, 3, 4} and {2, 12} are both 2 x 12. {65536, 32768} is exactly 2^31 elements,
// one past the limit. In {1, 2^32, 2^32 - 1} the columns come to 2^64 - 2^32, which still fits 64
// bits, and in the last entry they wrap to 0.
const std::vector<std::vector<std::uint64_t>> kHostileDims = {{2, 3},
                                                              {3, 2},
                                                              {2, 3, 1},
                                                              {2, 3, 4},
                                                              {2, 12},
                                                              {0, 0},
                                                              {0, 3},
                                                              {3, 0},
                                                              {1, 1},
                                                              {1},
                                                              {},
                                                              {2, 1, 3},
                                                              {1, 2147483647},
                                                              {2147483647, 1},
                                                              {2147483648, 1},
                                                              {1, 2147483648},
                                                              {0, 2147483648},
                                                              {2147483648, 0},
                                                              {46341, 46341},
                                                              {65536, 32768},
                                                              {429496730, 1},
                                                              {429496729, 5},
                                                              {1, 1ull << 32, (1ull << 32) - 1},
                                                              {~0ull, 1},
                                                              {2, 3, 0},
                                                              {0, 1ull << 40, 1ull << 40}};

constexpr ClassId kAllClasses[] = {ClassId::Double, ClassId::Single,  ClassId::Int8,
                                   ClassId::Uint8,  ClassId::Int16,   ClassId::Uint16,
                                   ClassId::Int32,  ClassId::Uint32,  ClassId::Int64,
                                   ClassId::Uint64, ClassId::Logical, ClassId::Char};

// Changes one input at a time in an otherwise good call, so a refusal can be traced to that input
// or to the counts. On a 64-bit host this tries 56 base calls and 168 x 12 x 4 x 26 = 209664
// altered ones; accepted calls on hollow arrays are skipped by runCall.
TEST_P(HostileCalls, EveryCountClassFlagAndSizeAtEveryPosition) {
  Tally tally;
  for (int nrhs = 0; nrhs <= 6; ++nrhs) {
    for (int nlhs = 0; nlhs <= 7; ++nlhs) {
      const CallShape base = goodCall(*module_, nrhs, nlhs, {2, 3});
      // The unaltered call goes first, so a module that fails even this one is reported with the
      // simplest call.
      if (!check(base, &tally)) return;
      for (int p = 0; p < nrhs; ++p) {
        for (ClassId classId : kAllClasses) {
          for (int flags = 0; flags < 4; ++flags) {
            for (const std::vector<std::uint64_t>& dims : kHostileDims) {
              // Sizes of 2^32 and more exist on 64-bit hosts only.
              if (!standin::holdsArray(dims)) continue;
              CallShape call = base;
              // A reference into the copy, so base stays good for the next round. When the altered
              // input is the first coordinate, it sets the size the others are held to, and a
              // mismatch is then reported against a later input.
              InputShape& input = call.inputs[p];
              input.classId = classId;
              // The two bits of flags give the four combinations of complex and sparse.
              input.complex = flags & 1;
              input.sparse = flags & 2;
              input.dims = dims;
              // Only a double array carries values. Those kept from base may now be too many or
              // too few for the new dims, which makeArray copes with.
              if (classId != ClassId::Double) input.values.clear();
              if (!check(call, &tally)) return;
            }
          }
        }
      }
    }
  }
  // Every message the module has is reached by some call of the sweep.
  for (const std::string& message : module_->messages) {
    // The levels value is 2 throughout this sweep, so messages about its range cannot come up
    // here; LevelsOfEveryKind covers them.
    if (module_->levelsInput && message.find("levels") != std::string::npos) continue;
    // Looking up a message that was never counted adds it with 0, so the expectation fails instead
    // of throwing.
    EXPECT_GT(tally.messages[message], 0) << "never raised: " << message;
  }
  std::printf("%s: %ld structured calls, %ld refused\n", module_->name, tally.calls, tally.refused);
}

// Runs 23 values with 6 output counts on 4 grids, 552 calls. The two empty grids matter because
// the levels must be judged the same way when there is nothing to compute.
TEST_F(CellnoiseHostileCalls, LevelsOfEveryKind) {
  const double levels[] = {1,
                           2,
                           3,
                           4,
                           5,
                           2.9,
                           5.99,
                           0.5,
                           0,
                           -0.0,
                           -3,
                           6,
                           kNaN,
                           kInf,
                           -kInf,
                           2147483648.0,
                           2147483647.0,
                           -2147483649.0,
                           0x1p-1074,
                           5.0000000001,
                           1e300,
                           -1e300,
                           4294967297.0};
  Tally tally;
  for (double value : levels) {
    for (int nlhs = 0; nlhs <= 5; ++nlhs) {
      for (const std::vector<std::uint64_t>& grid :
           std::vector<std::vector<std::uint64_t>>{{2, 3}, {0, 0}, {3, 0}, {2, 3, 2}}) {
        CallShape call = goodCall(*module_, module_->maxInputs, nlhs, grid);
        // Overwrites input 1, so this works only for a module whose first input is the levels.
        call.inputs[0].values = {value};
        if (!check(call, &tally)) return;
      }
    }
  }
  for (const char* message :
       {"The number of levels must be > 0", "The maximum number of levels is 5"}) {
    // expectedMessage builds this text from the table's maxLevels, so the 5 written here must
    // follow any change to the cellnoise row.
    EXPECT_GT(tally.messages[message], 0) << "never raised: " << message;
  }
}

// The values a kernel can be handed: NaN, infinities, denormals, huge and
// tiny magnitudes, lattice values and halves, in every coordinate.
TEST_P(HostileCalls, SpecialCoordinateValues) {
  const std::vector<double> special = {0.0,           -0.0,
                                       0.5,           -0.5,
                                       1.0,           -1e-300,
                                       0x1p-1074,     -0x1p-1074,
                                       0x1p-1022,     1.7e308,
                                       -1.7e308,      kInf,
                                       -kInf,         kNaN,
                                       -kNaN,         2147483648.0,
                                       -2147483649.0, 0x1p52,
                                       1e39,          -255.5,
                                       256.0,         3.4028235677973366e38,
                                       1e15,          0.1};
  Tally tally;
  // Starts at the first coordinate, so the runs go from one coordinate input up to all of them.
  for (int nrhs = module_->firstCoordinate; nrhs <= module_->maxInputs; ++nrhs) {
    for (std::size_t shift = 0; shift < 3; ++shift) {
      CallShape call = goodCall(*module_, nrhs, module_->maxOutputs, {special.size(), 1});
      for (int k = module_->firstCoordinate; k <= nrhs; ++k) {
        std::vector<double>& values = call.inputs[k - 1].values;
        for (std::size_t i = 0; i < values.size(); ++i) {
          // Each coordinate steps through the 24 values at its own stride, so one element mixes
          // different specials. With shift 1, element 5 of input 1 takes index 5 * 2 + 1 = 11,
          // infinity, and that of input 2 takes 5 * 3 + 1 = 16, which is -2147483649.
          values[i] = special[(i * (k + shift) + shift) % special.size()];
        }
      }
      if (!check(call, &tally)) return;
    }
  }
  // Shapes, classes and counts are all good here, and a coordinate's value is never a reason to
  // refuse.
  EXPECT_EQ(tally.refused, 0);
}

// A directory that cannot be opened gives an empty list, not an error, so the caller has to check
// for that. The order is whatever the directory yields.
std::vector<std::string> corpusFiles(const std::string& dir) {
  std::vector<std::string> files;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* entry = readdir(d)) {
      // Leaves out the entries for the directory itself and its parent, along with hidden files.
      if (entry->d_name[0] != '.') files.push_back(dir + "/" + entry->d_name);
    }
    closedir(d);
  }
  return files;
}

TEST_P(HostileCalls, FuzzSeedCorpus) {
  const std::vector<std::string> files =
      corpusFiles(std::string(NOISE_HOSTILE_CORPUS_DIR "/") + module_->name);
  // Without this, a missing or misplaced corpus would pass with nothing tested.
  ASSERT_FALSE(files.empty()) << "no seed corpus for " << module_->name;
  Tally tally;
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration. Stream buffer iterators skip no whitespace, so each byte arrives as
    // stored.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    SCOPED_TRACE(file);
    // Decodes with the same function as the fuzz target, so an input saved by the fuzzer replays
    // here as the same call.
    if (!check(hostile::decodeCall(*module_, bytes.data(), bytes.size()), &tally)) return;
  }
  EXPECT_GT(tally.calls, 0);
}

TEST_P(HostileCalls, DeterministicRandomCalls) {
  // A fixed seed gives each module the same byte strings on each run, so a failure repeats. One
  // draw sets a length and one more follows per byte, so changing either changes the calls after
  // it.
  noise_testing::SplitMix64 random(0x9E3779B97F4A7C15ull);
  Tally tally;
  for (int n = 0; n < 20000; ++n) {
    // Lengths run from 8 to 127 bytes. Short ones run out early and leave the later inputs to be
    // decoded from zeros.
    std::vector<std::uint8_t> bytes(8 + random.next() % 120);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random.next() >> 56);
    if (!check(hostile::decodeCall(*module_, bytes.data(), bytes.size()), &tally)) return;
  }
  // Both outcomes must occur, or the decoder has drifted so far to one side that half of the
  // contract goes untested.
  EXPECT_GT(tally.refused, 0);
  EXPECT_GT(tally.calls - tally.refused, 0);
  std::printf("%s: %ld random calls, %ld refused\n", module_->name, tally.calls, tally.refused);
}

// This list is kept by hand, unlike a suite that takes its rows from the module table, so a new
// module must be added here as well. Each name must be one that findModule knows.
INSTANTIATE_TEST_SUITE_P(Modules, HostileCalls,
                         testing::Values("cellnoise", "gradnoise", "simplex"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // The name becomes part of the test's name, where gtest accepts only
                           // letters, digits and underscores, and no duplicates.
                           return std::string(info.param);
                         });

}  // namespace
