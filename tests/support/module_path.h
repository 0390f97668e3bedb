// The file of a module's MATLAB form that the tests open: in the build's
// folder, or in the folder that NOISE_MATLAB_MODULE_DIR names in the
// environment (the modules of a release, unpacked elsewhere).
#ifndef NOISE_TESTS_SUPPORT_MODULE_PATH_H
#define NOISE_TESTS_SUPPORT_MODULE_PATH_H

#include <cstdlib>
#include <string>

namespace testing_modules {

inline std::string modulePath(const std::string& name) {
  const char* folder = std::getenv("NOISE_MATLAB_MODULE_DIR");
  if (folder == nullptr || *folder == '\0') folder = NOISE_MATLAB_MODULE_DIR;
  return std::string(folder) + "/" + name + NOISE_MATLAB_MODULE_SUFFIX;
}

}  // namespace testing_modules

#endif  // NOISE_TESTS_SUPPORT_MODULE_PATH_H
