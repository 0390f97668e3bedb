// The simplex noise kernel over a run of samples, several lanes at once,
// written once over the float lane types of simd/lanes.h.
// Every lane does the operations of simplexNoise3 in the same order and
// precision, so each result is that of the scalar kernel, bit for bit:
//   - single precision, except the skew and unskew products and the corner
//     constants, which are widened, done in double and rounded back;
//   - cell indices by the truncating conversion, whose out-of-range value
//     is -2^31 as the scalar rule says, then one less unless v lies above;
//   - no branch on data: the simplex choice is a set of comparison masks,
//     gradient selection and sign flips are blends and xors driven by the
//     bits of the pick tables (gradient_picks.h), and a corner outside its
//     radius contributes +0 by a mask;
//   - the hash chain by scalar table reads, which cost less than gathers
//     and overlap with the vector arithmetic of earlier samples; lanes that
//     look up a table in registers take the x level of all four corners
//     there instead (see xLevelInLanes);
//   - every NaN result, from a NaN coordinate or from infinities, becomes
//     the plain kernel's one NaN by a final blend.
// The tail shorter than a vector goes to the plain kernel.
#ifndef NOISE_GRADIENT_SIMPLEX_VECTOR_H
#define NOISE_GRADIENT_SIMPLEX_VECTOR_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "gradient/block_runner.h"
#include "gradient/gradient_picks.h"
#include "gradient/permutation_pairs.h"
#include "gradient/run_variants.h"
#include "gradient/simplex_kernel.h"
#include "simd/result_nan.h"

namespace noise {
namespace {

constexpr std::uint32_t kSignBit = 0x80000000u;

// Lanes that look up a table of four-bit entries in registers
// (kLooksUpNibbles), and lanes that look up tables of one-bit entries
// (kLooksUpBits).
template <typename W, typename = void>
struct LooksUpNibbles : std::false_type {};
template <typename W>
struct LooksUpNibbles<W, std::void_t<decltype(W::kLooksUpNibbles)>>
    : std::bool_constant<W::kLooksUpNibbles> {};
template <typename W, typename = void>
struct LooksUpBits : std::false_type {};
template <typename W>
struct LooksUpBits<W, std::void_t<decltype(W::kLooksUpBits)>>
    : std::bool_constant<W::kLooksUpBits> {};

template <typename V>
struct SimplexBatch {
  using Real = typename V::Real;
  using Index = typename V::Index;
  using Dot = PickedDot<V, 31>;

  static constexpr std::int32_t kBlockSamples = 64;
  static constexpr int kCorners = 4;
  // The x level in the lanes: by the table of four-bit picks, or, where
  // the lanes look up one-bit tables, by one table per field of the picks,
  // whose reads give the fields where the gradient's selections read them;
  // the x level then forms each corner's whole contribution itself, and
  // the weights have no stage of their own.
  static constexpr bool kContributionsInXLevel = LooksUpBits<V>::value;
  static constexpr bool kXLevelInLanes = LooksUpNibbles<V>::value || kContributionsInXLevel;

  // What the stages pass on, per sample of a block.
  struct Block {
    // Each corner's offsets, its radius weight tc^4, and where tc >= 0 or
    // NaN (the corners that count) as lane masks.
    alignas(64) float dx[kCorners][kBlockSamples], dy[kCorners][kBlockSamples],
        dz[kCorners][kBlockSamples];
    alignas(64) float weight[kCorners][kBlockSamples], counts[kCorners][kBlockSamples];
    // The reduced cell, and for corners 1 and 2 the x-level base (ii plus
    // the lattice offset) and the shift that picks the y-level entry.
    alignas(64) std::uint32_t ii[kBlockSamples], jj[kBlockSamples], kk[kBlockSamples];
    alignas(64) std::uint32_t base1[kBlockSamples], shift1[kBlockSamples];
    alignas(64) std::uint32_t base2[kBlockSamples], shift2[kBlockSamples];
    alignas(64) std::uint32_t picks[kCorners][kBlockSamples];
    // With the contributions in the x level: each corner's.
    alignas(64) float contributions[kCorners][kBlockSamples];
    // The two y-level pair reads side by side (see yLevels).
    alignas(64) std::uint64_t ys[kBlockSamples];
    // With the x level in the lanes: the two reads apart, and for corners
    // 1 and 2 in place of base and shift one word (see xLevelControl).
    alignas(64) std::uint32_t yLow[kBlockSamples], yHigh[kBlockSamples];
    alignas(64) std::uint32_t control1[kBlockSamples], control2[kBlockSamples];
    // The coordinates rounded to single and their cells, between the
    // first two stages.
    alignas(64) float x[kBlockSamples], y[kBlockSamples], z[kBlockSamples];
    alignas(64) std::uint32_t i[kBlockSamples], j[kBlockSamples], k[kBlockSamples];
  };

