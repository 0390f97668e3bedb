// Thin SSE2 wrappers for the batch kernels, for processors without AVX2:
// four doubles (as two registers) or four floats per vector, with the same
// operations as the AVX2 wrappers. SSE2 has no blend and no gather, so a
// select is and/andnot/or and a table read is one load per lane. Each
// operation is one rounded IEEE 754 operation on every lane.
//
// The types live in an unnamed namespace, so the templates instantiated over
// them have internal linkage.
#ifndef NOISE_GRADIENT_SIMD_SSE2_H
#define NOISE_GRADIENT_SIMD_SSE2_H

#include <emmintrin.h>

#include <cstdint>

namespace noise {
namespace {

// Gives batch kernels stateless lane operations under the same names for doubles and floats.
// Samples come in from double arrays, comparisons turn them into lane masks, and truncation turns
// them into 32-bit indices that must be brought within the table before a lookup. For doubles, the
// values read are widened to 64-bit lanes so that a shift can move a hash bit to the sign
// position; for floats, the 32-bit lanes already match. Those bits then steer selectBySign and
// flip.
inline __m128i sse2Lookup(const std::uint32_t* table, __m128i index) {
  alignas(16) std::int32_t at[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
  return _mm_setr_epi32(static_cast<int>(table[at[0]]), static_cast<int>(table[at[1]]),
                        static_cast<int>(table[at[2]]), static_cast<int>(table[at[3]]));
}

// Works bit by bit, so each mask lane must be all ones or all zeros; a partly set lane would blend
// the bits of a and b.
inline __m128i sse2Select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, b), _mm_andnot_si128(mask, a));
}

// Lanes 0 and 1 live in low, lanes 2 and 3 in high. An Index keeps all four 32-bit lanes in one
// register, so conversions to and from Real must split or join it in that order.
struct Sse2Double {
  static constexpr int kLanes = 4;
  struct Real {
    __m128d low, high;
  };
  using Index = __m128i;
  struct Wide {
    __m128i low, high;
  };

  static Real load(const double* p) { return {_mm_loadu_pd(p), _mm_loadu_pd(p + 2)}; }
  static void store(double* p, Real v) {
    _mm_storeu_pd(p, v.low);
    _mm_storeu_pd(p + 2, v.high);
  }
  static Real broadcast(double v) { return {_mm_set1_pd(v), _mm_set1_pd(v)}; }
  static Real add(Real a, Real b) { return {_mm_add_pd(a.low, b.low), _mm_add_pd(a.high, b.high)}; }
  static Real sub(Real a, Real b) { return {_mm_sub_pd(a.low, b.low), _mm_sub_pd(a.high, b.high)}; }
  static Real mul(Real a, Real b) { return {_mm_mul_pd(a.low, b.low), _mm_mul_pd(a.high, b.high)}; }
  static Real bitAnd(Real a, Real b) { return {_mm_and_pd(a.low, b.low), _mm_and_pd(a.high, b.high)}; }
  static Real bitOr(Real a, Real b) { return {_mm_or_pd(a.low, b.low), _mm_or_pd(a.high, b.high)}; }
  // An ordered comparison: a NaN on either side gives an all-zeros lane. The same holds for
  // greaterEqual, so neither is the complement of the other.
  static Real less(Real a, Real b) { return {_mm_cmplt_pd(a.low, b.low), _mm_cmplt_pd(a.high, b.high)}; }
  static Real greaterEqual(Real a, Real b) {
    return {_mm_cmpge_pd(a.low, b.low), _mm_cmpge_pd(a.high, b.high)};
  }
  static bool anyNaN(Real a, Real b, Real c) {
    // Comparing a with b catches a NaN in either, which leaves c to be compared with itself. The
    // result covers all four lanes together and does not tell which one held the NaN.
    const __m128d low = _mm_or_pd(_mm_cmpunord_pd(a.low, b.low), _mm_cmpunord_pd(c.low, c.low));
    const __m128d high = _mm_or_pd(_mm_cmpunord_pd(a.high, b.high), _mm_cmpunord_pd(c.high, c.high));
    return _mm_movemask_pd(_mm_or_pd(low, high)) != 0;
  }
  static Real select(Real mask, Real a, Real b) {
    return {_mm_or_pd(_mm_and_pd(mask.low, b.low), _mm_andnot_pd(mask.low, a.low)),
            _mm_or_pd(_mm_and_pd(mask.high, b.high), _mm_andnot_pd(mask.high, a.high))};
  }

