#include "tests/standin/module_loader.h"

#include <algorithm>

#include "tests/standin/shared_library.h"

namespace standin {

Module::Module(const std::string& path) {
  handle_ = openSharedLibrary(path);
  entry_ = reinterpret_cast<mexFunctionEntry>(findSymbol(handle_, "mexFunction"));
  apiVersion_ =
      reinterpret_cast<mexApiVersionEntry>(findSymbol(handle_, "mexfilerequiredapiversion"));
  if (entry_ == nullptr) {
    // The destructor does not run when a constructor throws, so the handle is closed here.
    closeSharedLibrary(handle_);
    throw std::runtime_error(path + " exports no mexFunction");
  }
}

Module::~Module() { closeSharedLibrary(handle_); }

void Module::apiVersion(unsigned int* builtByRelease, unsigned int* targetApiVersion) const {
  apiVersion_(builtByRelease, targetApiVersion);
}

CallOutcome Module::call(int nlhs, const std::vector<const mxArray*>& inputs) const {
  CallOutcome outcome;
  // One slot exists even for nlhs 0, because a module may still set its first output.
  std::vector<mxArray*> slots(std::max(nlhs, 1), nullptr);
  std::vector<const mxArray*> arguments(inputs);
  clearCallLog();
  try {
    entry_(nlhs, slots.data(), static_cast<int>(arguments.size()), arguments.data());
  } catch (const HostError& error) {
    outcome.refused = true;
    outcome.message = error.what();
  }
  outcome.calls = callLog();
  // The host owns what the module left in its slots; anything else it
  // created is destroyed, as a real host does after an error.
  for (mxArray* slot : slots) {
    // Must come before the stray loop, which would otherwise free an array that the outcome owns.
    // Empty slots are kept as null, so output positions match.
    if (slot != nullptr) forgetHostArray(slot);
    outcome.outputs.emplace_back(slot);
  }
  for (mxArray* created : hostCreatedArrays()) {
    ArrayDeleter()(created);
    ++outcome.strayArrays;
  }
  releaseLooseBlocks();
  return outcome;
}

}  // namespace standin
