// The one NaN of every NaN result, written from its bit pattern: the quiet
// NaN of IEEE 754-2008, the same bits on every machine. quiet_NaN() is not
// used: legacy-NaN MIPS (Debian's mips64el among them) gives
// 0x7FF7FFFFFFFFFFFF and 0x7FBFFFFF there, on which these patterns are
// signalling NaNs instead. With the floating-point traps off, as every host
// runs, arithmetic on them gives that machine's own quiet NaN, and isnan
// holds as for any NaN.
#ifndef NOISE_SIMD_RESULT_NAN_H
#define NOISE_SIMD_RESULT_NAN_H

#include <cstdint>
#include <cstring>

namespace noise {

inline constexpr std::uint64_t kResultNaNBits = 0x7FF8000000000000u;
inline constexpr std::uint32_t kResultNaNBitsFloat = 0x7FC00000u;

inline double resultNaN() {
  double value;
  std::memcpy(&value, &kResultNaNBits, sizeof value);
  return value;
}

inline float resultNaNFloat() {
  float value;
  std::memcpy(&value, &kResultNaNBitsFloat, sizeof value);
  return value;
}

// A float result widened to double; a NaN by its pattern, since a machine
// with the legacy encoding would quiet 0x7FC00000 into its own NaN.
inline double widenResult(float value) {
  return value == value ? static_cast<double>(value) : resultNaN();
}

}  // namespace noise

#endif