  static Index cellIndex(Real v) {
    const Index c = V::truncate(v);
    // c when v > c, else c - 1 (wrapping): the mask is -1 where v > c.
    const Index above = V::asIndex(v > V::toReal(c));
    return c - 1 - above;
  }

  // The tetrahedron holding the point, from the scalar kernel's
  // comparisons, as lane masks of the lattice offsets of corners 1 and 2.
  struct Choice {
    Real i1, j1, k1, i2, j2, k2;
  };

  static Choice choose(Real x0, Real y0, Real z0) {
    const Real xy = x0 >= y0;
    const Real yz = y0 >= z0;
    const Real xz = x0 >= z0;
    const Real zy = z0 > y0;
    const Real zx = z0 > x0;
    Choice c;
    c.i1 = xy & (yz | xz);
    c.j1 = ~(xy | zy);
    c.k1 = ~(c.i1 | c.j1);
    c.i2 = xy | ~(zy | zx);
    c.j2 = ~xy | yz;
    c.k2 = ~(c.i2 & c.j2);
    return c;
  }

  // One corner's tc^4 and where it counts (tc >= 0 or NaN), as a lane
  // mask, from its offsets.
  struct Radius {
    Real weight, counts;
  };
  static Radius radius(Real dx, Real dy, Real dz) {
    const Real tc = kRadiusSquared - dx * dx - dy * dy - dz * dz;
    Real q = tc * tc;
    q = q * q;
    return {q, ~(tc < 0.0f)};  // NaN counts
  }
  // The contribution of a corner of gradientDot g: +0 where tc < 0.
  static Real contribution(const Radius& r, Real g) { return r.counts & (r.weight * g); }

  // One corner's radius, into the block, from its offsets there.
  static void corner(Block* block, int n, std::int32_t s) {
    const Radius r =
        radius(V::load(block->dx[n] + s), V::load(block->dy[n] + s), V::load(block->dz[n] + s));
    V::store(block->weight[n] + s, r.weight);
    V::store(block->counts[n] + s, r.counts);
  }

  // Stage 1, one vector at sample s of the block: the coordinates rounded
  // to single, the skew and the cell.
  static void lattice(Block* block, std::int32_t s, Real x, Real y, Real z) {
    V::store(block->x + s, x);
    V::store(block->y + s, y);
    V::store(block->z + s, z);
    const Real sk = V::mulInDouble(x + y + z, kSkewFactor);
    V::storeIndex(block->i + s, cellIndex(x + sk));
    V::storeIndex(block->j + s, cellIndex(y + sk));
    V::storeIndex(block->k + s, cellIndex(z + sk));
  }

  // Stage 2, one vector at sample s: the unskew, the offsets from the cell
  // origin (corner 0's) and the hash chain's reduced cell.
  static void unskew(Block* block, std::int32_t s) {
    const Index i = V::loadIndex(block->i + s), j = V::loadIndex(block->j + s),
                k = V::loadIndex(block->k + s);
    const Real t = V::mulInDouble(V::toReal(i + j + k), kUnskewFactor);
    V::store(block->dx[0] + s, V::load(block->x + s) - (V::toReal(i) - t));
    V::store(block->dy[0] + s, V::load(block->y + s) - (V::toReal(j) - t));
    V::store(block->dz[0] + s, V::load(block->z + s) - (V::toReal(k) - t));
    const Index low8 = 255;
    V::storeIndex(block->ii + s, i & low8);
    V::storeIndex(block->jj + s, j & low8);
    V::storeIndex(block->kk + s, k & low8);
  }

