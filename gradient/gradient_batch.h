// The improved gradient noise kernel over a run of samples, several lanes at
// once, written once over the Double4 lanes of simd/lanes_*.h. Every lane
// does the operations of gradientNoise3 in the same order and precision, so
// each result is that of the plain kernel, bit for bit:
//   - cells by truncation, less one below zero; converted back to double
//     the cell is exact in the domain, and the fraction is one subtraction;
//   - no branch on data: gradient selection and sign flips are blends and
//     xors driven by the hash bits;
//   - coordinates at or beyond +-2^31, or infinite, give the scalar
//     kernel's NaN by a final blend.
// A vector that holds a NaN coordinate, and the tail shorter than a vector,
// go to the plain kernel itself, so NaN payloads and signs come out as it
// makes them.
#ifndef NOISE_GRADIENT_GRADIENT_BATCH_H
#define NOISE_GRADIENT_GRADIENT_BATCH_H

#include <cstdint>

#include "gradient/run_kernels.h"
#include "gradient/block_runner.h"
#include "gradient/permutation_pairs.h"

namespace noise {
namespace {

// Constants by bit pattern.
constexpr std::uint64_t kSignBit = 0x8000000000000000u;
constexpr std::uint64_t kQuietNaNBits = 0x7FF8000000000000u;  // the one NaN of the results

template <typename V>
struct GradientBatch {
  using Real = typename V::Real;
  using Index = typename V::Index;
  using Wide = typename V::Wide;

  static Real fade(Real t) {
    Real a = V::mul(t, V::set(6.0));
    a = V::sub(a, V::set(15.0));
    a = V::mul(a, t);
    a = V::add(a, V::set(10.0));
    Real b = V::mul(t, t);
    b = V::mul(b, t);
    return V::mul(a, b);
  }

  static Real lerp(Real t, Real a, Real b) { return V::add(V::mul(V::sub(b, a), t), a); }

  // The hash's low four bits: bit 3 picks u = y over x; v is y when bits 3
  // and 2 are clear, x for 12 and 14, z otherwise; bits 0 and 1 flip the
  // signs of u and v. Bits above 3 do not matter, except that the shifts
  // below must not move them into bit 63 of a mask that is xored.
  static Real gradientDot(Wide hash, Real x, Real y, Real z) {
    const Real u = V::ifSignThenElse(V::template shiftLeft<60>(hash), y, x);
    const Wide vIsY = V::equal(V::bitAnd(hash, V::setWide(12)), V::setWide(0));
    const Wide vIsX = V::equal(V::bitAnd(hash, V::setWide(13)), V::setWide(12));
    const Real v = V::ifSignThenElse(vIsY, y, V::ifSignThenElse(vIsX, x, z));
    const Wide signU = V::template shiftLeft<63>(hash);
    const Wide signV = V::bitAnd(V::template shiftLeft<62>(hash), V::setWide(kSignBit));
    return V::add(V::flip(u, signU), V::flip(v, signV));
  }

  struct Cell {
    Real fraction;
    Index reduced;  // the cell's low eight bits
  };

  static Cell cell(Real c) {
    const Real truncated = V::toReal(V::truncate(c));
    const Real below = V::bitAnd(V::less(c, V::set(0.0)), V::set(1.0));
    const Real index = V::sub(truncated, below);
    return {V::sub(c, index), V::bitAnd(V::truncate(index), V::setIndex(255))};
  }

  // What the first pass keeps of one vector of samples for the second.
  struct Lattice {
    Real fx, fy, fz;
    Index aa, ba, ab, bb;  // pair reads: the corner at z low, at z + 1 high
    Real outside;          // |c| >= 2^31 in some coordinate (infinities too)
    bool nan;
  };

  // Cells, fractions and the hash chain: three dependent table reads.
  static Lattice lattice(Real x, Real y, Real z) {
    const Cell cx = cell(x);
    const Cell cy = cell(y);
    const Cell cz = cell(z);

    // Each pair read gives P[n] (low half) and P[n + 1] (high half).
    const std::uint32_t* p = kPermutationPairs.entries;
    const Index low16 = V::setIndex(0xFFFF);
    const Index px = V::lookup(p, cx.reduced);
    const Index a = V::add(V::bitAnd(px, low16), cy.reduced);
    const Index b = V::add(V::template shiftRight<16>(px), cy.reduced);
    Index pa, pb;
    V::lookup2(p, a, b, &pa, &pb);
    const Index aa = V::add(V::bitAnd(pa, low16), cz.reduced);
    const Index ab = V::add(V::template shiftRight<16>(pa), cz.reduced);
    const Index ba = V::add(V::bitAnd(pb, low16), cz.reduced);
    const Index bb = V::add(V::template shiftRight<16>(pb), cz.reduced);

    const Real high = V::set(2147483648.0);
    const Real low = V::set(-2147483648.0);
    const Real outside =
        V::bitOr(V::bitOr(V::bitOr(V::greaterEqual(x, high), V::greaterEqual(low, x)),
                          V::bitOr(V::greaterEqual(y, high), V::greaterEqual(low, y))),
                 V::bitOr(V::greaterEqual(z, high), V::greaterEqual(low, z)));
    Lattice l{cx.fraction, cy.fraction, cz.fraction, {}, {}, {}, {}, outside, V::anyNaN(x, y, z)};
    V::lookup2(p, aa, ba, &l.aa, &l.ba);
    V::lookup2(p, ab, bb, &l.ab, &l.bb);
    return l;
  }

  // Fades, corner gradients and the interpolation tree.
  static Real blend(const Lattice& l) {
    const Real fx = l.fx, fy = l.fy, fz = l.fz;
    const Real u = fade(fx), v = fade(fy), w = fade(fz);
    const Real one = V::set(1.0);
    const Real fx1 = V::sub(fx, one), fy1 = V::sub(fy, one), fz1 = V::sub(fz, one);
    const Wide haa = V::widen(l.aa), hba = V::widen(l.ba);
    const Wide hab = V::widen(l.ab), hbb = V::widen(l.bb);

    const Real g000 = gradientDot(haa, fx, fy, fz);
    const Real g100 = gradientDot(hba, fx1, fy, fz);
    const Real g010 = gradientDot(hab, fx, fy1, fz);
    const Real g110 = gradientDot(hbb, fx1, fy1, fz);
    const Real g001 = gradientDot(V::template shiftRight<16>(haa), fx, fy, fz1);
    const Real g101 = gradientDot(V::template shiftRight<16>(hba), fx1, fy, fz1);
    const Real g011 = gradientDot(V::template shiftRight<16>(hab), fx, fy1, fz1);
    const Real g111 = gradientDot(V::template shiftRight<16>(hbb), fx1, fy1, fz1);

    const Real x00 = lerp(u, g000, g100);
    const Real x10 = lerp(u, g010, g110);
    const Real x01 = lerp(u, g001, g101);
    const Real x11 = lerp(u, g011, g111);
    const Real y0 = lerp(v, x00, x10);
    const Real y1 = lerp(v, x01, x11);
    const Real result = lerp(w, y0, y1);
    return V::ifThenElse(l.outside, V::setBits(kQuietNaNBits), result);
  }

  // The block runner's view of this kernel.
  using Vector = V;
  static constexpr std::int32_t kBlockVectors = 16;
  static Real load(const double* p) { return V::load(p); }
  static Real zero() { return V::set(0.0); }
  static void store(double* p, Real v) { V::store(p, v); }
  static constexpr RunKernel plainRun = gradientRunPlain;
};

}  // namespace
}  // namespace noise

#endif
