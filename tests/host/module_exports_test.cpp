// Each .mexa64 module has the real host's binary interface: it exports
// exactly its entry points and takes its host calls from libmx and libmex.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// Returns whatever the command writes to its standard output. The exit status is dropped and a
// pipe that cannot be opened gives an empty string, so a failed command shows up later as a set
// that lacks the expected names.
std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t read;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  pclose(pipe);
  return output;
}

// Names of the defined dynamic symbols of a shared library.
std::set<std::string> definedDynamicSymbols(const std::string& path) {
  std::istringstream lines(run("nm -D --defined-only '" + path + "' 2>&1"));
  std::set<std::string> names;
  std::string line;
  while (std::getline(lines, line)) {
    // The symbol name is the last field of an nm line, so the text after the last space is kept
    // and a line without a space is skipped.
    const std::size_t space = line.rfind(' ');
    if (space != std::string::npos) names.insert(line.substr(space + 1));
  }
  return names;
}

std::set<std::string> neededLibraries(const std::string& path) {
  std::istringstream lines(run("readelf -d '" + path + "' 2>&1"));
  std::set<std::string> names;
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t open = line.find("Shared library: [");
    if (open != std::string::npos) {
      // 17 is the length of the searched text, bracket included, so "Shared library: [libmx.so]"
      // yields "libmx.so".
      const std::size_t start = open + 17;
      names.insert(line.substr(start, line.find(']', start) - start));
    }
  }
  return names;
}

struct ModuleCase {
  const char* name;
  std::set<std::string> exports;
};

TEST(ModuleExports, AreExactlyTheEntryPoints) {
  const ModuleCase cases[] = {
      {"cellnoise", {"mexFunction", "mexfilerequiredapiversion"}},
      {"gradnoise", {"mexFunction"}},
      {"simplex", {"mexFunction"}},
  };
  for (const ModuleCase& c : cases) {
    const std::string path = std::string(NOISE_MATLAB_MODULE_DIR "/") + c.name + ".mexa64";
    SCOPED_TRACE(path);
    // Comparing whole sets fails on an extra export as well as on a missing one.
    EXPECT_EQ(definedDynamicSymbols(path), c.exports);
    const std::set<std::string> needed = neededLibraries(path);
    // Other needed libraries are allowed; just these two must be present.
    EXPECT_EQ(needed.count("libmx.so"), 1u);
    EXPECT_EQ(needed.count("libmex.so"), 1u);
  }
}

}  // namespace
