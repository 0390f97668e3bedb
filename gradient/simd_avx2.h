// Thin AVX2 wrappers for the batch kernels: four doubles or eight floats per
// vector. Each operation is one rounded IEEE 754 operation on every lane,
// exactly as the scalar kernels do it; nothing here fuses a multiply and an
// add.
//
// Include only from a translation unit compiled for AVX2, and keep the types
// in an unnamed namespace: a template instantiated over them then has
// internal linkage, so no AVX2 code can stand in for a plain function of the
// same name elsewhere in a module.
#ifndef NOISE_GRADIENT_SIMD_AVX2_H
#define NOISE_GRADIENT_SIMD_AVX2_H

#include <immintrin.h>

#include <cstdint>

namespace noise {
namespace {

// Four doubles, with their cell indices as four 32-bit integers and their
// hashes as four 64-bit integers.
struct Avx2Double {
  static constexpr int kLanes = 4;
  using Real = __m256d;
  using Index = __m128i;
  using Wide = __m256i;

  static Real load(const double* p) { return _mm256_loadu_pd(p); }
  static void store(double* p, Real v) { _mm256_storeu_pd(p, v); }
  static Real broadcast(double v) { return _mm256_set1_pd(v); }
  static Real add(Real a, Real b) { return _mm256_add_pd(a, b); }
  static Real sub(Real a, Real b) { return _mm256_sub_pd(a, b); }
  static Real mul(Real a, Real b) { return _mm256_mul_pd(a, b); }
  static Real bitAnd(Real a, Real b) { return _mm256_and_pd(a, b); }
  static Real bitOr(Real a, Real b) { return _mm256_or_pd(a, b); }
  static Real less(Real a, Real b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static Real greaterEqual(Real a, Real b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
  static bool anyNaN(Real a, Real b, Real c) {
    const Real unordered =
        _mm256_or_pd(_mm256_cmp_pd(a, b, _CMP_UNORD_Q), _mm256_cmp_pd(c, c, _CMP_UNORD_Q));
    return _mm256_movemask_pd(unordered) != 0;
  }
  // b where the mask is set, a elsewhere (the mask is all ones or all zeros).
  static Real select(Real mask, Real a, Real b) { return _mm256_blendv_pd(a, b, mask); }

  // Truncation toward zero; NaN and out-of-range lanes give -2^31.
  static Index truncate(Real v) { return _mm256_cvttpd_epi32(v); }
  static Real toReal(Index i) { return _mm256_cvtepi32_pd(i); }
  static Index add(Index a, Index b) { return _mm_add_epi32(a, b); }
  static Index bitAnd(Index a, std::int32_t bits) { return _mm_and_si128(a, _mm_set1_epi32(bits)); }
  template <int kBits>
  static Index shiftRight(Index a) { return _mm_srli_epi32(a, kBits); }

  // Four table reads at 32-bit indices within the table.
  static Index lookup(const std::uint32_t* table, Index index) {
#ifdef NOISE_AVX2_SCALAR_LOOKUP
    return _mm_setr_epi32(static_cast<int>(table[_mm_cvtsi128_si32(index)]),
                          static_cast<int>(table[_mm_extract_epi32(index, 1)]),
                          static_cast<int>(table[_mm_extract_epi32(index, 2)]),
                          static_cast<int>(table[_mm_extract_epi32(index, 3)]));
#else
    return _mm_i32gather_epi32(reinterpret_cast<const int*>(table), index, 4);
#endif
  }

  // Two sets of four reads as one eight-lane gather, which costs little
  // more than a four-lane one.
  static void lookup2(const std::uint32_t* table, Index a, Index b, Index* ra, Index* rb) {
    const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
    const __m256i got = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), both, 4);
    *ra = _mm256_castsi256_si128(got);
    *rb = _mm256_extracti128_si256(got, 1);
  }

  // Hashes as 64-bit lanes, zero-extended, so that their bits can be moved
  // to a double's sign.
  static Wide widen(Index i) { return _mm256_cvtepu32_epi64(i); }
  template <int kBits>
  static Wide shiftLeft(Wide w) { return _mm256_slli_epi64(w, kBits); }
  template <int kBits>
  static Wide shiftRight(Wide w) { return _mm256_srli_epi64(w, kBits); }
  static Wide bitAnd(Wide w, std::int64_t bits) {
    return _mm256_and_si256(w, _mm256_set1_epi64x(bits));
  }
  static Wide equal(Wide w, std::int64_t value) {
    return _mm256_cmpeq_epi64(w, _mm256_set1_epi64x(value));
  }
  // b where bit 63 of the lane is set, a elsewhere; the other bits are not
  // looked at.
  static Real selectBySign(Wide mask, Real a, Real b) {
    return _mm256_blendv_pd(a, b, _mm256_castsi256_pd(mask));
  }
  static Real flip(Real a, Wide bits) { return _mm256_xor_pd(a, _mm256_castsi256_pd(bits)); }
};

// Eight floats and eight 32-bit integers.
struct Avx2Float {
  static constexpr int kLanes = 8;
  using Real = __m256;
  using Index = __m256i;

