/*
 * Checks the 512-entry permutation table and gradientDot, which uses the low four bits of a hash
 * to pick two of three offset components, sets their signs and adds them. The table tests
 * establish that the first 256 entries are a true permutation and that the rest repeat them. The
 * gradientDot tests run for float and for double and take kGradients as the reference for what
 * each hash selects. Later ones cover what plain values cannot show: rounding, non-finite
 * components and signed zeros. The last two tests check the sign flip on raw bit patterns, since a
 * value comparison cannot see a zero's sign or a NaN's payload.
 */
#include "gradient/permutation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/support/bits.h"

namespace {

using noise::kPermutation;
using testing_bits::bitsOf;
using testing_bits::doubleFromBits;
using testing_bits::floatFromBits;

// With 512 entries, an index made of an entry, an offset up to 255 and one more step needs no
// wrapping: 255 + 255 + 1 = 511.
static_assert(kPermutation.size() == 512);
static_assert(kPermutation[0] == 151 && kPermutation[511] == 180,
              "the table is usable at compile time");

// There are as many entries as possible values, so a duplicate shows up twice, as one count above
// 1 and another of 0.
TEST(Permutation, FirstHalfHoldsEachValueOnce) {
  std::array<int, 256> seen{};
  for (std::size_t n = 0; n < 256; ++n) ++seen[kPermutation[n]];
  for (int value = 0; value < 256; ++value) EXPECT_EQ(seen[value], 1) << "value " << value;
}

TEST(Permutation, SecondHalfRepeatsFirst) {
  for (std::size_t n = 0; n < 256; ++n) EXPECT_EQ(kPermutation[n + 256], kPermutation[n]) << n;
}

TEST(Permutation, KnownEntries) {
  struct Entry {
    std::size_t index;
    int value;
  };
  // Both ends of both halves, and the first entry of every row of sixteen,
  // so that a dropped or shifted row shows.
  const Entry entries[] = {
      {0, 151},  {255, 180}, {256, 151}, {511, 180}, {16, 140},  {32, 247},  {48, 57},   {64, 74},
      {80, 60},  {96, 65},   {112, 200}, {128, 52},  {144, 207}, {160, 119}, {176, 129}, {192, 218},
      {208, 81}, {224, 184}, {240, 222}, {140, 255}, {36, 0},    {15, 225},  {127, 64},  {383, 64},
  };
  for (const Entry& entry : entries) {
    EXPECT_EQ(kPermutation[entry.index], entry.value) << "index " << entry.index;
  }
}

// The gradient g of each hash, for which gradientDot equals g . (x, y, z).
struct GradientRow {
  int hash;
  // Each component is -1, 0 or 1, and exactly one of the three is 0.
  int gx, gy, gz;
};
// In rows 0 to 11, bit 0 of the hash negates the first selected component and bit 1 the second, so
// hash 6 (binary 0110) gives x - z. Rows 12 to 15 repeat the gradients of 0, 9, 1 and 11, which
// fills sixteen rows from twelve distinct gradients.
constexpr GradientRow kGradients[16] = {
    {0, 1, 1, 0},  {1, -1, 1, 0},  {2, 1, -1, 0},  {3, -1, -1, 0},  {4, 1, 0, 1},   {5, -1, 0, 1},
    {6, 1, 0, -1}, {7, -1, 0, -1}, {8, 0, 1, 1},   {9, 0, -1, 1},   {10, 0, 1, -1}, {11, 0, -1, -1},
    {12, 1, 1, 0}, {13, 0, -1, 1}, {14, -1, 1, 0}, {15, 0, -1, -1},
};

// Empty because the tests share no state; it exists only to carry the type parameter.
template <typename Real>
class GradientDot : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(GradientDot, Precisions);

TYPED_TEST(GradientDot, SelectsTheGradientOfEachHash) {
  using Real = TypeParam;
  // Powers of two far apart: every sum of two signed components is exact
  // and tells which components were taken with which signs.
  const Real x = 1, y = 8, z = 64;
  for (const GradientRow& row : kGradients) {
    // The sum is formed in int and is small enough to convert exactly to float. For hash 7 it is
    // -1 - 64 = -65, and no other gradient in the table gives that value.
    const Real expected = static_cast<Real>(row.gx * 1 + row.gy * 8 + row.gz * 64);
    EXPECT_EQ(noise::gradientDot<Real>(static_cast<std::uint8_t>(row.hash), x, y, z), expected)
        << "hash " << row.hash;
  }
}

// Callers may therefore pass a whole permutation entry without masking it first: 28 is 16 + 12 and
// must act as 12.
TYPED_TEST(GradientDot, OnlyTheLowFourBitsOfTheHashCount) {
  using Real = TypeParam;
  const Real x = Real(0.1), y = Real(-0.37), z = Real(2.9);
  EXPECT_EQ(bitsOf(noise::gradientDot<Real>(28, x, y, z)),
            bitsOf(noise::gradientDot<Real>(12, x, y, z)));
  for (int hash = 16; hash < 256; ++hash) {
    EXPECT_EQ(bitsOf(noise::gradientDot<Real>(static_cast<std::uint8_t>(hash), x, y, z)),
              bitsOf(noise::gradientDot<Real>(static_cast<std::uint8_t>(hash & 15), x, y, z)))
        << "hash " << hash;
  }
}

TYPED_TEST(GradientDot, RepeatedRowsGiveTheSameBits) {
  using Real = TypeParam;
  struct Pair {
    std::uint8_t repeat, original;
  };
  // Each pair names two rows of kGradients with equal components.
  const Pair pairs[] = {{12, 0}, {13, 9}, {14, 1}, {15, 11}};
  // Sums that round, so that only the order-independence of a rounded sum
  // keeps the pairs equal.
  const Real offsets[][3] = {
      {Real(0.1), Real(0.7), Real(-0.3)},
      {Real(1e-3), Real(1234.5678), Real(3.3e-5)},
      {Real(-0.999), Real(0.333), Real(0.6667)},
  };
  for (const Pair& pair : pairs) {
    for (const auto& o : offsets) {
      EXPECT_EQ(bitsOf(noise::gradientDot<Real>(pair.repeat, o[0], o[1], o[2])),
                bitsOf(noise::gradientDot<Real>(pair.original, o[0], o[1], o[2])))
          << "hash " << int(pair.repeat) << " vs " << int(pair.original);
    }
  }
}

// The component a hash does not select.
int unselectedAxis(int h) {
  if (h < 4 || h == 12 || h == 14) return 2;
  if (h < 8) return 1;
  return 0;
}

// A full dot product would fail here, since 0 times NaN or infinity is NaN. The component has to
// be left out, not multiplied by zero.
TYPED_TEST(GradientDot, UnselectedNonFiniteComponentNeverEntersTheSum) {
  using Real = TypeParam;
  const Real specials[] = {std::numeric_limits<Real>::quiet_NaN(),
                           std::numeric_limits<Real>::infinity(),
                           -std::numeric_limits<Real>::infinity()};
  for (int h = 0; h < 16; ++h) {
    // The reference has a zero in the unselected place. For hash 5 that is y, and the sum is -1 +
    // 4 = 3 whatever y holds.
    Real finite[3] = {Real(1), Real(2), Real(4)};
    finite[unselectedAxis(h)] = Real(0);
    const Real expected =
        noise::gradientDot<Real>(static_cast<std::uint8_t>(h), finite[0], finite[1], finite[2]);
    for (Real special : specials) {
      Real offsets[3] = {Real(1), Real(2), Real(4)};
      offsets[unselectedAxis(h)] = special;
      EXPECT_EQ(bitsOf(noise::gradientDot<Real>(static_cast<std::uint8_t>(h), offsets[0],
                                                offsets[1], offsets[2])),
                bitsOf(expected))
          << "hash " << h << " with " << special;
    }
  }
  // The cases written out: hash 0 reads x + y.
  EXPECT_EQ(noise::gradientDot<Real>(0, 1, 2, std::numeric_limits<Real>::quiet_NaN()), Real(3));
  EXPECT_EQ(noise::gradientDot<Real>(0, 1, 2, std::numeric_limits<Real>::infinity()), Real(3));
}

// A rounded-to-nearest sum of two zeros is -0 only when both are -0, so the sign of the result
// reveals the sign of each term. A negation written as 0 - x would turn +0 into +0 and fail the
// first case. Passing NaN for z is harmless because hashes 0 to 3 read only x and y.
TYPED_TEST(GradientDot, SignedZeros) {
  using Real = TypeParam;
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  struct Case {
    std::uint8_t hash;
    Real x, y;
    bool negative;
  };
  const Case cases[] = {
      {3, Real(+0.0), Real(+0.0), true},   // -0 + -0
      {0, Real(+0.0), Real(-0.0), false},  // +0 + -0
      {1, Real(+0.0), Real(-0.0), true},   // -0 + -0
      {2, Real(-0.0), Real(+0.0), true},   // -0 + -0
      {0, Real(-0.0), Real(-0.0), true},   // -0 + -0
      {3, Real(-0.0), Real(-0.0), false},  // +0 + +0
  };
  for (const Case& c : cases) {
    const Real result = noise::gradientDot<Real>(c.hash, c.x, c.y, nan);
    // This accepts either zero, so the sign needs the separate check below.
    EXPECT_EQ(result, Real(0)) << "hash " << int(c.hash);
    EXPECT_EQ(std::signbit(result), c.negative) << "hash " << int(c.hash);
  }
}

// The flip must act on the bits alone. Arithmetic such as 0 - x would lose the sign of a zero and
// make a signalling NaN quiet.
TEST(FlipSign, FlipsOnlyTheSignBitOfDoubles) {
  const std::uint64_t patterns[] = {
      0x0000000000000000ull,  // +0
      0x3FF0000000000000ull,  // 1
      0x7FF0000000000000ull,  // +inf
      0x7FF8000000000123ull,  // quiet NaN with a payload
      0x7FF4000000000001ull,  // signalling NaN
      0xFFF8000000000000ull,  // negative NaN
      0x0000000000000001ull,  // smallest subnormal
  };
  for (std::uint64_t bits : patterns) {
    const double flipped = noise::detail::flipSign(doubleFromBits(bits));
    // For 1 the pattern 0x3FF0000000000000 must become 0xBFF0000000000000, which is -1; a negative
    // input loses its sign bit in the same way.
    EXPECT_EQ(bitsOf(flipped), bits ^ 0x8000000000000000ull) << std::hex << bits;
  }
}

TEST(FlipSign, FlipsOnlyTheSignBitOfFloats) {
  // The same seven kinds of value as for doubles, in the same order.
  const std::uint32_t patterns[] = {0x00000000u, 0x3F800000u, 0x7F800000u, 0x7FC00123u,
                                    0x7FA00001u, 0xFFC00000u, 0x00000001u};
  for (std::uint32_t bits : patterns) {
    const float flipped = noise::detail::flipSign(floatFromBits(bits));
    EXPECT_EQ(bitsOf(flipped), bits ^ 0x80000000u) << std::hex << bits;
  }
}

}  // namespace
