// The lane types of the AVX2 variants: four doubles or eight floats per
// register. The vocabulary is that of lanes_sse2.h. Include only from a unit
// compiled for AVX2 (and never for FMA: a fused multiply-add would change
// results), which runs only where cpuHasAvx2(). Everything here calls
// intrinsics only, no library function, so that no out-of-line copy built
// for AVX2 can stand in for a function of a unit built for another
// instruction set.
#ifndef NOISE_SIMD_LANES_AVX2_H
#define NOISE_SIMD_LANES_AVX2_H

#include <immintrin.h>

#include <cstdint>

namespace noise {
namespace avx2 {
namespace {

// Four doubles (also masks, and the cellular search's 64-bit tags), their
// cells as four 32-bit integers in an XMM register and their hashes as four
// 64-bit integers.
struct Double4 {
  static constexpr int kLanes = 4;
  using Real = __m256d;
  using Index = __m128i;
  using Wide = __m256i;

  static Real load(const double* p) { return _mm256_loadu_pd(p); }
  static void store(double* p, Real v) { _mm256_storeu_pd(p, v); }
  static Real zero() { return _mm256_setzero_pd(); }
  static Real set(double v) { return _mm256_set1_pd(v); }
  static Real setBits(std::uint64_t bits) {
    return _mm256_castsi256_pd(_mm256_set1_epi64x(static_cast<long long>(bits)));
  }
  static Real add(Real a, Real b) { return _mm256_add_pd(a, b); }
  static Real sub(Real a, Real b) { return _mm256_sub_pd(a, b); }
  static Real mul(Real a, Real b) { return _mm256_mul_pd(a, b); }
  static Real sqrt(Real a) { return _mm256_sqrt_pd(a); }
  static Real bitAnd(Real a, Real b) { return _mm256_and_pd(a, b); }
  static Real bitOr(Real a, Real b) { return _mm256_or_pd(a, b); }
  static Real less(Real a, Real b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static Real greater(Real a, Real b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  static Real greaterEqual(Real a, Real b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
  static Real equal(Real a, Real b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static Real ifThenElse(Real mask, Real yes, Real no) { return _mm256_blendv_pd(no, yes, mask); }
  static Real allLanes() { return _mm256_castsi256_pd(_mm256_set1_epi64x(-1)); }
  static bool none(Real mask) { return _mm256_movemask_pd(mask) == 0; }
  static bool all(Real mask) { return _mm256_movemask_pd(mask) == 0xF; }
  static int bits(Real mask) { return _mm256_movemask_pd(mask); }  // lane j in bit j

  static Index truncate(Real v) { return _mm256_cvttpd_epi32(v); }
  static Real toReal(Index i) { return _mm256_cvtepi32_pd(i); }
  static Index setIndex(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static Index loadIndex(const std::uint32_t* p) {
    return _mm_load_si128(reinterpret_cast<const Index*>(p));
  }
  static Index add(Index a, Index b) { return _mm_add_epi32(a, b); }
  static Index mul(Index a, Index b) { return _mm_mullo_epi32(a, b); }
  static Index bitAnd(Index a, Index b) { return _mm_and_si128(a, b); }
  static Index bitXor(Index a, Index b) { return _mm_xor_si128(a, b); }
  static void storeIndex(std::uint32_t* p, Index v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
  }

  // The floor as the plain kernel's cubeCoordinate gives it: the truncation
  // (-2^31 for NaN and out of range), less one where it lies above.
  static Index floorIndex(Real s) {
    const Index truncated = _mm256_cvttpd_epi32(s);
    const Real above = greater(_mm256_cvtepi32_pd(truncated), s);
    const __m128 low = _mm_castpd_ps(_mm256_castpd256_pd128(above));
    const __m128 high = _mm_castpd_ps(_mm256_extractf128_pd(above, 1));
    const Index minusOne = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    return _mm_add_epi32(truncated, minusOne);
  }

  // table[index >> 24] per lane.
  static Index lookupTop8(const std::int32_t* table, Index index) {
    return _mm_i32gather_epi32(table, _mm_srli_epi32(index, 24), 4);
  }

  // Hashes as 64-bit lanes, zero-extended, so that their bits can be moved
  // to a double's sign.
  static Wide widen(Index i) { return _mm256_cvtepu32_epi64(i); }
  static Wide setWide(std::uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
  template <int kBits>
  static Wide shiftLeft(Wide w) { return _mm256_slli_epi64(w, kBits); }
  static Wide bitAnd(Wide a, Wide b) { return _mm256_and_si256(a, b); }
  static Real ifSignThenElse(Wide mask, Real yes, Real no) {
    return _mm256_blendv_pd(no, yes, _mm256_castsi256_pd(mask));
  }
  static Real flip(Real a, Wide bits) { return _mm256_xor_pd(a, _mm256_castsi256_pd(bits)); }

  // The 32-bit lanes zero-extended into the 64-bit lanes, or-ed with bits.
  static Real tag(Index low, std::uint64_t bits) {
    return _mm256_castsi256_pd(_mm256_or_si256(widen(low), setWide(bits)));
  }
  static Index lowWords(Real tag) {
    const __m256i picked = _mm256_permutevar8x32_epi32(_mm256_castpd_si256(tag),
                                                       _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
    return _mm256_castsi256_si128(picked);
  }
  // (tag & field) == value per 64-bit lane.
  static Real fieldEquals(Real tag, std::uint64_t field, std::uint64_t value) {
    const Wide masked = _mm256_and_si256(_mm256_castpd_si256(tag), setWide(field));
    return _mm256_castsi256_pd(_mm256_cmpeq_epi64(masked, setWide(value)));
  }
  static Wide loadWide(const std::uint64_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  // Four consecutive 32-bit values, one per lane.
  static Index loadIndexRun(const std::uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  // True when every lane equals lane 0 (never for NaN).
  static bool uniform(Real v) {
    return _mm256_movemask_pd(_mm256_cmp_pd(v, _mm256_permute4x64_pd(v, 0), _CMP_EQ_OQ)) == 0xF;
  }
};

// Eight floats and eight 32-bit integers.
struct Float8 {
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
  static Real set(float v) { return _mm256_set1_ps(v); }
  static Real setBits(std::uint32_t bits) {
    return _mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int>(bits)));
  }
  static Real add(Real a, Real b) { return _mm256_add_ps(a, b); }
  static Real sub(Real a, Real b) { return _mm256_sub_ps(a, b); }
  static Real mul(Real a, Real b) { return _mm256_mul_ps(a, b); }
  static Real bitAnd(Real a, Real b) { return _mm256_and_ps(a, b); }
  static Real bitOr(Real a, Real b) { return _mm256_or_ps(a, b); }
  static Real bitNot(Real a) {
    return _mm256_xor_ps(a, _mm256_castsi256_ps(_mm256_set1_epi32(-1)));
  }
  static Real less(Real a, Real b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
  static Real greater(Real a, Real b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
  static Real greaterEqual(Real a, Real b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
  static Real equal(Real a, Real b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
  static Real ifThenElse(Real mask, Real yes, Real no) { return _mm256_blendv_ps(no, yes, mask); }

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

  // The same addition in place on the lanes at p, each half widened from
  // memory and stored once rounded: no lane moves between the halves.
  static void addInDoubleAt(float* p, double k) {
    const __m256d term = _mm256_set1_pd(k);
    _mm_storeu_ps(p, _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(p)), term)));
    _mm_storeu_ps(p + 4, _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(p + 4)), term)));
  }

  static Index truncate(Real v) { return _mm256_cvttps_epi32(v); }
  static Real toReal(Index i) { return _mm256_cvtepi32_ps(i); }
  static Index asIndex(Real mask) { return _mm256_castps_si256(mask); }
  static Index setIndex(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static Index add(Index a, Index b) { return _mm256_add_epi32(a, b); }
  static Index sub(Index a, Index b) { return _mm256_sub_epi32(a, b); }
  static Index bitAnd(Index a, Index b) { return _mm256_and_si256(a, b); }
  template <int kBits>
  static Index shiftLeft(Index a) { return _mm256_slli_epi32(a, kBits); }
  static Real ifSignThenElse(Index mask, Real yes, Real no) {
    return _mm256_blendv_ps(no, yes, _mm256_castsi256_ps(mask));
  }
  static Real flip(Real a, Index bits) { return _mm256_xor_ps(a, _mm256_castsi256_ps(bits)); }

  static Real load(const float* p) { return _mm256_loadu_ps(p); }
  static void store(float* p, Real v) { _mm256_storeu_ps(p, v); }
  static Index loadIndex(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static void storeIndex(std::uint32_t* p, Index v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  }
};

}  // namespace
}  // namespace avx2
}  // namespace noise

#endif
