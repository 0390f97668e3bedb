// What every module promises a caller, one row per module: its name, its
// fixed messages, how many inputs and outputs it takes, which input is the
// first coordinate array, and the layout and value rules of its outputs. The
// hostile-call driver, the fuzz targets and the hostile-call tests all read
// this table. All three modules are part of the project: a test that cannot
// load one fails.
#ifndef NOISE_TESTS_HOSTILE_MODULE_TABLE_H
#define NOISE_TESTS_HOSTILE_MODULE_TABLE_H

#include <string>
#include <vector>

namespace noise_testing {
namespace hostile {

enum class OutputLayout {
  Pages,  // every output rows x columns x levels (cellnoise)
  Plain,  // one output rows x columns (simplex, gradnoise)
};

// A rule every element of one output must satisfy; nullptr when there is
// none beyond being written.
using ValueRule = const char* (*)(double value);  // returns what is wrong, or nullptr

struct ModuleEntry {
  const char* name;
  int minInputs;
  int maxInputs;
  int maxOutputs;
  bool levelsInput;  // input 1 is a levels scalar (1 to kMaxLevels)
  int maxLevels;
  int firstCoordinate;  // 1-based position of the input that sets the sample grid
  OutputLayout layout;
  std::vector<ValueRule> outputRules;  // per output slot, missing entries: none
  std::vector<std::string> messages;   // every message the module may raise
};

const std::vector<ModuleEntry>& moduleTable();
const ModuleEntry* findModule(const std::string& name);

}  // namespace hostile
}  // namespace noise_testing

#endif
