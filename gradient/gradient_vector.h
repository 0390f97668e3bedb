// The improved gradient noise kernel over a run of samples, several lanes at
// once, written once over the double lane types of simd/lanes.h. Every lane
// does the operations of gradientNoise3 in the same order and precision, so
// each result is that of the plain kernel, bit for bit:
//   - cells by truncation, less one below zero; converted back to double
//     the cell is exact in the domain, and the fraction is one subtraction;
//   - the hash chain by scalar table reads, which cost less than gathers
//     and overlap with the vector arithmetic of earlier samples;
//   - no branch on data: gradient selection and sign flips are blends and
//     xors driven by the bits of kGradientPairPicks (gradient_picks.h);
//   - a NaN, an infinite coordinate or one at or beyond +-2^31 truncates to
//     -2^31, which no coordinate inside the domain does, and such a lane
//     gives the plain kernel's one NaN by a final blend.
// The tail shorter than a vector goes to the plain kernel.
#ifndef NOISE_GRADIENT_GRADIENT_VECTOR_H
#define NOISE_GRADIENT_GRADIENT_VECTOR_H

#include <cstddef>
#include <cstdint>

#include "gradient/block_runner.h"
#include "gradient/gradient_picks.h"
#include "gradient/permutation_pairs.h"
#include "gradient/run_variants.h"
#include "simd/result_nan.h"

namespace noise {
namespace {

// Constants by bit pattern.
constexpr std::uint64_t kSignBit = 0x8000000000000000u;

template <typename V>
struct GradientBatch {
  using Real = typename V::Real;
  using Index = typename V::Index;
  using Wide = typename V::Wide;
  using Dot = PickedDot<V, 63>;

  static constexpr std::int32_t kBlockSamples = 64;

  // What the stages pass on, per sample of a block.
  struct Block {
    alignas(64) double fx[kBlockSamples], fy[kBlockSamples], fz[kBlockSamples];
    alignas(64) double u[kBlockSamples], v[kBlockSamples], w[kBlockSamples];  // the fades
    alignas(64) double invalid[kBlockSamples];  // lane masks: NaN or outside the domain
    alignas(64) std::uint32_t xi[kBlockSamples], yi[kBlockSamples], zi[kBlockSamples];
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
    const auto cell = [&](Real c, double* fraction, std::uint32_t* reduced, Real* invalid) {
      const Real truncated = V::toReal(V::truncate(c));
      const Real below = (c < 0.0) & Real(1.0);  // 1 where c < 0, else +0
      const Real index = truncated - below;
      V::store(fraction + s, c - index);
      V::storeIndex(reduced + s, V::truncate(index) & Index(255));
      *invalid |= truncated == -2147483648.0;
    };
    Real invalid = 0.0;
    cell(x, block->fx, block->xi, &invalid);
    cell(y, block->fy, block->yi, &invalid);
    cell(z, block->fz, block->zi, &invalid);
    V::store(block->invalid + s, invalid);
  }

  // Stage 2, one vector at sample s: the fades, which depend on the
  // fractions alone; kept out of the last stage, whose loop also runs the
  // hash chain and fills the reorder window.
  static void fades(Block* block, std::int32_t s) {
    V::store(block->u + s, fade(V::load(block->fx + s)));
    V::store(block->v + s, fade(V::load(block->fy + s)));
    V::store(block->w + s, fade(V::load(block->fz + s)));
  }

  // Stage 3, one sample: the hash chain by scalar reads. Each pair read
  // gives P[n] (low half) and P[n + 1] (high half); the last level reads
  // the picks of both corners of a pair (the corners at z and z + 1).
  static void hashChain(Block* block, std::int32_t s) {
    // Sums in size_t: no index can wrap, so none needs widening before a read.
    const std::uint32_t* p = kPermutationPairs.entries;
    const std::uint64_t* picks = kGradientPairPicks.entries;
    const std::size_t yi = block->yi[s], zi = block->zi[s];
    const std::size_t px = p[block->xi[s]];
    const std::size_t pa = p[(px & 0xFFFFu) + yi];
    const std::size_t pb = p[(px >> 16) + yi];
    block->picks[0][s] = picks[(pa & 0xFFFFu) + zi];
    block->picks[1][s] = picks[(pb & 0xFFFFu) + zi];
    block->picks[2][s] = picks[(pa >> 16) + zi];
    block->picks[3][s] = picks[(pb >> 16) + zi];
  }

  // Stage 4, one vector at sample s: corner gradients and the
  // interpolation tree.
  static Real blend(const Block& block, std::int32_t s) {
    const Real fx = V::load(block.fx + s), fy = V::load(block.fy + s), fz = V::load(block.fz + s);
    const Real u = V::load(block.u + s), v = V::load(block.v + s), w = V::load(block.w + s);
    const Real fx1 = fx - 1.0, fy1 = fy - 1.0, fz1 = fz - 1.0;
    const Wide sign = kSignBit;
    const Wide aa = V::loadWide(block.picks[0] + s), ba = V::loadWide(block.picks[1] + s);
    const Wide ab = V::loadWide(block.picks[2] + s), bb = V::loadWide(block.picks[3] + s);

    const Real g000 = Dot::template dot<kLowCornerBits>(aa, sign, fx, fy, fz);
    const Real g100 = Dot::template dot<kLowCornerBits>(ba, sign, fx1, fy, fz);
    const Real g010 = Dot::template dot<kLowCornerBits>(ab, sign, fx, fy1, fz);
    const Real g110 = Dot::template dot<kLowCornerBits>(bb, sign, fx1, fy1, fz);
    const Real g001 = Dot::template dot<kHighCornerBits>(aa, sign, fx, fy, fz1);
    const Real g101 = Dot::template dot<kHighCornerBits>(ba, sign, fx1, fy, fz1);
    const Real g011 = Dot::template dot<kHighCornerBits>(ab, sign, fx, fy1, fz1);
    const Real g111 = Dot::template dot<kHighCornerBits>(bb, sign, fx1, fy1, fz1);

    const Real x00 = lerp(u, g000, g100);
    const Real x10 = lerp(u, g010, g110);
    const Real x01 = lerp(u, g001, g101);
    const Real x11 = lerp(u, g011, g111);
    const Real y0 = lerp(v, x00, x10);
    const Real y1 = lerp(v, x01, x11);
    const Real result = lerp(w, y0, y1);
    return select(V::load(block.invalid + s), V::setBits(kResultNaNBits), result);
  }

  // The vector stages after the first, each a loop of its own.
  static void laterStages(Block* block, std::int32_t samples) {
    for (std::int32_t s = 0; s < samples; s += V::kLanes) fades(block, s);
  }

  // The block runner's view of this kernel.
  using Vector = V;
  static Real load(const double* p) { return V::load(p); }
  static void store(double* p, Real v) { V::store(p, v); }
  static constexpr RunKernel plainRun = gradientRunPlain;
};

}  // namespace
}  // namespace noise

#endif
