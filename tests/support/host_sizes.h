// Test cases whose arrays only a 64-bit host holds. A 32-bit host counts
// rows, columns and elements in a 32-bit size_t, so it holds no array of 2^32
// elements or more, and the stand-in refuses to make one there; such a case
// is skipped on that host, and its trace says so.
#ifndef NOISE_TESTS_SUPPORT_HOST_SIZES_H
#define NOISE_TESTS_SUPPORT_HOST_SIZES_H

#include <cstddef>
#include <cstdio>

#include "tests/standin/standin.h"

namespace testing_host {

inline constexpr bool kHostSizeIs32Bits = sizeof(std::size_t) < 8;

// Makes a case's arrays into *made, or returns false when one of them is
// beyond this host.
template <typename Made, typename Make>
bool makeOnThisHost(const char* what, Make&& make, Made* made) {
  try {
    *made = make();
    return true;
  } catch (const standin::BeyondHost&) {
    std::printf("skipped \"%s\": its sizes exist on 64-bit hosts only\n", what);
    return false;
  }
}

}  // namespace testing_host

#endif
