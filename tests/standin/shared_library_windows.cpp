/*
 * Wraps the Win32 loader calls, handing the HMODULE out as a void* and turning a failed load into
 * an exception.
 */
#include "tests/standin/shared_library.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace standin {

void* openSharedLibrary(const std::string& path) {
  // LoadLibrary wants backslashes; build systems write paths with slashes.
  std::string windowsPath = path;
  // Only the copy changes, a/b.dll to a\b.dll; the error message shows the path as given.
  std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
  HMODULE library = LoadLibraryA(windowsPath.c_str());
  if (library == nullptr) {
    throw std::runtime_error("cannot load " + path + ": Windows error " +
                             std::to_string(GetLastError()));
  }
  return reinterpret_cast<void*>(library);
}

void* findSymbol(void* library, const char* name) {
  // GetProcAddress returns a function pointer, so static_cast cannot make it a void*.
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeSharedLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace standin
