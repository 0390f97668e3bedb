// A double to a signed 32-bit integer, truncated toward zero. NaN, both
// infinities and every value whose truncation does not fit give -2^31. A
// plain cast of such a value is undefined behaviour, so the range is tested
// first (both bounds are exact doubles, and NaN fails both comparisons).
//
// Knows no host: the gateways take levels through it, and the kernels whose
// cell rule starts with the same truncation use it too.
#ifndef NOISE_HOST_TRUNCATION_H
#define NOISE_HOST_TRUNCATION_H

#include <cstdint>
#include <limits>

namespace noise {

inline std::int32_t truncateToInt32(double value) {
  if (value > -2147483649.0 && value < 2147483648.0) return static_cast<std::int32_t>(value);
  return std::numeric_limits<std::int32_t>::min();
}

}  // namespace noise

#endif