  // Each double rounded to the nearest float.
  static Real loadRounded(const double* p) {
    const __m128 low = _mm256_cvtpd_ps(_mm256_loadu_pd(p));
    const __m128 high = _mm256_cvtpd_ps(_mm256_loadu_pd(p + 4));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
  }
  static void storeWidened(double* p, Real v) {
    _mm256_storeu_pd(p, _mm256_cvtps_pd(_mm256_castps256_ps128(v)));
    _mm256_storeu_pd(p + 4, _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1)));
  }
  static Real zero() { return _mm256_setzero_ps(); }
  static Real broadcast(float v) { return _mm256_set1_ps(v); }
  static Real add(Real a, Real b) { return _mm256_add_ps(a, b); }
  static Real sub(Real a, Real b) { return _mm256_sub_ps(a, b); }
  static Real mul(Real a, Real b) { return _mm256_mul_ps(a, b); }
  static Real bitAnd(Real a, Real b) { return _mm256_and_ps(a, b); }
  static Real bitAndNot(Real a, Real b) { return _mm256_andnot_ps(a, b); }  // ~a & b
  static Real bitOr(Real a, Real b) { return _mm256_or_ps(a, b); }
  static Real bitNot(Real a) {
    return _mm256_xor_ps(a, _mm256_castsi256_ps(_mm256_set1_epi32(-1)));
  }
  static Real less(Real a, Real b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
  static Real greater(Real a, Real b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
  static Real greaterEqual(Real a, Real b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
  static bool anyNaN(Real a, Real b, Real c) {
    const Real unordered =
        _mm256_or_ps(_mm256_cmp_ps(a, b, _CMP_UNORD_Q), _mm256_cmp_ps(c, c, _CMP_UNORD_Q));
    return _mm256_movemask_ps(unordered) != 0;
  }

  // float(double(a) * k) and float(double(a) + k): widened exactly, one
  // double operation, rounded back to nearest.
  static Real mulInDouble(Real a, double k) {
    const __m256d factor = _mm256_set1_pd(k);
    const __m128 low = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(a)), factor));
    const __m128 high = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(a, 1)), factor));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
  }
  static Real addInDouble(Real a, double k) {
    const __m256d term = _mm256_set1_pd(k);
    const __m128 low = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(a)), term));
    const __m128 high = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(a, 1)), term));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
  }

  // Truncation toward zero; NaN and out-of-range lanes give -2^31.
  static Index truncate(Real v) { return _mm256_cvttps_epi32(v); }
  static Real toReal(Index i) { return _mm256_cvtepi32_ps(i); }
  static Index asIndex(Real mask) { return _mm256_castps_si256(mask); }
  static Index add(Index a, Index b) { return _mm256_add_epi32(a, b); }
  static Index sub(Index a, Index b) { return _mm256_sub_epi32(a, b); }
  static Index constant(std::int32_t v) { return _mm256_set1_epi32(v); }
  static Index bitAnd(Index a, Index b) { return _mm256_and_si256(a, b); }
  static Index bitAnd(Index a, std::int32_t bits) { return _mm256_and_si256(a, _mm256_set1_epi32(bits)); }
  static Index equal(Index a, std::int32_t value) {
    return _mm256_cmpeq_epi32(a, _mm256_set1_epi32(value));
  }
  template <int kBits>
  static Index shiftLeft(Index a) { return _mm256_slli_epi32(a, kBits); }
  template <int kBits>
  static Index shiftRight(Index a) { return _mm256_srli_epi32(a, kBits); }
  // b where the mask is set, a elsewhere (all ones or all zeros per lane).
  static Index select(Index mask, Index a, Index b) { return _mm256_blendv_epi8(a, b, mask); }
  // b where bit 31 of the lane is set, a elsewhere.
  static Real selectBySign(Index mask, Real a, Real b) {
    return _mm256_blendv_ps(a, b, _mm256_castsi256_ps(mask));
  }
  static Real flip(Real a, Index bits) { return _mm256_xor_ps(a, _mm256_castsi256_ps(bits)); }

  // Eight table reads at 32-bit indices within the table.
  static Index lookup(const std::uint32_t* table, Index index) {
#ifdef NOISE_AVX2_SCALAR_LOOKUP
    alignas(32) std::int32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    return _mm256_setr_epi32(
        static_cast<int>(table[at[0]]), static_cast<int>(table[at[1]]),
        static_cast<int>(table[at[2]]), static_cast<int>(table[at[3]]),
        static_cast<int>(table[at[4]]), static_cast<int>(table[at[5]]),
        static_cast<int>(table[at[6]]), static_cast<int>(table[at[7]]));
#else
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), index, 4);
#endif
  }
};

}  // namespace
}  // namespace noise

#endif