  // Stage 3, one vector at sample s: the simplex choice, the single
  // subtractions of the lattice offsets of corners 1 to 3 (their double
  // additions follow in stage 4, over the whole block), and the x level's
  // lattice offsets of corners 1 and 2 (bases and shifts, or with the x
  // level in the lanes one word each).
  static void choice(Block* block, std::int32_t s) {
    const Real x0 = V::load(block->dx[0] + s), y0 = V::load(block->dy[0] + s),
               z0 = V::load(block->dz[0] + s);
    const Choice c = choose(x0, y0, z0);
    // The lattice offsets as floats: 1 where a mask is set, else +0.
    const Real one = 1.0f;
    V::store(block->dx[1] + s, x0 - (c.i1 & one));
    V::store(block->dy[1] + s, y0 - (c.j1 & one));
    V::store(block->dz[1] + s, z0 - (c.k1 & one));
    V::store(block->dx[2] + s, x0 - (c.i2 & one));
    V::store(block->dy[2] + s, y0 - (c.j2 & one));
    V::store(block->dz[2] + s, z0 - (c.k2 & one));
    V::store(block->dx[3] + s, x0 - one);
    V::store(block->dy[3] + s, y0 - one);
    V::store(block->dz[3] + s, z0 - one);

    if constexpr (kXLevelInLanes) {
      V::storeIndex(block->control1 + s, xLevelControl(c.i1, c.j1, c.k1));
      V::storeIndex(block->control2 + s, xLevelControl(c.i2, c.j2, c.k2));
    } else {
      // The y-level entry of lattice offset (b, c) lies 16 (b + 2c) bits up
      // in the two y-level pair reads side by side (see hashChain).
      const auto shift = [](Real jMask, Real kMask) {
        return (V::asIndex(jMask) & Index(16)) + (V::asIndex(kMask) & Index(32));
      };
      const Index ii = V::loadIndex(block->ii + s);
      V::storeIndex(block->base1 + s, ii + (V::asIndex(c.i1) & Index(1)));
      V::storeIndex(block->base2 + s, ii + (V::asIndex(c.i2) & Index(1)));
      V::storeIndex(block->shift1 + s, shift(c.j1, c.k1));
      V::storeIndex(block->shift2 + s, shift(c.j2, c.k2));
    }
  }

  // For the x level in the lanes, a corner's lattice offsets as one word:
  // bit 0 the x offset, bit 4 the y offset (the shift by 16 that picks the
  // high half of a y-level read), and the top bit the z offset (the lanes
  // that take the read at z + 1), where a selection by the sign reads it.
  // One store in place of three: the choice is bound by its stores, which
  // go to a cache line each.
  static Index xLevelControl(Real iMask, Real jMask, Real kMask) {
    return (V::asIndex(iMask) & Index(1)) | (V::asIndex(jMask) & Index(16)) |
           (V::asIndex(kMask) & Index(kSignBit));
  }

  // Stage 4, one vector at sample s: each corner constant added in double
  // to the offsets of its corner, in place. Each half of a vector is
  // widened from memory and stored once rounded, so no lane crosses
  // between halves of a register.
  static void cornerOffsets(Block* block, std::int32_t s) {
    constexpr double kConstants[kCorners] = {0.0, kUnskewFactor, kCorner2Offset, kCorner3Offset};
    for (int n = 1; n < kCorners; ++n) {
      V::addInDoubleAt(block->dx[n] + s, kConstants[n]);
      V::addInDoubleAt(block->dy[n] + s, kConstants[n]);
      V::addInDoubleAt(block->dz[n] + s, kConstants[n]);
    }
  }

  // Stage 5, one vector at sample s: every corner's weight.
  static void weights(Block* block, std::int32_t s) {
    for (int n = 0; n < kCorners; ++n) corner(block, n, s);
  }

