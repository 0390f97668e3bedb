// gradientDot's selection recast for the vector kernels, as table data.
//
// gradientDot(hash, x, y, z) adds two sign-adjusted components u and v. For
// every hash the pair {u, v} is {x, y}, {x, z} or {y, z}, so the sum can be
// written a + b with a taken from x or y and b from y or z: two selections
// instead of the three that u and v take. Where u is y and v is x (hashes
// 12 and 14) a is x with v's sign and b is y with u's sign; the sum is the
// same, as addition of numbers is commutative in IEEE 754.
//
// kGradientPicks[n] holds the picks of kPermutation[n] in a 32-bit lane
// (simplex), placed so that each becomes a sign mask or a blend mask in one
// or two lane operations (PickedDot); gradnoise's pairs of corners have a
// table of their own (gradient_pair_picks.h).
//
// Every index the kernels form stays within 0..511 (see permutation.h).
// Constant data, built at compile time, with internal linkage: each unit
// has its own copy.
#ifndef NOISE_GRADIENT_GRADIENT_PICKS_H
#define NOISE_GRADIENT_GRADIENT_PICKS_H

#include <cstdint>

#include "gradient/permutation.h"
#include "simd/lanes.h"

namespace noise {
namespace {

// One hash's picks: a is y (else x), b is z (else y), a negated, b negated.
struct GradientPick {
  bool aIsY, bIsZ, negateA, negateB;
};

constexpr GradientPick gradientPick(unsigned hash) {
  const unsigned h = hash & 15u;
  const bool negateU = (h & 1u) != 0, negateV = (h & 2u) != 0;
  if (h < 4) return {false, false, negateU, negateV};               // x + y
  if (h < 8) return {false, true, negateU, negateV};                // x + z
  if (h == 12 || h == 14) return {false, false, negateV, negateU};  // y + x, as x + y
  return {true, true, negateU, negateV};                            // y + z
}

// Where a lane holds each field of one corner's picks.
struct PickBits {
  int negateA, negateB, aIsY, bIsZ;
};

// One corner's 32-bit lane. The sign of a lies in bit 31 and the sign of b
// in bit 0, so that one and or one shift makes each an exact sign mask; the
// other fields need a shift (blend masks read the top bit only).
constexpr PickBits kCornerBits = {31, 0, 30, 29};

template <typename Bits>
constexpr Bits pickBits(GradientPick pick, PickBits at) {
  return (Bits{pick.negateA} << at.negateA) | (Bits{pick.negateB} << at.negateB) |
         (Bits{pick.aIsY} << at.aIsY) | (Bits{pick.bIsZ} << at.bIsZ);
}

struct GradientPicks {
  alignas(64) std::uint32_t entries[512];
};

constexpr GradientPicks singlePicks() {
  GradientPicks table{};
  for (int n = 0; n < 512; ++n) {
    table.entries[n] = pickBits<std::uint32_t>(gradientPick(kPermutation[n]), kCornerBits);
  }
  return table;
}

constexpr GradientPicks kGradientPicks = singlePicks();

// The picks of kPermutation[n] for n from 0 to 255 as four-bit entries,
// eight to a 32-bit word, for lanes that look a table up in registers:
// entry n in word n >> 3, bits 28 - 4 (n & 7) to 31 - 4 (n & 7). Moved to
// the top of a lane, an entry's fields lie at kNibbleBits.
constexpr PickBits kNibbleBits = {31, 28, 30, 29};

struct PickNibbles {
  alignas(64) std::uint32_t words[32];
};

constexpr PickNibbles pickNibbles() {
  PickNibbles table{};
  for (int n = 0; n < 256; ++n) {
    const std::uint32_t top = pickBits<std::uint32_t>(gradientPick(kPermutation[n]), kNibbleBits);
    table.words[n >> 3] |= (top >> 28) << (28 - 4 * (n & 7));
  }
  return table;
}

constexpr PickNibbles kPickNibbles = pickNibbles();

// The same picks as four tables of one bit per entry, one table per field
// (negate a, a is y, b is z, negate b), for lanes that look a table up in
// registers: entry n in word n >> 5, bit 31 - (n & 31). A read then puts a
// field in the top bit, where a selection by the sign reads it.
struct PickPlanes {
  alignas(32) std::uint32_t negateA[8], aIsY[8], bIsZ[8], negateB[8];
};

constexpr PickPlanes pickPlanes() {
  PickPlanes table{};
  for (int n = 0; n < 256; ++n) {
    const GradientPick pick = gradientPick(kPermutation[n]);
    const int word = n >> 5, bit = 31 - (n & 31);
    table.negateA[word] |= std::uint32_t{pick.negateA} << bit;
    table.aIsY[word] |= std::uint32_t{pick.aIsY} << bit;
    table.bIsZ[word] |= std::uint32_t{pick.bIsZ} << bit;
    table.negateB[word] |= std::uint32_t{pick.negateB} << bit;
  }
  return table;
}

constexpr PickPlanes kPickPlanes = pickPlanes();

// gradientDot as a + b over lanes V whose integer lanes Bits hold picks,
// with kTopBit the lanes' top bit (63 or 31) and signBit that bit alone.
template <typename V, int kTopBit>
struct PickedDot {
  // Field kBit alone in the top bit: an exact sign mask.
  template <int kBit, typename Bits>
  static Bits signMask(Bits picks, Bits signBit) {
    if constexpr (kBit == 0) {
      return shiftLeft<kTopBit>(picks);
    } else if constexpr (kBit == kTopBit) {
      return picks & signBit;
    } else {
      return shiftLeft<kTopBit - kBit>(picks) & signBit;
    }
  }
  template <const PickBits& kAt, typename Bits, typename Real>
  static Real dot(Bits picks, Bits signBit, Real x, Real y, Real z) {
    const Real a = V::template selectByBit<kAt.aIsY>(picks, y, x);
    const Real b = V::template selectByBit<kAt.bIsZ>(picks, z, y);
    return (a ^ V::asReal(signMask<kAt.negateA>(picks, signBit))) +
           (b ^ V::asReal(signMask<kAt.negateB>(picks, signBit)));
  }
};

}  // namespace
}  // namespace noise

#endif
