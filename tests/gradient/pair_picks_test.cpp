// The tables of gradnoise's vector kernel against the plain ones: the flag
// bytes of the pair picks and the bits of the hash pick words, each decoded
// as the vector kernel reads it, give the bits that gradientDot gives for
// the corner's hash; the permutation's copies hold its entries.
#include "gradient/gradient_pair_picks.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "gradient/permutation.h"
#include "gradient/permutation_arrays.h"
#include "tests/support/bits.h"

namespace {

using noise::kGradientPairPicks;
using noise::kHashPickWords;
using noise::kPermutation;
using noise::kWordBits;
using noise::PickBytes;
using testing_bits::bitsOf;

struct Offsets {
  double x, y, z;
};
// Every sum of two of these, with either sign, differs from every other,
// so a wrong pick shows; the zeros check which sign a zero sum takes.
constexpr Offsets kOffsets[] = {{1.0, 10.0, 100.0}, {0.0, -0.0, 0.0}, {-0.0, 0.0, -0.0}};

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
  for (int n = 0; n < 512; ++n) {
    const std::uint64_t picks = kGradientPairPicks.entries[n];
    for (const Offsets& c : kOffsets) {
      EXPECT_EQ(bitsOf(pickedDot(picks, noise::kLowCornerBytes, c.x, c.y, c.z)),
                bitsOf(noise::gradientDot(kPermutation[n], c.x, c.y, c.z)))
          << "entry " << n << ", corner at z";
      EXPECT_EQ(bitsOf(pickedDot(picks, noise::kHighCornerBytes, c.x, c.y, c.z)),
                bitsOf(noise::gradientDot(kPermutation[(n + 1) & 511], c.x, c.y, c.z)))
          << "entry " << n << ", corner at z + 1";
    }
  }
}

// a + b as the lanes form it from the bits of a hash pick word.
double wordPickedDot(unsigned word, double x, double y, double z) {
  const auto bit = [&](int at) { return ((word >> at) & 1u) != 0; };
  double a = bit(kWordBits.aIsY) ? y : x;
  double b = bit(kWordBits.bIsZ) ? z : y;
  if (bit(kWordBits.negateA)) a = -a;
  if (bit(kWordBits.negateB)) b = -b;
  return a + b;
}

TEST(HashPickWords, EachWordGivesGradientDotOfItsHash) {
  for (unsigned n = 0; n < 32; ++n) {
    for (const Offsets& c : kOffsets) {
      EXPECT_EQ(bitsOf(wordPickedDot(kHashPickWords.words[n], c.x, c.y, c.z)),
                bitsOf(noise::gradientDot(static_cast<std::uint8_t>(n), c.x, c.y, c.z)))
          << "hash " << n;
    }
  }
}

TEST(PermutationArrays, HoldThePermutation) {
  for (int n = 0; n < 512; ++n)
    EXPECT_EQ(noise::kPermutationBytes.entries[n], kPermutation[n]) << n;
  for (int n = 0; n < 256; ++n)
    EXPECT_EQ(noise::kPermutationWords.entries[n], kPermutation[n]) << n;
}

}  // namespace