  // Stage 6, one sample: nested lookups, z innermost, by scalar reads. A
  // pair read at n gives P[n] (low half) and P[n + 1] (high half), so two
  // reads at the y level serve every (y, z) lattice offset; the x level
  // reads the picks of one hash per corner. Sums in size_t: no index can
  // wrap, so none needs widening before a read. The z and y levels
  // (yLevels) run beside the corner offsets of stage 4, whose conversions
  // leave the scalar ports free; the x level (xLevel) runs ahead of the
  // blends. Each half of the chain is shorter than the whole, so more
  // samples' reads are in flight at once.
  //
  // yLevels takes the samples of one vector at sample s. Unrolled in full,
  // GCC would assemble each vector of results from its lanes, two
  // micro-ops a lane, in place of the plain stores (measured: 11 % slower
  // with sixteen lanes, 2 % with eight); four at a time it keeps them.
  static void yLevels(Block* block, std::int32_t s) {
    const std::uint32_t* p = kPermutationPairs.entries;
#if defined(__GNUC__)
#pragma GCC unroll 4
#endif
    for (std::int32_t h = s; h < s + V::kLanes; ++h) {
      const std::size_t jj = block->jj[h];
      const std::size_t pz = p[block->kk[h]];
      const std::uint64_t y0 = p[jj + (pz & 0xFFFFu)];  // (b, c) = (0, 0), (1, 0)
      const std::uint64_t y1 = p[jj + (pz >> 16)];      // (0, 1), (1, 1)
      if constexpr (kXLevelInLanes) {
        block->yLow[h] = static_cast<std::uint32_t>(y0);
        block->yHigh[h] = static_cast<std::uint32_t>(y1);
      } else {
        block->ys[h] = y0 | (y1 << 32);
      }
    }
  }
  static void hashChain(Block* block, std::int32_t s) {
    if constexpr (!kXLevelInLanes) xLevel(block, s);
  }
  static void xLevel(Block* block, std::int32_t s) {
    const std::uint32_t* picks = kGradientPicks.entries;
    const std::size_t ii = block->ii[s];
    const std::uint64_t ys = block->ys[s];
    block->picks[0][s] = picks[ii + (ys & 0xFFFFu)];
    block->picks[1][s] = picks[block->base1[s] + ((ys >> block->shift1[s]) & 0xFFFFu)];
    block->picks[2][s] = picks[block->base2[s] + ((ys >> block->shift2[s]) & 0xFFFFu)];
    block->picks[3][s] = picks[ii + 1 + (ys >> 48)];
  }

  // The x level with lanes that look up a table in registers, one vector
  // at sample s, after its y levels and corner offsets: every corner looks
  // its picks up in registers (bits of the index above the eighth are
  // ignored there, so the y-level halves need no mask), and either stores
  // them for the blends or, with one-bit tables, forms its gradientDot.
  // Where permutes are cheap (one micro-op, two a cycle: AMD Zen 5) this
  // costs less than the scalar reads of corners 0 and 3, which ran beside
  // lookups of corners 1 and 2 alone where a permute took two micro-ops
  // (Zen 3).
  static void xLevelInLanes(Block* block, std::int32_t s) {
    const Index ii = V::loadIndex(block->ii + s);
    const Index yLow = V::loadIndex(block->yLow + s), yHigh = V::loadIndex(block->yHigh + s);
    const auto index = [&](const std::uint32_t* controls) {
      const Index control = V::loadIndex(controls + s);
      const Index pair = V::asIndex(V::selectBySign(control, V::asReal(yHigh), V::asReal(yLow)));
      return ii + (control & Index(1)) + V::shiftRightBy(pair, control & Index(16));
    };
    const Index indices[kCorners] = {ii + yLow, index(block->control1), index(block->control2),
                                     ii + 1 + shiftRight<16>(yHigh)};
    if constexpr (kContributionsInXLevel) {
      const Index sign = kSignBit;
      const PickPlanes& planes = kPickPlanes;
      for (int n = 0; n < kCorners; ++n) {
        const auto at = V::bitAt(indices[n]);
        const Real x = V::load(block->dx[n] + s), y = V::load(block->dy[n] + s),
                   z = V::load(block->dz[n] + s);
        const Real a = V::selectBySign(V::lookupBit(planes.aIsY, at), y, x) ^
                       V::asReal(V::lookupBit(planes.negateA, at) & sign);
        const Real b = V::selectBySign(V::lookupBit(planes.bIsZ, at), z, y) ^
                       V::asReal(V::lookupBit(planes.negateB, at) & sign);
        V::store(block->contributions[n] + s, contribution(radius(x, y, z), a + b));
      }
    } else {
      const auto table = V::loadNibbleTable(kPickNibbles.words);
      for (int n = 0; n < kCorners; ++n) {
        V::storeIndex(block->picks[n] + s, V::lookupNibble(table, indices[n]));
      }
    }
  }

