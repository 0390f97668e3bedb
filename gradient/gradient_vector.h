// The improved gradient noise kernel over a run of samples, several lanes at
// once, written once over the double lane types of simd/lanes.h. Every lane
// does the operations of gradientNoise3 in the same order and precision, so
// each result is that of the plain kernel, bit for bit:
//   - cells by truncation in the double lanes, less one below zero, exact in
//     the domain, and the fraction one subtraction; the cell's low bits
//     reach the hash chain through the significand of the cell plus
//     kCellBitsOffset, with no conversion to integer lanes;
//   - the hash chain by scalar byte reads, which cost less than gathers and
//     overlap with the vector arithmetic of earlier samples; or, for lanes
//     that look tables up in registers (kLooksUpTables), in 16-bit lanes,
//     32 samples at a time, once per block;
//   - no branch on data: gradient selection and sign flips are blends and
//     xors driven by the flag bytes of kGradientPairPicks, or by the bits
//     of kHashPickWords in the lanes (gradient_pair_picks.h);
//   - a lane with a NaN, an infinite coordinate or one at or beyond +-2^31
//     gives the plain kernel's one NaN by a final blend.
// The tail shorter than a vector goes to the plain kernel.
#ifndef NOISE_GRADIENT_GRADIENT_VECTOR_H
#define NOISE_GRADIENT_GRADIENT_VECTOR_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "gradient/block_runner.h"
#include "gradient/gradient_pair_picks.h"
#include "gradient/permutation_arrays.h"
#include "gradient/run_variants.h"
#include "simd/result_nan.h"

namespace noise {
namespace {

// Constants by bit pattern.
constexpr std::uint64_t kMagnitudeBits = 0x7FFFFFFFFFFFFFFFu;
// 1.5 * 2^52 (0x4338000000000000): an integer n with |n| < 2^51 added to it
// gives exactly n modulo 2^32 in the low 32 bits of the significand.
constexpr double kCellBitsOffset = 6755399441055744.0;

// Whether lanes W look the hash chain up in registers (kLooksUpTables).
template <typename W, typename = void>
struct LooksUpTables : std::false_type {};
template <typename W>
struct LooksUpTables<W, std::void_t<decltype(W::kLooksUpTables)>>
    : std::bool_constant<W::kLooksUpTables> {};

template <typename V>
struct GradientBatch {
  using Real = typename V::Real;
  using Wide = typename V::Wide;

  static constexpr std::int32_t kBlockSamples = 64;
  static constexpr bool kChainInLanes = LooksUpTables<V>::value;

  // The hash chain's data, per sample of a block, when it runs by scalar
  // reads: each cell plus kCellBitsOffset, as bits (the reduced cell is the
  // low byte), and the picks of the pair reads at AA, BA, AB and BB.
  struct ScalarChain {
    alignas(64) std::uint64_t cells[3][kBlockSamples];
    alignas(64) std::uint64_t picks[4][kBlockSamples];
  };
  // When it runs in the lanes: the cells' low 16 bits, and each corner's
  // picks (kHashPickWords), the corners in the order of kCorners.
  struct LaneChain {
    alignas(64) std::uint16_t cells[3][kBlockSamples];
    alignas(64) std::uint16_t picks[8][kBlockSamples];
  };

  // What the stages pass on, per sample of a block.
  struct Block {
    alignas(64) double fraction[3][kBlockSamples];
    alignas(64) double fade[3][kBlockSamples];
    alignas(64) double valid[kBlockSamples];  // lane masks: neither NaN nor outside the domain
    std::conditional_t<kChainInLanes, LaneChain, ScalarChain> chain;
  };

  static Real fade(Real t) {
    const Real a = (t * 6.0 - 15.0) * t + 10.0;
    const Real b = t * t * t;
    return a * b;
  }

  static Real lerp(Real t, Real a, Real b) { return (b - a) * t + a; }

