#include "simd/exact_arithmetic.h"

#include "gradient/simplex_kernel.h"

#include "gradient/permutation.h"
#include "simd/int32.h"
#include "simd/result_nan.h"

namespace noise {
namespace {

// (base - lattice) in single, then plus a corner constant in double, rounded
// back to single.
float cornerOffset(float base, float lattice, double constant) {
  const float shifted = base - lattice;
  return static_cast<float>(static_cast<double>(shifted) + constant);
}

float contribution(std::uint8_t hash, float dx, float dy, float dz) {
  const float tc = ((kRadiusSquared - dx * dx) - dy * dy) - dz * dz;
  // A NaN tc is not skipped, so a NaN offset reaches the result.
  if (tc < 0.0f) return 0.0f;
  float q = tc * tc;
  q = q * q;
  return q * gradientDot(hash, dx, dy, dz);
}

}  // namespace

std::int32_t simplexCellIndex(float v) {
  // Widening to double is exact, so this truncates the float itself.
  const std::int32_t c = truncateToInt32(static_cast<double>(v));
  if (v > static_cast<float>(c)) return c;
  return toSigned(static_cast<std::uint32_t>(c) - 1u);
}

float simplexNoise3(float x, float y, float z) {
  const float sum = (x + y) + z;
  const float s = static_cast<float>(static_cast<double>(sum) * kSkewFactor);
  const std::int32_t i = simplexCellIndex(x + s);
  const std::int32_t j = simplexCellIndex(y + s);
  const std::int32_t k = simplexCellIndex(z + s);

  const std::int32_t cellSum =
      toSigned(static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(j) +
               static_cast<std::uint32_t>(k));
  const float t =
      static_cast<float>(static_cast<double>(static_cast<float>(cellSum)) * kUnskewFactor);
  const float originX = static_cast<float>(i) - t;
  const float originY = static_cast<float>(j) - t;
  const float originZ = static_cast<float>(k) - t;
  const float x0 = x - originX;
  const float y0 = y - originY;
  const float z0 = z - originZ;

  // The tetrahedron holding the point follows from the order of its offsets;
  // ties and NaN resolve by these exact comparisons.
  // One row per tetrahedron, so that the branches read as a table.
  // clang-format off
  int i1, j1, k1, i2, j2, k2;
  if (x0 >= y0) {
    if (y0 >= z0) {
      i1 = 1; j1 = 0; k1 = 0; i2 = 1; j2 = 1; k2 = 0;
    } else if (x0 >= z0) {
      i1 = 1; j1 = 0; k1 = 0; i2 = 1; j2 = 0; k2 = 1;
    } else {
      i1 = 0; j1 = 0; k1 = 1; i2 = 1; j2 = 0; k2 = 1;
    }
  } else {
    if (z0 > y0) {
      i1 = 0; j1 = 0; k1 = 1; i2 = 0; j2 = 1; k2 = 1;
    } else if (z0 > x0) {
      i1 = 0; j1 = 1; k1 = 0; i2 = 0; j2 = 1; k2 = 1;
    } else {
      i1 = 0; j1 = 1; k1 = 0; i2 = 1; j2 = 1; k2 = 0;
    }
  }
  // clang-format on

  const float x1 = cornerOffset(x0, static_cast<float>(i1), kUnskewFactor);
  const float y1 = cornerOffset(y0, static_cast<float>(j1), kUnskewFactor);
  const float z1 = cornerOffset(z0, static_cast<float>(k1), kUnskewFactor);
  const float x2 = cornerOffset(x0, static_cast<float>(i2), kCorner2Offset);
  const float y2 = cornerOffset(y0, static_cast<float>(j2), kCorner2Offset);
  const float z2 = cornerOffset(z0, static_cast<float>(k2), kCorner2Offset);
  const float x3 = cornerOffset(x0, 1.0f, kCorner3Offset);
  const float y3 = cornerOffset(y0, 1.0f, kCorner3Offset);
  const float z3 = cornerOffset(z0, 1.0f, kCorner3Offset);

  // Nested lookups, z innermost; every index stays within 0..511.
  const auto& p = kPermutation;
  const unsigned ii = static_cast<std::uint32_t>(i) & 255u;
  const unsigned jj = static_cast<std::uint32_t>(j) & 255u;
  const unsigned kk = static_cast<std::uint32_t>(k) & 255u;
  const std::uint8_t hash0 = p[ii + p[jj + p[kk]]];
  const std::uint8_t hash1 = p[ii + i1 + p[jj + j1 + p[kk + k1]]];
  const std::uint8_t hash2 = p[ii + i2 + p[jj + j2 + p[kk + k2]]];
  const std::uint8_t hash3 = p[ii + 1 + p[jj + 1 + p[kk + 1]]];

  const float n0 = contribution(hash0, x0, y0, z0);
  const float n1 = contribution(hash1, x1, y1, z1);
  const float n2 = contribution(hash2, x2, y2, z2);
  const float n3 = contribution(hash3, x3, y3, z3);
  const float result = (((n0 + n1) + n2) + n3) * kSimplexScale;
  // Which operand's NaN an operation passes on is not fixed, so every NaN
  // result is given one bit pattern: the same bits from every build.
  return result == result ? result : resultNaNFloat();
}

}  // namespace noise
