// The simplex noise kernel over a run of samples, several lanes at once,
// written once over the Float4 or Float8 lanes of simd/lanes_*.h.
// Every lane does the operations of simplexNoise3 in the same order and
// precision, so each result is that of the scalar kernel, bit for bit:
//   - single precision, except the skew and unskew products and the corner
//     constants, which are widened, done in double and rounded back;
//   - cell indices by the truncating conversion, whose out-of-range value
//     is -2^31 as the scalar rule says, then one less unless v lies above;
//   - no branch on data: the simplex choice is a set of comparison masks,
//     gradient selection and sign flips are blends and xors, and a corner
//     outside its radius contributes +0 by a mask.
// A vector that holds a NaN coordinate, and the tail shorter than a vector,
// go to the plain kernel itself, so NaN payloads and signs come out as it
// makes them.
#ifndef NOISE_GRADIENT_SIMPLEX_BATCH_H
#define NOISE_GRADIENT_SIMPLEX_BATCH_H

#include <cstdint>

#include "gradient/run_kernels.h"
#include "gradient/block_runner.h"
#include "gradient/permutation_pairs.h"
#include "gradient/simplex_kernel.h"

namespace noise {
namespace {

constexpr std::uint32_t kQuietNaNBits = 0x7FC00000u;  // the one NaN of the results

template <typename V>
struct SimplexBatch {
  using Real = typename V::Real;
  using Index = typename V::Index;

  static Index cellIndex(Real v) {
    const Index c = V::truncate(v);
    // c when v > c, else c - 1 (wrapping): the mask is -1 where v > c.
    const Index above = V::asIndex(V::greater(v, V::toReal(c)));
    return V::sub(V::sub(c, V::setIndex(1)), above);
  }

  // As gradientDot in single precision; only the hash's low four bits
  // count, and the shifts keep higher bits out of the sign bit.
  static Real gradientDot(Index hash, Real x, Real y, Real z) {
    const Real u = V::ifSignThenElse(V::template shiftLeft<28>(hash), y, x);
    const Index vIsY = V::equal(V::bitAnd(hash, V::setIndex(12)), V::setIndex(0));
    const Index vIsX = V::equal(V::bitAnd(hash, V::setIndex(13)), V::setIndex(12));
    const Real v = V::ifSignThenElse(vIsY, y, V::ifSignThenElse(vIsX, x, z));
    const Index signU = V::template shiftLeft<31>(hash);
    const Index signV = V::template shiftLeft<31>(V::template shiftRight<1>(hash));
    return V::add(V::flip(u, signU), V::flip(v, signV));
  }

  static Real contribution(Index hash, Real dx, Real dy, Real dz) {
    Real tc = V::sub(V::set(kRadiusSquared), V::mul(dx, dx));
    tc = V::sub(tc, V::mul(dy, dy));
    tc = V::sub(tc, V::mul(dz, dz));
    Real q = V::mul(tc, tc);
    q = V::mul(q, q);
    const Real n = V::mul(q, gradientDot(hash, dx, dy, dz));
    // +0 where tc < 0; a NaN tc is kept.
    return V::bitAndNot(V::less(tc, V::set(0.0f)), n);
  }

  // (base - lattice) in single, plus a constant in double, rounded to single.
  static Real cornerOffset(Real base, Real lattice, double constant) {
    return V::addInDouble(V::sub(base, lattice), constant);
  }

  // The tetrahedron holding the point, from the scalar kernel's
  // comparisons, as lane masks of the lattice offsets of corners 1 and 2.
  struct Choice {
    Real i1, j1, k1, i2, j2, k2;
  };

  static Choice choose(Real x0, Real y0, Real z0) {
    const Real xy = V::greaterEqual(x0, y0);
    const Real yz = V::greaterEqual(y0, z0);
    const Real xz = V::greaterEqual(x0, z0);
    const Real zy = V::greater(z0, y0);
    const Real zx = V::greater(z0, x0);
    Choice c;
    c.i1 = V::bitAnd(xy, V::bitOr(yz, xz));
    c.j1 = V::bitNot(V::bitOr(xy, zy));
    c.k1 = V::bitNot(V::bitOr(c.i1, c.j1));
    c.i2 = V::bitOr(xy, V::bitNot(V::bitOr(zy, zx)));
    c.j2 = V::bitOr(V::bitNot(xy), yz);
    c.k2 = V::bitNot(V::bitAnd(c.i2, c.j2));
    return c;
  }

  // What the first pass keeps of one vector of samples for the second.
  struct Lattice {
    Real x0, y0, z0;
    Index h0, h1, h2, h3;
    bool nan;
  };

