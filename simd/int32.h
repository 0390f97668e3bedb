// The 32-bit integer rules that the kernels share: a double truncated to a
// signed 32-bit integer, and the signed reading of a 32-bit pattern (the
// wrapping sums of cell indices and cube coordinates). The gateways take
// their levels input through the same truncation. Knows no host and no
// instruction set.
#ifndef NOISE_SIMD_INT32_H
#define NOISE_SIMD_INT32_H

#include <cstdint>
#include <limits>

namespace noise {

// Toward zero. NaN, both infinities and every value whose truncation does
// not fit give -2^31. A plain cast of such a value is undefined behaviour,
// so the range is tested first (both bounds are exact doubles, and NaN fails
// both comparisons).
inline std::int32_t truncateToInt32(double value) {
  if (value > -2147483649.0 && value < 2147483648.0) return static_cast<std::int32_t>(value);
  return std::numeric_limits<std::int32_t>::min();
}

// The two's complement reading of a 32-bit pattern, without the
// implementation-defined narrowing conversion of a value above 2^31 - 1.
inline std::int32_t toSigned(std::uint32_t bits) {
  if (bits <= 0x7FFFFFFFu) return static_cast<std::int32_t>(bits);
  return static_cast<std::int32_t>(bits - 0x80000000u) + std::numeric_limits<std::int32_t>::min();
}

}  // namespace noise

#endif
