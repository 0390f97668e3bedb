// Simplex noise in three dimensions, in single precision.
//
// simplexNoise3(x, y, z): the point is skewed into a cubic lattice, the cube
// holding it is split into six tetrahedra, and each corner of the
// tetrahedron holding the point adds (0.5 - r^2)^4 times the dot product of
// its hashed edge gradient with the offset from that corner (r being the
// offset's length; corners with r^2 > 0.5 add nothing). The sum is scaled by
// 76. Coordinates are in lattice units; the pattern repeats every 256 cells
// of the skewed lattice.
//
// The arithmetic is single precision, except that the skew and unskew
// products and the additions of the corner constants are made in double and
// rounded back to single at once. Every rounding is to nearest, ties to even,
// so results are the same bit for bit wherever multiply-adds are not fused.
//
// Non-finite and huge inputs: a NaN coordinate gives NaN. Otherwise an
// infinite coordinate gives +0, and so does a point whose skewed coordinates
// reach +-2^31 (its cell lies far from it, so no corner contributes).
//
// Pure and thread-safe: reads only its arguments and a constant table.
#ifndef NOISE_GRADIENT_SIMPLEX_KERNEL_H
#define NOISE_GRADIENT_SIMPLEX_KERNEL_H

#include <cstdint>

namespace noise {

// The skew and unskew constants are the doubles nearest to nine-digit
// decimals, not 1/3 and 1/6; results depend on these exact bits.
inline constexpr double kSkewFactor = 0x1.5555554f9b516p-2;     // 0.333333333
inline constexpr double kUnskewFactor = 0x1.55555560c95d4p-3;   // 0.166666667
inline constexpr double kCorner2Offset = 0x1.55555560c95d4p-2;  // 0.333333334
inline constexpr double kCorner3Offset = 0x1.000000089705fp-1;  // 0.500000001
inline constexpr float kRadiusSquared = 0x1p-1f;                // 0.5
inline constexpr float kSimplexScale = 0x1.3p+6f;               // 76

// The cell index of a skewed coordinate: v truncated toward zero when v lies
// above its truncation, otherwise one less (wrapping modulo 2^32). So a value
// with a fraction gives its floor and an integer the integer below it (0 and
// -0 give -1). NaN, infinities and values whose truncation does not fit 32
// bits truncate to -2147483648 first: 2^31 and +inf give -2147483648, -2^31,
// -inf and NaN give 2147483647.
std::int32_t simplexCellIndex(float v);

float simplexNoise3(float x, float y, float z);

}  // namespace noise

#endif
