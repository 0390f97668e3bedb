// Opening a shared library by file name and finding a symbol in it, the one
// place of the stand-in host that differs between operating systems:
// dlopen on POSIX systems (shared_library_posix.cpp), LoadLibrary on Windows
// (shared_library_windows.cpp).
#ifndef NOISE_TESTS_STANDIN_SHARED_LIBRARY_H
#define NOISE_TESTS_STANDIN_SHARED_LIBRARY_H

#include <string>

namespace standin {

// Throws std::runtime_error, saying why, when the library cannot be loaded.
void* openSharedLibrary(const std::string& path);
// nullptr when the library does not export `name`.
void* findSymbol(void* library, const char* name);
void closeSharedLibrary(void* library);

}  // namespace standin

#endif
