// Floating results are compared by bit pattern, never with a tolerance.
#ifndef NOISE_TESTS_SUPPORT_BITS_H
#define NOISE_TESTS_SUPPORT_BITS_H

#include <cstdint>
#include <cstring>

namespace testing_bits {

// Converts between floating values and integers of equal width through memcpy, because a pointer
// cast would break the aliasing rules. Unlike ==, comparing patterns separates -0.0 from 0.0 and
// lets a NaN equal itself.
inline std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline double doubleFromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline float floatFromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace testing_bits

#endif
