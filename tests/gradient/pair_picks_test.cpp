// The flag bytes of gradnoise's pair picks against gradientDot: each entry
// decoded as the vector kernel reads it gives, for both corners of the pair,
// the bits that gradientDot gives for that corner's hash.
#include "gradient/gradient_pair_picks.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "gradient/permutation.h"
#include "tests/support/bits.h"

namespace {

using noise::kGradientPairPicks;
using noise::kPermutation;
using noise::PickBytes;
using testing_bits::bitsOf;

// The flag in byte `at` of a pair's lane, as a blend or a sign reads it.
bool flag(std::uint64_t picks, int at) { return ((picks >> (8 * at)) & 0x80u) != 0; }

// a + b as the vector kernel forms it from the corner's flags at `at`.
double pickedDot(std::uint64_t picks, const PickBytes& at, double x, double y, double z) {
  double a = flag(picks, at.aIsY) ? y : x;
  double b = flag(picks, at.bIsZ) ? z : y;
  if (flag(picks, at.negateA)) a = -a;
  if (flag(picks, at.negateB)) b = -b;
  return a + b;
}

TEST(PairPicks, EveryByteIsAWholeFlagOrZero) {
  // A byte shuffle then gives an exact sign mask: only the sign bit set.
  for (int n = 0; n < 512; ++n) {
    for (int byte = 0; byte < 8; ++byte) {
      const unsigned value = (kGradientPairPicks.entries[n] >> (8 * byte)) & 0xFFu;
      EXPECT_TRUE(value == 0 || value == 0x80) << "entry " << n << ", byte " << byte;
    }
  }
}

TEST(PairPicks, EachCornerGivesGradientDotOfItsHash) {
  struct Offsets {
    double x, y, z;
  };
  // Every sum of two of these, with either sign, differs from every other,
  // so a wrong pick shows; the zeros check which sign a zero sum takes.
  const Offsets cases[] = {{1.0, 10.0, 100.0}, {0.0, -0.0, 0.0}, {-0.0, 0.0, -0.0}};
  for (int n = 0; n < 512; ++n) {
    const std::uint64_t picks = kGradientPairPicks.entries[n];
    for (const Offsets& c : cases) {
      EXPECT_EQ(bitsOf(pickedDot(picks, noise::kLowCornerBytes, c.x, c.y, c.z)),
                bitsOf(noise::gradientDot(kPermutation[n], c.x, c.y, c.z)))
          << "entry " << n << ", corner at z";
      EXPECT_EQ(bitsOf(pickedDot(picks, noise::kHighCornerBytes, c.x, c.y, c.z)),
                bitsOf(noise::gradientDot(kPermutation[(n + 1) & 511], c.x, c.y, c.z)))
          << "entry " << n << ", corner at z + 1";
    }
  }
}

}  // namespace