  // Stage 1, one vector at sample s of the block: fractions, reduced cells
  // and the lanes the arithmetic cannot give.
  static void lattice(Block* block, std::int32_t s, Real x, Real y, Real z) {
    const auto cell = [&](int axis, Real c, Real* valid) {
      // -1 where c < 0, else +0, added rather than 1 subtracted: -0
      // truncates to -0, and -0 + +0 gives cell +0, so that the fraction of
      // -0 is -0 - +0 = -0 as in the plain kernel.
      const Real below = (c < 0.0) & Real(-1.0);
      const Real index = V::truncateToReal(c) + below;
      V::store(block->fraction[axis] + s, c - index);
      const Wide bits = V::asWide(index + kCellBitsOffset);
      if constexpr (kChainInLanes) {
        V::storeLowWords(block->chain.cells[axis] + s, bits);
      } else {
        V::storeWide(block->chain.cells[axis] + s, bits);
      }
      // False for NaN, infinities and coordinates outside the domain.
      *valid &= (c & V::setBits(kMagnitudeBits)) < 2147483648.0;
    };
    Real valid = V::setBits(~std::uint64_t{0});
    cell(0, x, &valid);
    cell(1, y, &valid);
    cell(2, z, &valid);
    V::store(block->valid + s, valid);
  }

  // Stage 2, one vector at sample s: the fades, which depend on the
  // fractions alone; kept out of the last stage, whose loop also runs the
  // hash chain and fills the reorder window.
  static void fades(Block* block, std::int32_t s) {
    for (int axis = 0; axis < 3; ++axis) {
      V::store(block->fade[axis] + s, fade(V::load(block->fraction[axis] + s)));
    }
  }

  // The hash chain in the lanes over a block, 32 samples at a time; the
  // entries of a vector past the block's samples are zeros, read but not
  // used.
  static void chainInLanes(Block* block, std::int32_t samples) {
    using Words = typename V::Words;
    LaneChain& chain = block->chain;
    for (std::int32_t s = samples; s % V::kWordLanes != 0; ++s) {
      for (auto& cells : chain.cells) cells[s] = 0;
    }
    const typename V::Table256 p = V::loadTable256(kPermutationWords.entries);
    const typename V::Table32 picks = V::loadTable32(kHashPickWords.words);
    const Words one = std::uint16_t{1};
    for (std::int32_t s = 0; s < samples; s += V::kWordLanes) {
      // Sums of 16 bits: only the low eight bits of an index count.
      const Words x = V::loadWords(chain.cells[0] + s), y = V::loadWords(chain.cells[1] + s);
      const Words z = V::loadWords(chain.cells[2] + s);
      const Words a = V::lookup256(p, x) + y, b = V::lookup256(p, x + one) + y;
      const Words aa = V::lookup256(p, a) + z, ab = V::lookup256(p, a + one) + z;
      const Words ba = V::lookup256(p, b) + z, bb = V::lookup256(p, b + one) + z;
      const Words at[8] = {aa, ba, ab, bb, aa + one, ba + one, ab + one, bb + one};
      for (int corner = 0; corner < 8; ++corner) {
        V::storeWords(chain.picks[corner] + s, V::lookup32(picks, V::lookup256(p, at[corner])));
      }
    }
  }

  // Stage 3, one sample: the hash chain by scalar reads, each entry a read
  // of its own (a load costs less than splitting a wider one), the reduced
  // y and z cells added once to the tables' addresses. The last level reads
  // the picks of both corners of a pair (the corners at z and z + 1).
  static void hashChain(Block* block, std::int32_t s) {
    if constexpr (!kChainInLanes) {
      ScalarChain& chain = block->chain;
      // Sums in size_t: no index can wrap, so none needs widening before a read.
      const std::size_t xi = static_cast<std::uint8_t>(chain.cells[0][s]);
      const std::uint8_t* p = kPermutationBytes.entries;
      const std::uint8_t* py = p + static_cast<std::uint8_t>(chain.cells[1][s]);
      const std::uint64_t* pz =
          kGradientPairPicks.entries + static_cast<std::uint8_t>(chain.cells[2][s]);
      const std::size_t a = p[xi], b = p[xi + 1];
      chain.picks[0][s] = pz[py[a]];
      chain.picks[1][s] = pz[py[b]];
      chain.picks[2][s] = pz[py[a + 1]];
      chain.picks[3][s] = pz[py[b + 1]];
    }
  }

  // The corners' offsets from the sample, in the order 000, 100, 010, 110,
  // 001, 101, 011, 111 (x, y, z), from the fractions f and f - 1.
  struct Offsets {
    Real x[2], y[2], z[2];
  };

