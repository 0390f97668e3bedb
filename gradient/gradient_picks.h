// gradientDot's selection recast for the vector kernels, as table data.
//
// gradientDot(hash, x, y, z) adds two sign-adjusted components u and v. For
// every hash the pair {u, v} is {x, y}, {x, z} or {y, z}, so the sum can be
// written a + b with a taken from x or y and b from y or z: two selections
// instead of the three that u and v take. Where u is y and v is x (hashes
// 12 and 14) a is x with v's sign and b is y with u's sign; the sum is the
// same, as addition of numbers is commutative in IEEE 754.
//
// kGradientPairPicks[n] holds the picks of kPermutation[n] and of
// kPermutation[n + 1] (the corners at z and at z + 1 of one pair read) as
// bits of a 64-bit lane, placed so that each becomes a sign mask or a blend
// mask in one or two lane operations (see gradient_batch.h).
//
// Every index the kernels form stays within 0..511 (see permutation.h).
// Constant data, built at compile time, with internal linkage: each unit
// has its own copy.
#ifndef NOISE_GRADIENT_GRADIENT_PICKS_H
#define NOISE_GRADIENT_GRADIENT_PICKS_H

#include <cstdint>

#include "gradient/permutation.h"

namespace noise {
namespace {

// One hash's picks: a is y (else x), b is z (else y), a negated, b negated.
struct GradientPick {
  bool aIsY, bIsZ, negateA, negateB;
};

constexpr GradientPick gradientPick(unsigned hash) {
  const unsigned h = hash & 15u;
  const bool negateU = (h & 1u) != 0, negateV = (h & 2u) != 0;
  if (h < 4) return {false, false, negateU, negateV};     // x + y
  if (h < 8) return {false, true, negateU, negateV};      // x + z
  if (h == 12 || h == 14) return {false, false, negateV, negateU};  // y + x, as x + y
  return {true, true, negateU, negateV};                  // y + z
}

// Bit positions in a pair's 64-bit lane. The corner at z has its sign of a
// in bit 63 and its sign of b in bit 0, so that one and or one shift makes
// each an exact sign mask; the other fields need a shift (blend masks read
// bit 63 only) or a shift and an and.
struct PairPickBits {
  int negateA, negateB, aIsY, bIsZ;
};
constexpr PairPickBits kLowCornerBits = {63, 0, 62, 61};
constexpr PairPickBits kHighCornerBits = {60, 59, 58, 57};

constexpr std::uint64_t pickBits(GradientPick pick, PairPickBits at) {
  return (std::uint64_t{pick.negateA} << at.negateA) | (std::uint64_t{pick.negateB} << at.negateB) |
         (std::uint64_t{pick.aIsY} << at.aIsY) | (std::uint64_t{pick.bIsZ} << at.bIsZ);
}

struct GradientPairPicks {
  alignas(64) std::uint64_t entries[512];
};

constexpr GradientPairPicks pairPicks() {
  GradientPairPicks table{};
  for (int n = 0; n < 512; ++n) {
    table.entries[n] = pickBits(gradientPick(kPermutation[n]), kLowCornerBits) |
                       pickBits(gradientPick(kPermutation[(n + 1) & 511]), kHighCornerBits);
  }
  return table;
}

constexpr GradientPairPicks kGradientPairPicks = pairPicks();

}  // namespace
}  // namespace noise

#endif
