/*
 * Pins the scalar 3D gradient noise down to single bits, starting with its parts: the cell index,
 * the fade curve and the linear interpolation. The later tests call gradientNoise3 as a whole,
 * first against stored bit patterns and then against properties that hold between calls, such as
 * the period of 256 and zeros at integer points. Much of it turns on one rule, that a negative
 * coordinate is truncated and then stepped down by one, so a negative integer lies at fraction 1.0
 * of the cell below it. Comparisons go through bitsOf wherever the last bit, the sign of a zero or
 * a NaN pattern matters. The tests share no mutable state and can run in any order.
 */
#include "gradient/gradient_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/support/bits.h"

namespace {

using noise::gradientNoise3;
using testing_bits::bitsOf;
using testing_bits::doubleFromBits;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// The index is the truncated value, less one when the input is below zero. So -2.5 truncates to -2
// and gives -3, while -1.0 truncates to -1 and gives -2, where a floor would give -1. NaN is not
// below zero, so it keeps the -2^31 of the failed truncation, whereas -inf steps down from there
// and wraps to the largest integer.
TEST(GradientCellIndex, Table) {
  struct Case {
    double c;
    std::int32_t cell;
  };
  const Case cases[] = {
      {0.0, 0},
      {-0.0, 0},  // -0 is not below zero
      {2.0, 2},
      {2.5, 2},
      {0.9999999999999999, 0},
      {-2.5, -3},
      {-1.0, -2},  // a negative integer takes the cell below its floor
      {-3.0, -4},
      {-1e-20, -1},
      {-0.9999999999999999, -1},
      {2147483647.5, 2147483647},
      {-2147483647.5, kMinInt},
      // Beyond 32 bits the truncation gives -2^31, and the step down for a
      // negative value wraps.
      {2147483648.0, kMinInt},
      {3e9, kMinInt},
      {kInf, kMinInt},
      {kNaN, kMinInt},
      {-2147483648.0, kMaxInt},
      {-2147483649.0, kMaxInt},
      {-3e9, kMaxInt},
      {-kInf, kMaxInt},
  };
  for (const Case& c : cases) EXPECT_EQ(noise::gradientCellIndex(c.c), c.cell) << c.c;
}

TEST(Fade, Table) {
  struct Case {
    double t;
    double expected;
  };
  // Dyadic arguments, for which every step is exact.
  const Case cases[] = {
      {0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}, {0.25, 0.103515625}, {0.75, 0.896484375},
  };
  for (const Case& c : cases) EXPECT_EQ(bitsOf(noise::fade(c.t)), bitsOf(c.expected)) << c.t;
  EXPECT_TRUE(std::isnan(noise::fade(kNaN)));
}

TEST(Lerp, Table) {
  struct Case {
    double t, a, b;
    double expected;
  };
  // Far below half the spacing of doubles just under 1, so it vanishes when 1 is subtracted from
  // it.
  const double tiny = std::ldexp(1.0, -60);
  const Case cases[] = {
      {0.0, 3.0, 5.0, 3.0},
      {0.5, 3.0, 5.0, 4.0},
      {1.0, 3.0, 5.0, 5.0},
      // (b - a) + a, not b: 2^-60 - 1 rounds to -1.
      {1.0, 1.0, tiny, 0.0},
      {0.0, 1.0, tiny, 1.0},
      {0.25, -1.0, 1.0, -0.5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bitsOf(noise::lerp(c.t, c.a, c.b)), bitsOf(c.expected))
        << c.t << ", " << c.a << ", " << c.b;
  }
}

struct Golden {
  double x, y, z;
  // Held as a bit pattern, so that a result off by one in the last place fails.
  std::uint64_t bits;
};

TEST(GradientNoise3, GoldenValues) {
  // Regrouping the arithmetic, or fusing a multiply with an add, can change the last bits and so
  // fail here. In the periodic rows, -255.5 truncates to -255 and steps down to cell -256, which
  // is 0 modulo 256, with fraction 0.5, just like 0.5 itself.
  const Golden cases[] = {
      {0.5, 0.5, 0.5, 0xBFD0000000000000ull},     // -0.25
      {-0.5, -0.5, -0.5, 0xBFEC000000000000ull},  // -0.875
      {1.5, 0.0, 0.0, 0x3FE0000000000000ull},     // 0.5
      {-1.5, 0.0, 0.0, 0x3FD0000000000000ull},    // 0.25
      {0.25, 0.5, 0.75, 0xBFD1430400000000ull},   // -0.2697153091430664
      {3.14, 42.0, 7.0, 0x3FC18697DC92CF35ull},   // 0.13691995878400012
      // Cell (-3, 0, -1) with fraction 1.0 along x: -0.02679605804797965.
      {-2.0, 0.3540479322349297, -0.8523042262777383, 0xBF9B706D03E941D5ull},
      // Repeats every 256 cells.
      {256.5, 0.5, 0.5, 0xBFD0000000000000ull},
      {-255.5, 0.5, 0.5, 0xBFD0000000000000ull},
      // The edges of the domain are still evaluated exactly.
      {2147483647.5, 0.5, 0.5, 0xBFD0000000000000ull},
      {-2147483647.5, 0.5, 0.5, 0xBFD0000000000000ull},
  };
  for (const Golden& c : cases) {
    EXPECT_EQ(bitsOf(gradientNoise3(c.x, c.y, c.z)), c.bits)
        << "(" << c.x << ", " << c.y << ", " << c.z << ")";
  }
}

// At an integer point the corner that carries full weight has offset zero, so its dot product is
// zero. For -1 that corner is the upper one of cell -2, reached with fraction 1.0. The comparison
// is by value, so a result of -0 passes too.
TEST(GradientNoise3, ZeroAtLatticePoints) {
  const double points[][3] = {
      {0, 0, 0}, {1, 2, 3}, {-1, -2, -3}, {255, 256, -256}, {-7, 0, 12}, {1000, -1000, 5},
  };
  for (const auto& p : points) {
    EXPECT_EQ(gradientNoise3(p[0], p[1], p[2]), 0.0)
        << "(" << p[0] << ", " << p[1] << ", " << p[2] << ")";
  }
}

TEST(GradientNoise3, LatticeRepeatsEvery256CellsOnEachAxis) {
  // Quarter fractions stay exact under a shift by 256. The points include
  // cells 139 and 255, where the hash chain reads the last table entries.
  const double points[][3] = {
      {0.5, 0.5, 0.5},     {0.25, 0.5, 0.75},    {139.25, 255.5, 255.75},
      {-0.75, -0.25, 0.5}, {255.5, 139.25, 0.0}, {17.75, -100.5, 63.25},
  };
  // Some shifts cross zero and so take the step down: 255.5 - 256 is -0.5, which gives cell -1, or
  // 255 modulo 256, again with fraction 0.5. The 0.0 in the fifth point becomes -256.0 and is then
  // reached from the cell below with fraction 1.0. The bits still agree because the interpolation
  // is exact for these fractions.
  for (const auto& p : points) {
    const std::uint64_t expected = bitsOf(gradientNoise3(p[0], p[1], p[2]));
    for (int axis = 0; axis < 3; ++axis) {
      for (double shift : {256.0, -256.0, 512.0}) {
        // A fresh copy for each shift, so that shifts do not add up.
        double q[3] = {p[0], p[1], p[2]};
        q[axis] += shift;
        EXPECT_EQ(bitsOf(gradientNoise3(q[0], q[1], q[2])), expected)
            << "(" << p[0] << ", " << p[1] << ", " << p[2] << ") shifted " << shift << " on axis "
            << axis;
      }
    }
  }
}

// Since -0.0 is not below zero, it must stay in cell 0 rather than step down to -1. Comparing bits
// also shows that the sign of the zero leaves no trace in the result.
TEST(GradientNoise3, NegativeZeroBehavesAsPositiveZero) {
  EXPECT_EQ(bitsOf(gradientNoise3(-0.0, 0.3, 0.7)), bitsOf(gradientNoise3(0.0, 0.3, 0.7)));
  EXPECT_EQ(bitsOf(gradientNoise3(0.3, -0.0, 0.7)), bitsOf(gradientNoise3(0.3, 0.0, 0.7)));
  EXPECT_EQ(bitsOf(gradientNoise3(0.3, 0.7, -0.0)), bitsOf(gradientNoise3(0.3, 0.7, 0.0)));
}

// This ties the whole kernel to the step-down rule. A plain floor would put -256.0 in cell -256
// with fraction 0, and the last bits could then differ, because (b - a) + a need not round to b.
TEST(GradientNoise3, TinyNegativeCoordinateLiesInCellBelowWithFractionOne) {
  // -1e-20 gives cell -1 with fraction 1.0; -256.0 gives cell -257 (the
  // same cell modulo 256) with fraction 1.0, so the two agree to the bit.
  const double others[][2] = {{0.3, 0.7}, {0.5, 0.5}, {-4.25, 9.125}};
  for (const auto& o : others) {
    EXPECT_EQ(bitsOf(gradientNoise3(-1e-20, o[0], o[1])),
              bitsOf(gradientNoise3(-256.0, o[0], o[1])));
    EXPECT_EQ(bitsOf(gradientNoise3(o[0], -1e-20, o[1])),
              bitsOf(gradientNoise3(o[0], -256.0, o[1])));
    EXPECT_EQ(bitsOf(gradientNoise3(o[0], o[1], -1e-20)),
              bitsOf(gradientNoise3(o[0], o[1], -256.0)));
  }
}

TEST(GradientNoise3, NaNAndOutOfDomainCoordinatesGiveNaN) {
  // The domain excludes both -2^31 and 2^31: the former fits in 32 bits, but its cell, one lower,
  // does not. 4294967296.5 is 2^32 + 0.5, whose cell modulo 2^32 would be 0, so a conversion that
  // wrapped would yield an ordinary cell instead of NaN.
  const double bad[] = {kNaN, kInf, -kInf, 2147483648.0, -2147483648.0, 2147483648.5,
                        3e9,  -3e9, 1e300, -1e300,       4294967296.5,  -2147483649.0};
  for (double c : bad) {
    EXPECT_TRUE(std::isnan(gradientNoise3(c, 0.5, 0.5))) << "x = " << c;
    EXPECT_TRUE(std::isnan(gradientNoise3(0.5, c, 0.5))) << "y = " << c;
    EXPECT_TRUE(std::isnan(gradientNoise3(0.5, 0.5, c))) << "z = " << c;
  }
  EXPECT_TRUE(std::isnan(gradientNoise3(kNaN, kInf, 0.0)));
  EXPECT_TRUE(std::isnan(gradientNoise3(kInf, -kInf, kNaN)));
}

// Common hardware passes on the sign and payload of a NaN operand, and which operand wins can
// depend on their order. One fixed pattern, the positive quiet NaN without payload, keeps results
// comparable by bits.
TEST(GradientNoise3, GivesEveryNaNResultOneBitPattern) {
  const double negativeNaN = testing_bits::doubleFromBits(0xFFF8000000000000ull);
  // The top mantissa bit is clear, so this is a signalling NaN with payload 0x123.
  const double payloadNaN = testing_bits::doubleFromBits(0x7FF0000000000123ull);
  const double cases[][3] = {
      {negativeNaN, 0.5, 0.5},        {0.25, payloadNaN, 0.5}, {negativeNaN, payloadNaN, 0.5},
      {payloadNaN, 0.5, negativeNaN}, {1e300, 0.5, 0.5},       {0.5, -kInf, negativeNaN}};
  for (const auto& c : cases) {
    EXPECT_EQ(bitsOf(gradientNoise3(c[0], c[1], c[2])), 0x7FF8000000000000ull)
        << c[0] << "," << c[1] << "," << c[2];
  }
}

}  // namespace