  // Skew, cell, unskew, simplex choice and the hash chains: three dependent
  // table reads.
  static Lattice lattice(Real x, Real y, Real z) {
    const Real s = V::mulInDouble(V::add(V::add(x, y), z), kSkewFactor);
    const Index i = cellIndex(V::add(x, s));
    const Index j = cellIndex(V::add(y, s));
    const Index k = cellIndex(V::add(z, s));
    const Real t = V::mulInDouble(V::toReal(V::add(V::add(i, j), k)), kUnskewFactor);
    const Real x0 = V::sub(x, V::sub(V::toReal(i), t));
    const Real y0 = V::sub(y, V::sub(V::toReal(j), t));
    const Real z0 = V::sub(z, V::sub(V::toReal(k), t));
    const Choice c = choose(x0, y0, z0);

    // Nested lookups, z innermost. A pair read at n gives P[n] (low half)
    // and P[n + 1] (high half), so two reads at the y level serve every
    // (y, z) lattice offset; the x level reads one hash per corner.
    const std::uint32_t* p = kPermutationPairs.entries;
    const Index low8 = V::setIndex(255), low16 = V::setIndex(0xFFFF);
    const Index ii = V::bitAnd(i, low8), jj = V::bitAnd(j, low8), kk = V::bitAnd(k, low8);
    const Index pz = V::lookup(p, kk);
    const Index py0 = V::lookup(p, V::add(jj, V::bitAnd(pz, low16)));  // (b, c) = (0, 0), (1, 0)
    const Index py1 = V::lookup(p, V::add(jj, V::template shiftRight<16>(pz)));  // (0, 1), (1, 1)
    const Index y00 = V::bitAnd(py0, low16), y10 = V::template shiftRight<16>(py0);
    const Index y01 = V::bitAnd(py1, low16), y11 = V::template shiftRight<16>(py1);
    const Index oneI = V::setIndex(1);
    const auto pick = [&](Real jMask, Real kMask) {
      const Index jm = V::asIndex(jMask), km = V::asIndex(kMask);
      return V::ifThenElse(km, V::ifThenElse(jm, y11, y01), V::ifThenElse(jm, y10, y00));
    };
    Lattice l{x0, y0, z0, {}, {}, {}, {}, V::anyNaN(x, y, z)};
    l.h0 = V::lookup(p, V::add(ii, y00));
    l.h1 = V::lookup(p, V::add(V::add(ii, V::bitAnd(V::asIndex(c.i1), oneI)), pick(c.j1, c.k1)));
    l.h2 = V::lookup(p, V::add(V::add(ii, V::bitAnd(V::asIndex(c.i2), oneI)), pick(c.j2, c.k2)));
    l.h3 = V::lookup(p, V::add(V::add(ii, oneI), y11));
    return l;
  }

  // Corner offsets, the four contributions, their sum and the scale.
  static Real blend(const Lattice& l) {
    const Real x0 = l.x0, y0 = l.y0, z0 = l.z0;
    const Choice c = choose(x0, y0, z0);
    const Real one = V::set(1.0f);
    const Real x1 = cornerOffset(x0, V::bitAnd(c.i1, one), kUnskewFactor);
    const Real y1 = cornerOffset(y0, V::bitAnd(c.j1, one), kUnskewFactor);
    const Real z1 = cornerOffset(z0, V::bitAnd(c.k1, one), kUnskewFactor);
    const Real x2 = cornerOffset(x0, V::bitAnd(c.i2, one), kCorner2Offset);
    const Real y2 = cornerOffset(y0, V::bitAnd(c.j2, one), kCorner2Offset);
    const Real z2 = cornerOffset(z0, V::bitAnd(c.k2, one), kCorner2Offset);
    const Real x3 = cornerOffset(x0, one, kCorner3Offset);
    const Real y3 = cornerOffset(y0, one, kCorner3Offset);
    const Real z3 = cornerOffset(z0, one, kCorner3Offset);

    const Real n0 = contribution(l.h0, x0, y0, z0);
    const Real n1 = contribution(l.h1, x1, y1, z1);
    const Real n2 = contribution(l.h2, x2, y2, z2);
    const Real n3 = contribution(l.h3, x3, y3, z3);
    const Real result = V::mul(V::add(V::add(V::add(n0, n1), n2), n3), V::set(kSimplexScale));
    // Infinite coordinates make NaN by arithmetic, whose sign differs
    // between processors; the plain kernel gives every NaN result one pattern.
    return V::ifThenElse(V::equal(result, result), result, V::setBits(kQuietNaNBits));
  }

  // The block runner's view of this kernel.
  using Vector = V;
  static constexpr std::int32_t kBlockVectors = 8;
  static Real load(const double* p) { return V::loadRounded(p); }
  static Real zero() { return V::zero(); }
  static void store(double* p, Real v) { V::storeWidened(p, v); }
  static constexpr RunKernel plainRun = simplexRunPlain;
};

}  // namespace
}  // namespace noise

#endif