  // gradientDot of each corner's picks and offsets, in the order of Offsets.
  static void cornerDots(const Block& block, std::int32_t s, const Offsets& o, Real g[8]) {
    if constexpr (kChainInLanes) {
      for (int c = 0; c < 8; ++c) {
        const std::uint16_t* picks = block.chain.picks[c] + s;
        const Real x = o.x[c & 1], y = o.y[(c >> 1) & 1], z = o.z[c >> 2];
        const Real a =
            V::negateWhere(V::template testWordBit<kWordBits.negateA>(picks),
                           V::selectWhere(V::template testWordBit<kWordBits.aIsY>(picks), y, x));
        const Real b =
            V::negateWhere(V::template testWordBit<kWordBits.negateB>(picks),
                           V::selectWhere(V::template testWordBit<kWordBits.bIsZ>(picks), z, y));
        g[c] = a + b;
      }
    } else {
      using Dot = PairPickedDot<V>;
      const ScalarChain& chain = block.chain;
      const Wide aa = V::loadWide(chain.picks[0] + s), ba = V::loadWide(chain.picks[1] + s);
      const Wide ab = V::loadWide(chain.picks[2] + s), bb = V::loadWide(chain.picks[3] + s);
      const Real fx = o.x[0], fx1 = o.x[1], fy = o.y[0], fy1 = o.y[1], fz = o.z[0], fz1 = o.z[1];
      g[0] = Dot::template dot<kLowCornerBytes>(aa, fx, fy, fz);
      g[1] = Dot::template dot<kLowCornerBytes>(ba, fx1, fy, fz);
      g[2] = Dot::template dot<kLowCornerBytes>(ab, fx, fy1, fz);
      g[3] = Dot::template dot<kLowCornerBytes>(bb, fx1, fy1, fz);
      g[4] = Dot::template dot<kHighCornerBytes>(aa, fx, fy, fz1);
      g[5] = Dot::template dot<kHighCornerBytes>(ba, fx1, fy, fz1);
      g[6] = Dot::template dot<kHighCornerBytes>(ab, fx, fy1, fz1);
      g[7] = Dot::template dot<kHighCornerBytes>(bb, fx1, fy1, fz1);
    }
  }

  // Stage 4, one vector at sample s: corner gradients and the
  // interpolation tree.
  static Real blend(const Block& block, std::int32_t s) {
    const Real fx = V::load(block.fraction[0] + s), fy = V::load(block.fraction[1] + s);
    const Real fz = V::load(block.fraction[2] + s);
    const Real u = V::load(block.fade[0] + s), v = V::load(block.fade[1] + s);
    const Real w = V::load(block.fade[2] + s);
    const Offsets offsets = {{fx, fx - 1.0}, {fy, fy - 1.0}, {fz, fz - 1.0}};
    Real g[8];
    cornerDots(block, s, offsets, g);

    const Real x00 = lerp(u, g[0], g[1]);
    const Real x10 = lerp(u, g[2], g[3]);
    const Real x01 = lerp(u, g[4], g[5]);
    const Real x11 = lerp(u, g[6], g[7]);
    const Real y0 = lerp(v, x00, x10);
    const Real y1 = lerp(v, x01, x11);
    const Real result = lerp(w, y0, y1);
    return select(V::load(block.valid + s), result, V::setBits(kResultNaNBits));
  }

  // The vector stages after the first, each a loop of its own.
  static void laterStages(Block* block, std::int32_t samples) {
    for (std::int32_t s = 0; s < samples; s += V::kLanes) fades(block, s);
    if constexpr (kChainInLanes) chainInLanes(block, samples);
  }

  // The block runner's view of this kernel. A coordinate vector's load also
  // asks for the coordinates kPrefetchSamples on (2 KiB ahead in each
  // stream): the processor's own prefetching leaves the kernel about 5 %
  // slower on inputs that do not fit the caches.
  static constexpr std::int32_t kPrefetchSamples = 256;
  using Vector = V;
  static Real load(const double* p) {
    V::prefetch(reinterpret_cast<std::uintptr_t>(p) + kPrefetchSamples * sizeof(double));
    return V::load(p);
  }
  static void store(double* p, Real v) { V::store(p, v); }
  static constexpr RunKernel plainRun = gradientRunPlain;
};

}  // namespace
}  // namespace noise

#endif
