// Loads a MEX module by its file name, as the host does, and calls it.
#ifndef NOISE_TESTS_STANDIN_MODULE_LOADER_H
#define NOISE_TESTS_STANDIN_MODULE_LOADER_H

#include <string>
#include <vector>

#include "tests/standin/standin.h"

namespace standin {

struct CallOutcome {
  bool refused = false;           // the module called mexErrMsgTxt
  std::string message;            // its message
  std::vector<ArrayPtr> outputs;  // the output slots after the call (null where unset)
  std::vector<HostCall> calls;    // every host call the module made, in order
  int strayArrays = 0;            // arrays created but left in no slot (destroyed)
};

class Module {
 public:
  explicit Module(const std::string& path);  // throws std::runtime_error
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  bool hasApiVersion() const { return apiVersion_ != nullptr; }
  void apiVersion(unsigned int* builtByRelease, unsigned int* targetApiVersion) const;

  // Calls mexFunction with `nlhs` outputs wanted and the given inputs. The
  // host always offers at least one output slot.
  CallOutcome call(int nlhs, const std::vector<const mxArray*>& inputs) const;

 private:
  void* handle_ = nullptr;
  mexFunctionEntry entry_ = nullptr;
  mexApiVersionEntry apiVersion_ = nullptr;
};

}  // namespace standin

#endif