  static Index truncate(Real v) {
    // Each conversion leaves two integers in the lower half of its register, and the unpack joins
    // those halves. Rounding is toward zero, so -1.5 gives -1; NaN and out-of-range lanes give
    // -2^31.
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(v.low), _mm_cvttpd_epi32(v.high));
  }
  // The conversion reads just the two lowest integers, so the 8-byte shift brings lanes 2 and 3
  // down for high. Every 32-bit integer is exact in a double.
  static Real toReal(Index i) { return {_mm_cvtepi32_pd(i), _mm_cvtepi32_pd(_mm_srli_si128(i, 8))}; }
  static Index add(Index a, Index b) { return _mm_add_epi32(a, b); }
  // Two's complement makes a low-bit mask wrap negative indices too: -1 & 255 is 255.
  static Index bitAnd(Index a, std::int32_t bits) { return _mm_and_si128(a, _mm_set1_epi32(bits)); }
  // Zeros are shifted in, so an entry with its top bit set does not smear: 0x97000000 shifted by
  // 16 is 0x9700.
  template <int kBits>
  static Index shiftRight(Index a) { return _mm_srli_epi32(a, kBits); }
  static Index lookup(const std::uint32_t* table, Index index) { return sse2Lookup(table, index); }
  static void lookup2(const std::uint32_t* table, Index a, Index b, Index* ra, Index* rb) {
    *ra = sse2Lookup(table, a);
    *rb = sse2Lookup(table, b);
  }

  static Wide widen(Index i) {
    const __m128i zero = _mm_setzero_si128();
    // Interleaving with zero puts each integer in the low half of a 64-bit lane, which is zero
    // extension on a little-endian target.
    return {_mm_unpacklo_epi32(i, zero), _mm_unpackhi_epi32(i, zero)};
  }
  // A shift by 60 takes bit 3 to bit 63, so 8 becomes the sign bit alone.
  template <int kBits>
  static Wide shiftLeft(Wide w) { return {_mm_slli_epi64(w.low, kBits), _mm_slli_epi64(w.high, kBits)}; }
  template <int kBits>
  static Wide shiftRight(Wide w) { return {_mm_srli_epi64(w.low, kBits), _mm_srli_epi64(w.high, kBits)}; }
  static Wide bitAnd(Wide w, std::int64_t bits) {
    const __m128i b = _mm_set1_epi64x(bits);
    return {_mm_and_si128(w.low, b), _mm_and_si128(w.high, b)};
  }
  // Lanes hold values below 2^32, so the low halves decide; their mask is
  // copied to the whole lane.
  static Wide equal(Wide w, std::int64_t value) {
    const __m128i v = _mm_set1_epi64x(value);
    // 0xA0 picks 32-bit elements 0, 0, 2, 2, overwriting each upper half's own comparison result.
    return {_mm_shuffle_epi32(_mm_cmpeq_epi32(w.low, v), 0xA0),
            _mm_shuffle_epi32(_mm_cmpeq_epi32(w.high, v), 0xA0)};
  }
  // b where bit 63 of the lane is set, a elsewhere.
  static Real selectBySign(Wide mask, Real a, Real b) {
    // SSE2 has no 64-bit arithmetic shift. The 32-bit one spreads bit 63 over the upper half of
    // each lane, and 0xF5 (elements 1, 1, 3, 3) copies that half over the lower one, giving the
    // full mask select needs.
    const __m128d low = _mm_castsi128_pd(_mm_shuffle_epi32(_mm_srai_epi32(mask.low, 31), 0xF5));
    const __m128d high = _mm_castsi128_pd(_mm_shuffle_epi32(_mm_srai_epi32(mask.high, 31), 0xF5));
    return select({low, high}, a, b);
  }
  // Every set bit is flipped, so bits must be cleared except for bit 63 if only the sign is to
  // change.
  static Real flip(Real a, Wide bits) {
    return {_mm_xor_pd(a.low, _mm_castsi128_pd(bits.low)),
            _mm_xor_pd(a.high, _mm_castsi128_pd(bits.high))};
  }
};

struct Sse2Float {
  static constexpr int kLanes = 4;
  using Real = __m128;
  using Index = __m128i;

