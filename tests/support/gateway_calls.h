// Calling a module's gateway as the host does, for the gateway tests: the
// module loaded once per test program by file name from its MATLAB form,
// the inputs made in the stand-in host, and what the call did read back.
#ifndef NOISE_TESTS_SUPPORT_GATEWAY_CALLS_H
#define NOISE_TESTS_SUPPORT_GATEWAY_CALLS_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/standin/module_loader.h"
#include "tests/standin/standin.h"
#include "tests/support/bits.h"
#include "tests/support/module_path.h"

namespace gateway_calls {

using standin::ArrayPtr;
using standin::CallOutcome;
using standin::ClassId;

// The module of that name, loaded on first use; one that is not built
// throws, failing the test.
inline const standin::Module& loadedModule(const std::string& name) {
  static std::map<std::string, std::unique_ptr<standin::Module>> loaded;
  std::unique_ptr<standin::Module>& slot = loaded[name];
  if (!slot) slot = std::make_unique<standin::Module>(testing_modules::modulePath(name));
  return *slot;
}

inline CallOutcome call(const std::string& module, int nlhs, const std::vector<ArrayPtr>& inputs) {
  std::vector<const mxArray*> raw;
  for (const ArrayPtr& input : inputs) raw.push_back(input.get());
  return loadedModule(module).call(nlhs, raw);
}

// Inputs: a double scalar; a rows x columns double array of one value; a
// 1 x 1 array of a class; a complex double; a sparse double; an array that
// only reports its dimensions (for sizes no test could allocate).
inline ArrayPtr scalar(double value) { return standin::createScalar(value); }
inline ArrayPtr filled(std::uint64_t rows, std::uint64_t columns, double value = 0.0) {
  return standin::createDouble(rows, columns, std::vector<double>(rows * columns, value));
}
inline ArrayPtr ofClass(ClassId classId) { return standin::createArray(classId, {1, 1}); }
inline ArrayPtr complexScalar() { return standin::createArray(ClassId::Double, {1, 1}, true); }
inline ArrayPtr sparseDouble(std::uint64_t rows = 1, std::uint64_t columns = 1) {
  return standin::createArray(ClassId::Double, {rows, columns}, false, true);
}
inline ArrayPtr hollow(std::vector<std::uint64_t> dims, ClassId classId = ClassId::Double) {
  return standin::createHollow(classId, dims);
}

template <typename... Arrays>
std::vector<ArrayPtr> inputs(Arrays... arrays) {
  std::vector<ArrayPtr> list;
  (list.push_back(std::move(arrays)), ...);
  return list;
}

// The inputs that a table row names by their makers, made now.
inline std::vector<ArrayPtr> made(const std::vector<std::function<ArrayPtr()>>& makers) {
  std::vector<ArrayPtr> list;
  for (const auto& make : makers) list.push_back(make());
  return list;
}

inline std::vector<std::string> callNames(const CallOutcome& outcome) {
  std::vector<std::string> names;
  for (const standin::HostCall& made : outcome.calls) names.push_back(made.name);
  return names;
}

inline bool called(const CallOutcome& outcome, const std::string& name) {
  for (const standin::HostCall& made : outcome.calls) {
    if (made.name == name) return true;
  }
  return false;
}

// Whether the call made any output: asked the host for an array or a block,
// or left one in a slot or outside.
inline bool madeAnyOutput(const CallOutcome& outcome) {
  if (called(outcome, "mxCreateDoubleMatrix_700") || called(outcome, "mxMalloc")) return true;
  for (const ArrayPtr& slot : outcome.outputs) {
    if (slot) return true;
  }
  return outcome.strayArrays != 0;
}

// The position of the first element of `output` that the module left
// unwritten (the stand-in's poison pattern), or its element count.
inline std::uint64_t firstUnwritten(const mxArray* output) {
  const double* values = standin::realData(output);
  const std::uint64_t count = standin::elementCount(output);
  for (std::uint64_t i = 0; i < count; ++i) {
    if (testing_bits::bitsOf(values[i]) == standin::kPoisonBits) return i;
  }
  return count;
}

}  // namespace gateway_calls

#endif
