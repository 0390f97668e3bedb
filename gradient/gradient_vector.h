// The improved gradient noise kernel over a run of samples, several lanes at
// once, written once over the double lane types of simd/lanes.h. Every lane
// does the operations of gradientNoise3 in the same order and precision, so
// each result is that of the plain kernel, bit for bit:
//   - cells by truncation in the double lanes, less one below zero, exact in
//     the domain, and the fraction one subtraction; the cell's low bits
//     reach the hash chain through the significand of the cell plus
//     kCellBitsOffset, with no conversion to integer lanes;
//   - the hash chain by scalar byte reads, which cost less than gathers and
//     overlap with the vector arithmetic of earlier samples;
//   - no branch on data: gradient selection and sign flips are blends and
//     xors driven by the flag bytes of kGradientPairPicks
//     (gradient_pair_picks.h);
//   - a lane with a NaN, an infinite coordinate or one at or beyond +-2^31
//     gives the plain kernel's one NaN by a final blend.
// The tail shorter than a vector goes to the plain kernel.
#ifndef NOISE_GRADIENT_GRADIENT_VECTOR_H
#define NOISE_GRADIENT_GRADIENT_VECTOR_H

#include <cstddef>
#include <cstdint>

#include "gradient/block_runner.h"
#include "gradient/gradient_pair_picks.h"
#include "gradient/permutation_bytes.h"
#include "gradient/run_variants.h"
#include "simd/result_nan.h"

namespace noise {
namespace {

// Constants by bit pattern.
constexpr std::uint64_t kMagnitudeBits = 0x7FFFFFFFFFFFFFFFu;
// 1.5 * 2^52 (0x4338000000000000): an integer n with |n| < 2^51 added to it
// gives exactly n modulo 2^32 in the low 32 bits of the significand.
constexpr double kCellBitsOffset = 6755399441055744.0;

template <typename V>
struct GradientBatch {
  using Real = typename V::Real;
  using Wide = typename V::Wide;
  using Dot = PairPickedDot<V>;

  static constexpr std::int32_t kBlockSamples = 64;

  // What the stages pass on, per sample of a block.
  struct Block {
    alignas(64) double fx[kBlockSamples], fy[kBlockSamples], fz[kBlockSamples];
    alignas(64) double u[kBlockSamples], v[kBlockSamples], w[kBlockSamples];  // the fades
    alignas(64) double valid[kBlockSamples];  // lane masks: neither NaN nor outside the domain
    // Each cell plus kCellBitsOffset, as bits: the reduced cell is the low byte.
    alignas(64) std::uint64_t xcell[kBlockSamples], ycell[kBlockSamples], zcell[kBlockSamples];
    // The picks of the pair reads at AA, BA, AB and BB.
    alignas(64) std::uint64_t picks[4][kBlockSamples];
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
    const auto cell = [&](Real c, double* fraction, std::uint64_t* bits, Real* valid) {
      // -1 where c < 0, else +0, added rather than 1 subtracted: -0
      // truncates to -0, and -0 + +0 gives cell +0, so that the fraction of
      // -0 is -0 - +0 = -0 as in the plain kernel.
      const Real below = (c < 0.0) & Real(-1.0);
      const Real index = V::truncateToReal(c) + below;
      V::store(fraction + s, c - index);
      V::storeWide(bits + s, V::asWide(index + kCellBitsOffset));
      // False for NaN, infinities and coordinates outside the domain.
      *valid &= (c & V::setBits(kMagnitudeBits)) < 2147483648.0;
    };
    Real valid = V::setBits(~std::uint64_t{0});
    cell(x, block->fx, block->xcell, &valid);
    cell(y, block->fy, block->ycell, &valid);
    cell(z, block->fz, block->zcell, &valid);
    V::store(block->valid + s, valid);
  }

  // Stage 2, one vector at sample s: the fades, which depend on the
  // fractions alone; kept out of the last stage, whose loop also runs the
  // hash chain and fills the reorder window.
  static void fades(Block* block, std::int32_t s) {
    V::store(block->u + s, fade(V::load(block->fx + s)));
    V::store(block->v + s, fade(V::load(block->fy + s)));
    V::store(block->w + s, fade(V::load(block->fz + s)));
  }

  // Stage 3, one sample: the hash chain by scalar reads, each entry a read
  // of its own (a load costs less than splitting a wider one), the reduced
  // y and z cells added once to the tables' addresses. The last level reads
  // the picks of both corners of a pair (the corners at z and z + 1).
  static void hashChain(Block* block, std::int32_t s) {
    // Sums in size_t: no index can wrap, so none needs widening before a read.
    const std::size_t xi = static_cast<std::uint8_t>(block->xcell[s]);
    const std::uint8_t* p = kPermutationBytes.entries;
    const std::uint8_t* py = p + static_cast<std::uint8_t>(block->ycell[s]);
    const std::uint64_t* pz =
        kGradientPairPicks.entries + static_cast<std::uint8_t>(block->zcell[s]);
    const std::size_t a = p[xi], b = p[xi + 1];
    block->picks[0][s] = pz[py[a]];
    block->picks[1][s] = pz[py[b]];
    block->picks[2][s] = pz[py[a + 1]];
    block->picks[3][s] = pz[py[b + 1]];
  }

  // Stage 4, one vector at sample s: corner gradients and the
  // interpolation tree.
  static Real blend(const Block& block, std::int32_t s) {
    const Real fx = V::load(block.fx + s), fy = V::load(block.fy + s), fz = V::load(block.fz + s);
    const Real u = V::load(block.u + s), v = V::load(block.v + s), w = V::load(block.w + s);
    const Real fx1 = fx - 1.0, fy1 = fy - 1.0, fz1 = fz - 1.0;
    const Wide aa = V::loadWide(block.picks[0] + s), ba = V::loadWide(block.picks[1] + s);
    const Wide ab = V::loadWide(block.picks[2] + s), bb = V::loadWide(block.picks[3] + s);

    const Real g000 = Dot::template dot<kLowCornerBytes>(aa, fx, fy, fz);
    const Real g100 = Dot::template dot<kLowCornerBytes>(ba, fx1, fy, fz);
    const Real g010 = Dot::template dot<kLowCornerBytes>(ab, fx, fy1, fz);
    const Real g110 = Dot::template dot<kLowCornerBytes>(bb, fx1, fy1, fz);
    const Real g001 = Dot::template dot<kHighCornerBytes>(aa, fx, fy, fz1);
    const Real g101 = Dot::template dot<kHighCornerBytes>(ba, fx1, fy, fz1);
    const Real g011 = Dot::template dot<kHighCornerBytes>(ab, fx, fy1, fz1);
    const Real g111 = Dot::template dot<kHighCornerBytes>(bb, fx1, fy1, fz1);

    const Real x00 = lerp(u, g000, g100);
    const Real x10 = lerp(u, g010, g110);
    const Real x01 = lerp(u, g001, g101);
    const Real x11 = lerp(u, g011, g111);
    const Real y0 = lerp(v, x00, x10);
    const Real y1 = lerp(v, x01, x11);
    const Real result = lerp(w, y0, y1);
    return select(V::load(block.valid + s), result, V::setBits(kResultNaNBits));
  }

  // The vector stages after the first, each a loop of its own.
  static void laterStages(Block* block, std::int32_t samples) {
    for (std::int32_t s = 0; s < samples; s += V::kLanes) fades(block, s);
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