  // Stage 7, one vector at sample s: the four contributions, their sum and
  // the scale.
  static Real blend(const Block& block, std::int32_t s) {
    const Index sign = kSignBit;
    const auto contributionOf = [&](auto corner) {
      constexpr int n = decltype(corner)::value;
      if constexpr (kContributionsInXLevel) {
        return V::load(block.contributions[n] + s);
      } else {
        constexpr const PickBits& kBits = kXLevelInLanes ? kNibbleBits : kCornerBits;
        const Real g = Dot::template dot<kBits>(V::loadIndex(block.picks[n] + s), sign,
                                                V::load(block.dx[n] + s), V::load(block.dy[n] + s),
                                                V::load(block.dz[n] + s));
        return contribution({V::load(block.weight[n] + s), V::load(block.counts[n] + s)}, g);
      }
    };
    using C0 = std::integral_constant<int, 0>;
    using C1 = std::integral_constant<int, 1>;
    using C2 = std::integral_constant<int, 2>;
    using C3 = std::integral_constant<int, 3>;
    const Real sum =
        contributionOf(C0{}) + contributionOf(C1{}) + contributionOf(C2{}) + contributionOf(C3{});
    const Real result = sum * kSimplexScale;
    // NaN by arithmetic has a sign that differs between processors; the
    // plain kernel gives every NaN result one pattern.
    return select(result == result, result, V::setBits(kResultNaNBitsFloat));
  }

  // The vector stages after the first, each a loop of its own.
  static void laterStages(Block* block, std::int32_t samples) {
    for (std::int32_t s = 0; s < samples; s += V::kLanes) unskew(block, s);
    for (std::int32_t s = 0; s < samples; s += V::kLanes) choice(block, s);
    // With the x level in the lanes its vector work runs kXLevelLag samples
    // behind the y levels, beside the conversions of the corner offsets,
    // which leave the permutes' pipes free. The lag is one vector of sixteen
    // lanes, two of eight: timed over a block in cache, two vectors ran 3 %
    // faster than one with eight lanes, 2 % slower with sixteen.
    constexpr std::int32_t kXLevelLag = 16;
    for (std::int32_t s = 0; s < samples; s += V::kLanes) {
      cornerOffsets(block, s);
      yLevels(block, s);
      if constexpr (kXLevelInLanes) {
        if (s >= kXLevelLag) xLevelInLanes(block, s - kXLevelLag);
      }
    }
    if constexpr (kXLevelInLanes) {
      for (std::int32_t s = samples > kXLevelLag ? samples - kXLevelLag : 0; s < samples;
           s += V::kLanes) {
        xLevelInLanes(block, s);
      }
    }
    if constexpr (!kContributionsInXLevel) {
      for (std::int32_t s = 0; s < samples; s += V::kLanes) weights(block, s);
    }
  }

  // The block runner's view of this kernel.
  using Vector = V;
  static Real load(const double* p) { return V::loadRounded(p); }
  static void store(double* p, Real v) { V::storeWidened(p, v); }
  static constexpr RunKernel plainRun = simplexRunPlain;
};

}  // namespace
}  // namespace noise

#endif
