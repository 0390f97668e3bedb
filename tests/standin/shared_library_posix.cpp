/*
 * Wraps the dlfcn calls, turning a failed load into an exception.
 */
#include "tests/standin/shared_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace standin {

void* openSharedLibrary(const std::string& path) {
  // RTLD_NOW makes an unresolved function fail here, not at its first call.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw std::runtime_error(std::string("cannot load ") + dlerror());
  return library;
}

void* findSymbol(void* library, const char* name) { return dlsym(library, name); }

void closeSharedLibrary(void* library) { dlclose(library); }

}  // namespace standin
