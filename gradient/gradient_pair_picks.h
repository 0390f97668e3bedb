// The gradient picks of gradnoise's corners as table data: pairs of
// corners one flag to a byte, and single hashes as bits of a word.
//
// kGradientPairPicks.entries[n] holds the picks (gradient_picks.h) of
// kPermutation[n] and of kPermutation[n + 1], the corners at z and at z + 1
// that share one read of the last level of the hash chain, as one 64-bit
// lane. Each flag has a byte of its own, 0x80 when set and 0 when not, so
// that moving its byte to the top of the lane (byteToTop: one byte shuffle
// where the lanes have one) gives an exact sign mask, and its top bit alone
// a blend mask. The corner at z has its "a is y" flag in the top byte,
// where a blend reads it as it is, and its "negate a" flag in the lowest,
// which a shift alone moves to the top.
//
// Every index the kernel forms stays within 0..511 (see permutation.h).
// Constant data, built at compile time, with internal linkage: each unit has
// its own copy.
#ifndef NOISE_GRADIENT_GRADIENT_PAIR_PICKS_H
#define NOISE_GRADIENT_GRADIENT_PAIR_PICKS_H

#include <cstdint>

#include "gradient/gradient_picks.h"
#include "gradient/permutation.h"

namespace noise {
namespace {

// Which byte of a pair's lane holds each flag of one corner's picks.
struct PickBytes {
  int negateA, negateB, aIsY, bIsZ;
};

constexpr PickBytes kLowCornerBytes = {0, 5, 7, 6};
constexpr PickBytes kHighCornerBytes = {2, 1, 4, 3};

constexpr std::uint64_t kFlagByte = 0x80;

constexpr std::uint64_t pickBytes(GradientPick pick, PickBytes at) {
  const auto flag = [](bool set, int byte) { return set ? kFlagByte << (8 * byte) : 0u; };
  return flag(pick.negateA, at.negateA) | flag(pick.negateB, at.negateB) |
         flag(pick.aIsY, at.aIsY) | flag(pick.bIsZ, at.bIsZ);
}

struct GradientPairPicks {
  alignas(64) std::uint64_t entries[512];
};

constexpr GradientPairPicks pairPicks() {
  GradientPairPicks table{};
  for (int n = 0; n < 512; ++n) {
    table.entries[n] = pickBytes(gradientPick(kPermutation[n]), kLowCornerBytes) |
                       pickBytes(gradientPick(kPermutation[(n + 1) & 511]), kHighCornerBytes);
  }
  return table;
}

constexpr GradientPairPicks kGradientPairPicks = pairPicks();

// kHashPickWords.words[n] holds the picks of hash n (only its low four
// bits count) as bits of a 16-bit word at kWordBits, for n from 0 to 31: a
// one-register table for lanes that look the last level of the chain up in
// registers, which then test each bit into a mask register.
constexpr PickBits kWordBits = {0, 1, 2, 3};

struct HashPickWords {
  alignas(64) std::uint16_t words[32];
};

constexpr HashPickWords hashPickWords() {
  HashPickWords table{};
  for (unsigned n = 0; n < 32; ++n) {
    table.words[n] = pickBits<std::uint16_t>(gradientPick(n), kWordBits);
  }
  return table;
}

constexpr HashPickWords kHashPickWords = hashPickWords();

// gradientDot as a + b over double lanes V whose 64-bit lanes hold pair
// picks, for the corner whose flags lie at kAt.
template <typename V>
struct PairPickedDot {
  template <const PickBytes& kAt, typename Wide, typename Real>
  static Real dot(Wide picks, Real x, Real y, Real z) {
    const Real a = V::template selectByBit<8 * kAt.aIsY + 7>(picks, y, x);
    const Real b = V::template selectByBit<8 * kAt.bIsZ + 7>(picks, z, y);
    return (a ^ V::asReal(V::template byteToTop<kAt.negateA>(picks))) +
           (b ^ V::asReal(V::template byteToTop<kAt.negateB>(picks)));
  }
};

}  // namespace
}  // namespace noise

#endif
