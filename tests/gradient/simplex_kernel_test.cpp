#include "gradient/simplex_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/support/bits.h"

namespace {

using noise::simplexNoise3;
using testing_bits::bitsOf;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// The constants are written as hex floats; each must be the value nearest
// its decimal, so a slip in a hex digit shows here.
TEST(SimplexConstants, AreTheValuesNearestTheirDecimals) {
  EXPECT_EQ(noise::kSkewFactor, 0.333333333);
  EXPECT_EQ(noise::kUnskewFactor, 0.166666667);
  EXPECT_EQ(noise::kCorner2Offset, 0.333333334);
  EXPECT_EQ(noise::kCorner3Offset, 0.500000001);
  EXPECT_EQ(noise::kRadiusSquared, 0.5f);
  EXPECT_EQ(noise::kSimplexScale, 76.0f);
  EXPECT_EQ(noise::kCorner2Offset, 2 * noise::kUnskewFactor);
  EXPECT_EQ(noise::kCorner3Offset, 3 * noise::kUnskewFactor);
  EXPECT_LT(noise::kSkewFactor, 1.0 / 3.0);
  EXPECT_GT(noise::kCorner3Offset, 0.5);
}

TEST(SimplexCellIndex, Table) {
  struct Case {
    float v;
    std::int32_t cell;
  };
  const Case cases[] = {
      {0.0f, -1},
      {-0.0f, -1},
      {3.0f, 2},  // an integer gives the integer below it
      {-3.0f, -4},
      {-1.0f, -2},
      {2.5f, 2},
      {-2.5f, -3},
      {1e-30f, 0},
      {-1e-30f, -1},
      {0.99999994f, 0},
      {-0.99999994f, -1},
      {8388608.0f, 8388607},  // 2^23: every float from here on is an integer
      {8388609.0f, 8388608},
      {2147483520.0f, 2147483519},  // the largest float below 2^31
      {-2147483520.0f, -2147483521},
      {2147483648.0f, kMinInt},  // 2^31 does not fit
      {1e38f, kMinInt},
      {kInf, kMinInt},
      {-2147483648.0f, kMaxInt},  // fits, then the step down wraps
      {-2147483904.0f, kMaxInt},  // the float below -2^31
      {-1e38f, kMaxInt},
      {-kInf, kMaxInt},
      {kNaN, kMaxInt},
  };
  for (const Case& c : cases) EXPECT_EQ(noise::simplexCellIndex(c.v), c.cell) << c.v;
}

struct Golden {
  float x, y, z;
  std::uint32_t bits;
};

TEST(SimplexNoise3, GoldenValues) {
  const Golden cases[] = {
      // Only corner 3 passes the radius test at the origin, with offsets of
      // 9.99999972e-10 rather than 0, because kCorner3Offset exceeds 0.5.
      {0.0f, 0.0f, 0.0f, 0x32233571u},       // 9.5e-9
      {-0.0f, -0.0f, -0.0f, 0x32233571u},    // 9.5e-9
      {0.5f, 0.5f, 0.5f, 0xB2233571u},       // -9.5e-9
      {1.0f, 2.0f, 3.0f, 0x32233571u},       // 9.5e-9
      {100.5f, 0.0f, 0.0f, 0xBE17FFB2u},     // -0.14843634
      {12.25f, -7.5f, 3.125f, 0x3F33C0C4u},  // 0.70216012
      {0.1f, 0.2f, 0.3f, 0x3F1D338Du},       // 0.61406785
      {-0.1f, -0.2f, -0.3f, 0xBF196ADAu},    // -0.59928668
  };
  for (const Golden& c : cases) {
    EXPECT_EQ(bitsOf(simplexNoise3(c.x, c.y, c.z)), c.bits)
        << "(" << c.x << ", " << c.y << ", " << c.z << ")";
  }
}

TEST(SimplexNoise3, GivesEveryNaNResultOneBitPattern) {
  const float negativeNaN = testing_bits::floatFromBits(0xFFC00000u);
  const float payloadNaN = testing_bits::floatFromBits(0x7F800123u);
  const float cases[][3] = {{negativeNaN, 0.5f, 0.5f},
                            {0.25f, payloadNaN, 0.5f},
                            {negativeNaN, payloadNaN, 0.5f},
                            {payloadNaN, 0.5f, negativeNaN},
                            {0.5f, -kInf, negativeNaN}};
  for (const auto& c : cases) {
    EXPECT_EQ(bitsOf(simplexNoise3(c[0], c[1], c[2])), 0x7FC00000u)
        << c[0] << "," << c[1] << "," << c[2];
  }
}

TEST(SimplexNoise3, NaNInAnyCoordinateGivesNaN) {
  const float points[][3] = {
      {kNaN, 0.0f, 0.0f},
      {0.0f, kNaN, 0.0f},
      {0.0f, 0.0f, kNaN},
      {kNaN, 0.3f, -7.25f},
      {12.5f, kNaN, 3.0f},
      {1.0f, 2.0f, kNaN},
      // NaN wins over an infinity in another coordinate.
      {kNaN, kInf, 0.0f},
      {-kInf, 0.0f, kNaN},
  };
  for (const auto& p : points) {
    EXPECT_TRUE(std::isnan(simplexNoise3(p[0], p[1], p[2])))
        << "(" << p[0] << ", " << p[1] << ", " << p[2] << ")";
  }
}

TEST(SimplexNoise3, InfiniteOrFarCoordinatesGivePositiveZero) {
  const float points[][3] = {
      {kInf, 0.0f, 0.0f},
      {-kInf, 0.0f, 0.0f},
      {0.0f, kInf, 0.0f},
      {0.0f, -kInf, 0.0f},
      {0.0f, 0.0f, kInf},
      {0.0f, 0.0f, -kInf},
      {kInf, -kInf, 0.0f},  // the skew itself is NaN
      {0.5f, kInf, -kInf},
      {kInf, kInf, kInf},
      {-kInf, -kInf, -kInf},
      {kInf, 0.3f, -12.5f},
      // The skewed coordinate lies at or beyond 2^31 in magnitude.
      {3e9f, 0.0f, 0.0f},
      {0.0f, 0.0f, 1e38f},
      {-3e9f, 0.0f, 0.0f},
      {0.0f, -1e38f, 0.0f},
      {2147483648.0f, 0.0f, 0.0f},
  };
  for (const auto& p : points) {
    EXPECT_EQ(bitsOf(simplexNoise3(p[0], p[1], p[2])), 0x00000000u)
        << "(" << p[0] << ", " << p[1] << ", " << p[2] << ")";
  }
}

}  // namespace
