#include "simd/exact_arithmetic.h"

#include "gradient/gradient_kernel.h"

#include <cmath>
#include <limits>

#include "gradient/permutation.h"
#include "simd/int32.h"
#include "simd/result_nan.h"

namespace noise {
namespace {

// Infinite, or at or beyond +-2^31, where the cell index does not fit 32
// bits. False for NaN, which the arithmetic carries through to a NaN result.
bool outsideDomain(double c) { return std::fabs(c) >= 2147483648.0; }

}  // namespace

std::int32_t gradientCellIndex(double c) {
  const std::int32_t truncated = truncateToInt32(c);
  if (c < 0.0) return toSigned(static_cast<std::uint32_t>(truncated) - 1u);
  return truncated;
}

double fade(double t) {
  double a = t * 6.0;
  a = a - 15.0;
  a = a * t;
  a = a + 10.0;
  double b = t * t;
  b = b * t;
  return a * b;
}

double lerp(double t, double a, double b) {
  const double d = b - a;
  const double p = d * t;
  return p + a;
}

double gradientNoise3(double x, double y, double z) {
  // Outside the domain the fraction would lie far outside 0..1 and the
  // result would be a huge number with no meaning.
  if (outsideDomain(x) || outsideDomain(y) || outsideDomain(z)) {
    return resultNaN();
  }

  const std::int32_t cellX = gradientCellIndex(x);
  const std::int32_t cellY = gradientCellIndex(y);
  const std::int32_t cellZ = gradientCellIndex(z);

  const double fx = x - static_cast<double>(cellX);
  const double fy = y - static_cast<double>(cellY);
  const double fz = z - static_cast<double>(cellZ);

  // Only the low eight bits of a cell index reach the table.
  const unsigned xi = static_cast<std::uint32_t>(cellX) & 255u;
  const unsigned yi = static_cast<std::uint32_t>(cellY) & 255u;
  const unsigned zi = static_cast<std::uint32_t>(cellZ) & 255u;

  const double u = fade(fx);
  const double v = fade(fy);
  const double w = fade(fz);

  const auto& p = kPermutation;
  const unsigned a = p[xi] + yi;
  const unsigned aa = p[a] + zi;
  const unsigned ab = p[a + 1] + zi;
  const unsigned b = p[xi + 1] + yi;
  const unsigned ba = p[b] + zi;
  const unsigned bb = p[b + 1] + zi;

  const double fx1 = fx - 1.0;
  const double fy1 = fy - 1.0;
  const double fz1 = fz - 1.0;

  const double g000 = gradientDot(p[aa], fx, fy, fz);
  const double g100 = gradientDot(p[ba], fx1, fy, fz);
  const double g010 = gradientDot(p[ab], fx, fy1, fz);
  const double g110 = gradientDot(p[bb], fx1, fy1, fz);
  const double g001 = gradientDot(p[aa + 1], fx, fy, fz1);
  const double g101 = gradientDot(p[ba + 1], fx1, fy, fz1);
  const double g011 = gradientDot(p[ab + 1], fx, fy1, fz1);
  const double g111 = gradientDot(p[bb + 1], fx1, fy1, fz1);

  const double x00 = lerp(u, g000, g100);
  const double x10 = lerp(u, g010, g110);
  const double x01 = lerp(u, g001, g101);
  const double x11 = lerp(u, g011, g111);
  const double y0 = lerp(v, x00, x10);
  const double y1 = lerp(v, x01, x11);
  const double result = lerp(w, y0, y1);
  // Which operand's NaN an operation passes on is not fixed (compilers may
  // swap the operands of a commutative one), so every NaN result is given
  // one bit pattern: the same bits from every build.
  return result == result ? result : resultNaN();
}

}  // namespace noise