  static Real loadRounded(const double* p) {
    // Each conversion yields two floats in the lower half; movelh places the second pair above the
    // first, keeping sample order.
    return _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(p)), _mm_cvtpd_ps(_mm_loadu_pd(p + 2)));
  }
  static void storeWidened(double* p, Real v) {
    _mm_storeu_pd(p, _mm_cvtps_pd(v));
    // movehl brings lanes 2 and 3 down, since the widening reads only the lower two floats.
    // Widening is exact.
    _mm_storeu_pd(p + 2, _mm_cvtps_pd(_mm_movehl_ps(v, v)));
  }
  static Real zero() { return _mm_setzero_ps(); }
  static Real broadcast(float v) { return _mm_set1_ps(v); }
  static Real add(Real a, Real b) { return _mm_add_ps(a, b); }
  static Real sub(Real a, Real b) { return _mm_sub_ps(a, b); }
  static Real mul(Real a, Real b) { return _mm_mul_ps(a, b); }
  static Real bitAnd(Real a, Real b) { return _mm_and_ps(a, b); }
  static Real bitAndNot(Real a, Real b) { return _mm_andnot_ps(a, b); }  // ~a & b
  static Real bitOr(Real a, Real b) { return _mm_or_ps(a, b); }
  static Real bitNot(Real a) { return _mm_xor_ps(a, _mm_castsi128_ps(_mm_set1_epi32(-1))); }
  static Real less(Real a, Real b) { return _mm_cmplt_ps(a, b); }
  static Real greater(Real a, Real b) { return _mm_cmpgt_ps(a, b); }
  static Real greaterEqual(Real a, Real b) { return _mm_cmpge_ps(a, b); }
  static bool anyNaN(Real a, Real b, Real c) {
    return _mm_movemask_ps(_mm_or_ps(_mm_cmpunord_ps(a, b), _mm_cmpunord_ps(c, c))) != 0;
  }

  // k stays a double, so the product is rounded to float once, at the end; a float multiply would
  // first round k and could give different bits.
  static Real mulInDouble(Real a, double k) {
    const __m128d factor = _mm_set1_pd(k);
    return _mm_movelh_ps(_mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(a), factor)),
                         _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(a, a)), factor)));
  }
  static Real addInDouble(Real a, double k) {
    const __m128d term = _mm_set1_pd(k);
    return _mm_movelh_ps(_mm_cvtpd_ps(_mm_add_pd(_mm_cvtps_pd(a), term)),
                         _mm_cvtpd_ps(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(a, a)), term)));
  }

  static Index truncate(Real v) { return _mm_cvttps_epi32(v); }
  static Real toReal(Index i) { return _mm_cvtepi32_ps(i); }
  // Reinterprets the bits without converting: a set lane becomes the integer -1, so subtracting a
  // mask from an index adds 1 where it is set.
  static Index asIndex(Real mask) { return _mm_castps_si128(mask); }
  static Index add(Index a, Index b) { return _mm_add_epi32(a, b); }
  static Index sub(Index a, Index b) { return _mm_sub_epi32(a, b); }
  static Index constant(std::int32_t v) { return _mm_set1_epi32(v); }
  static Index bitAnd(Index a, Index b) { return _mm_and_si128(a, b); }
  static Index bitAnd(Index a, std::int32_t bits) { return _mm_and_si128(a, _mm_set1_epi32(bits)); }
  static Index equal(Index a, std::int32_t value) { return _mm_cmpeq_epi32(a, _mm_set1_epi32(value)); }
  template <int kBits>
  static Index shiftLeft(Index a) { return _mm_slli_epi32(a, kBits); }
  template <int kBits>
  static Index shiftRight(Index a) { return _mm_srli_epi32(a, kBits); }
  static Index select(Index mask, Index a, Index b) { return sse2Select(mask, a, b); }
  // b where bit 31 of the lane is set, a elsewhere.
  static Real selectBySign(Index mask, Real a, Real b) {
    // The arithmetic shift copies bit 31 across its lane, so the lower bits of mask have no
    // influence.
    const __m128 full = _mm_castsi128_ps(_mm_srai_epi32(mask, 31));
    return _mm_or_ps(_mm_and_ps(full, b), _mm_andnot_ps(full, a));
  }
  static Real flip(Real a, Index bits) { return _mm_xor_ps(a, _mm_castsi128_ps(bits)); }
  static Index lookup(const std::uint32_t* table, Index index) { return sse2Lookup(table, index); }
};

}  // namespace
}  // namespace noise

#endif
