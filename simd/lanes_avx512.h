// The lane types of the AVX-512 variants: eight doubles or sixteen floats
// per register. The vocabulary is that of lanes_sse2.h; as there, a mask is
// a vector whose lanes are all ones or all zeros (a comparison's mask
// register is widened into one, and a blend narrows it again), so that the
// kernels written over the lane types run unchanged. Include only from a
// unit compiled for AVX-512 F, DQ, BW and VL (and never with contracted
// multiply-adds: a fused multiply-add would change results), which runs
// only where cpuHasAvx512(). Everything here calls intrinsics only, no
// library function, so that no out-of-line copy built for AVX-512 can stand
// in for a function of a unit built for another instruction set.
#ifndef NOISE_SIMD_LANES_AVX512_H
#define NOISE_SIMD_LANES_AVX512_H

// GCC 12 takes the undefined source operand of the unmasked AVX-512
// intrinsics for an uninitialised variable once they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#include <immintrin.h>

#include <cstdint>

namespace noise {
namespace avx512 {
namespace {

// Eight doubles (also masks), their cells as eight 32-bit integers in a YMM
// register and their gradient picks as eight 64-bit integers.
struct Double8 {
  static constexpr int kLanes = 8;
  using Real = __m512d;
  using Index = __m256i;
  using Wide = __m512i;

  static Real mask(__mmask8 m) { return _mm512_castsi512_pd(_mm512_movm_epi64(m)); }
  static __mmask8 bits(Real m) { return _mm512_movepi64_mask(_mm512_castpd_si512(m)); }

  static Real load(const double* p) { return _mm512_loadu_pd(p); }
  static void store(double* p, Real v) { _mm512_storeu_pd(p, v); }
  static Real set(double v) { return _mm512_set1_pd(v); }
  static Real setBits(std::uint64_t bits) {
    return _mm512_castsi512_pd(_mm512_set1_epi64(static_cast<long long>(bits)));
  }
  static Real add(Real a, Real b) { return _mm512_add_pd(a, b); }
  static Real sub(Real a, Real b) { return _mm512_sub_pd(a, b); }
  static Real mul(Real a, Real b) { return _mm512_mul_pd(a, b); }
  static Real bitAnd(Real a, Real b) { return _mm512_and_pd(a, b); }
  static Real bitOr(Real a, Real b) { return _mm512_or_pd(a, b); }
  static Real less(Real a, Real b) { return mask(_mm512_cmp_pd_mask(a, b, _CMP_LT_OQ)); }
  static Real equal(Real a, Real b) { return mask(_mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ)); }
  static Real ifThenElse(Real m, Real yes, Real no) { return _mm512_mask_blend_pd(bits(m), no, yes); }

  // What the cellular search needs besides, as lanes_avx2.h has it.
  static Real zero() { return _mm512_setzero_pd(); }
  static Real sqrt(Real a) { return _mm512_sqrt_pd(a); }
  static Real greater(Real a, Real b) { return mask(_mm512_cmp_pd_mask(a, b, _CMP_GT_OQ)); }
  static Real greaterEqual(Real a, Real b) { return mask(_mm512_cmp_pd_mask(a, b, _CMP_GE_OQ)); }
  static Real allLanes() { return _mm512_castsi512_pd(_mm512_set1_epi64(-1)); }
  static bool none(Real m) { return bits(m) == 0; }
  static bool all(Real m) { return bits(m) == 0xFF; }

  static Index truncate(Real v) { return _mm512_cvttpd_epi32(v); }
  static Real toReal(Index i) { return _mm512_cvtepi32_pd(i); }
  static Index setIndex(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static Index loadIndex(const std::uint32_t* p) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
  }
  // Eight consecutive 32-bit values, one per lane.
  static Index loadIndexRun(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static Index add(Index a, Index b) { return _mm256_add_epi32(a, b); }
  static Index mul(Index a, Index b) { return _mm256_mullo_epi32(a, b); }
  static Index bitAnd(Index a, Index b) { return _mm256_and_si256(a, b); }
  static Index bitXor(Index a, Index b) { return _mm256_xor_si256(a, b); }
  static void storeIndex(std::uint32_t* p, Index v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  }

  // The floor as the plain kernel's cubeCoordinate gives it: the truncation
  // (-2^31 for NaN and out of range), less one where it lies above.
  static Index floorIndex(Real s) {
    const Index truncated = _mm512_cvttpd_epi32(s);
    const __mmask8 above = _mm512_cmp_pd_mask(_mm512_cvtepi32_pd(truncated), s, _CMP_GT_OQ);
    return _mm256_mask_sub_epi32(truncated, above, truncated, _mm256_set1_epi32(1));
  }

  // table[index >> 24] per lane.
  static Index lookupTop8(const std::int32_t* table, Index index) {
    return _mm256_i32gather_epi32(table, _mm256_srli_epi32(index, 24), 4);
  }

  // The 32-bit lanes zero-extended into the 64-bit lanes, or-ed with bits:
  // the cellular search's tags.
  static Real tag(Index low, std::uint64_t bits) {
    return _mm512_castsi512_pd(_mm512_or_si512(_mm512_cvtepu32_epi64(low), setWide(bits)));
  }
  static Index lowWords(Real tag) { return _mm512_cvtepi64_epi32(_mm512_castpd_si512(tag)); }
  // (tag & field) == value per 64-bit lane.
  static Real fieldEquals(Real tag, std::uint64_t field, std::uint64_t value) {
    const Wide masked = _mm512_and_si512(_mm512_castpd_si512(tag), setWide(field));
    return mask(_mm512_cmpeq_epi64_mask(masked, setWide(value)));
  }
  // True when every lane equals lane 0 (never for NaN).
  static bool uniform(Real v) {
    const Real first = _mm512_broadcastsd_pd(_mm512_castpd512_pd128(v));
    return _mm512_cmp_pd_mask(v, first, _CMP_EQ_OQ) == 0xFF;
  }

  static Wide setWide(std::uint64_t v) { return _mm512_set1_epi64(static_cast<long long>(v)); }
  static Wide loadWide(const std::uint64_t* p) { return _mm512_loadu_si512(p); }
  template <int kBits>
  static Wide shiftLeft(Wide w) { return _mm512_slli_epi64(w, kBits); }
  static Wide bitAnd(Wide a, Wide b) { return _mm512_and_si512(a, b); }
  // yes where the lane's top bit is set.
  static Real ifSignThenElse(Wide m, Real yes, Real no) {
    return _mm512_mask_blend_pd(_mm512_movepi64_mask(m), no, yes);
  }
  static Real flip(Real a, Wide bits) { return _mm512_xor_pd(a, _mm512_castsi512_pd(bits)); }
  // Selections by a test of one bit into a mask register: one operation
  // fewer than a shift and a move of the top bit (PickedDot).
  static constexpr bool kTestsBits = true;
  // yes where bit kBit of the lane is set.
  template <int kBit>
  static Real ifBitThenElse(Wide w, Real yes, Real no) {
    const Wide bit = _mm512_set1_epi64(static_cast<long long>(1ull << kBit));
    return _mm512_mask_blend_pd(_mm512_test_epi64_mask(w, bit), no, yes);
  }
};

// Sixteen floats (also masks) and sixteen 32-bit integers.
struct Float16 {
  static constexpr int kLanes = 16;
  using Real = __m512;
  using Index = __m512i;

  static Real mask(__mmask16 m) { return _mm512_castsi512_ps(_mm512_movm_epi32(m)); }
  static __mmask16 bits(Real m) { return _mm512_movepi32_mask(_mm512_castps_si512(m)); }
  static Real join(__m256 low, __m256 high) {
    return _mm512_insertf32x8(_mm512_castps256_ps512(low), high, 1);
  }

  // Each double rounded to the nearest float.
  static Real loadRounded(const double* p) {
    return join(_mm512_cvtpd_ps(_mm512_loadu_pd(p)), _mm512_cvtpd_ps(_mm512_loadu_pd(p + 8)));
  }
  static void storeWidened(double* p, Real v) {
    _mm512_storeu_pd(p, _mm512_cvtps_pd(_mm512_castps512_ps256(v)));
    _mm512_storeu_pd(p + 8, _mm512_cvtps_pd(_mm512_extractf32x8_ps(v, 1)));
  }
  static Real zero() { return _mm512_setzero_ps(); }
  static Real set(float v) { return _mm512_set1_ps(v); }
  static Real setBits(std::uint32_t bits) {
    return _mm512_castsi512_ps(_mm512_set1_epi32(static_cast<int>(bits)));
  }
  static Real add(Real a, Real b) { return _mm512_add_ps(a, b); }
  static Real sub(Real a, Real b) { return _mm512_sub_ps(a, b); }
  static Real mul(Real a, Real b) { return _mm512_mul_ps(a, b); }
  static Real bitAnd(Real a, Real b) { return _mm512_and_ps(a, b); }
  static Real bitOr(Real a, Real b) { return _mm512_or_ps(a, b); }
  static Real bitNot(Real a) {
    return _mm512_castsi512_ps(_mm512_ternarylogic_epi32(_mm512_castps_si512(a),
                                                         _mm512_castps_si512(a),
                                                         _mm512_castps_si512(a), 0x55));
  }
  static Real less(Real a, Real b) { return mask(_mm512_cmp_ps_mask(a, b, _CMP_LT_OQ)); }
  static Real greater(Real a, Real b) { return mask(_mm512_cmp_ps_mask(a, b, _CMP_GT_OQ)); }
  static Real greaterEqual(Real a, Real b) { return mask(_mm512_cmp_ps_mask(a, b, _CMP_GE_OQ)); }
  static Real equal(Real a, Real b) { return mask(_mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ)); }
  static Real ifThenElse(Real m, Real yes, Real no) { return _mm512_mask_blend_ps(bits(m), no, yes); }

  // float(double(a) * k) and float(double(a) + k): widened exactly, one
  // double operation, rounded back to nearest.
  static Real mulInDouble(Real a, double k) {
    const __m512d factor = _mm512_set1_pd(k);
    return join(_mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtps_pd(_mm512_castps512_ps256(a)), factor)),
                _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtps_pd(_mm512_extractf32x8_ps(a, 1)), factor)));
  }
  static Real addInDouble(Real a, double k) {
    const __m512d term = _mm512_set1_pd(k);
    return join(_mm512_cvtpd_ps(_mm512_add_pd(_mm512_cvtps_pd(_mm512_castps512_ps256(a)), term)),
                _mm512_cvtpd_ps(_mm512_add_pd(_mm512_cvtps_pd(_mm512_extractf32x8_ps(a, 1)), term)));
  }

  // The same addition in place on the lanes at p, each half widened from
  // memory and stored once rounded: no lane moves between the halves.
  static void addInDoubleAt(float* p, double k) {
    const __m512d term = _mm512_set1_pd(k);
    _mm256_storeu_ps(p, _mm512_cvtpd_ps(_mm512_add_pd(_mm512_cvtps_pd(_mm256_loadu_ps(p)), term)));
    _mm256_storeu_ps(p + 8,
                     _mm512_cvtpd_ps(_mm512_add_pd(_mm512_cvtps_pd(_mm256_loadu_ps(p + 8)), term)));
  }

  static Index truncate(Real v) { return _mm512_cvttps_epi32(v); }
  static Real toReal(Index i) { return _mm512_cvtepi32_ps(i); }
  static Index asIndex(Real m) { return _mm512_castps_si512(m); }
  static Index setIndex(std::uint32_t v) { return _mm512_set1_epi32(static_cast<int>(v)); }
  static Index add(Index a, Index b) { return _mm512_add_epi32(a, b); }
  static Index sub(Index a, Index b) { return _mm512_sub_epi32(a, b); }
  static Index bitAnd(Index a, Index b) { return _mm512_and_si512(a, b); }
  template <int kBits>
  static Index shiftLeft(Index a) { return _mm512_slli_epi32(a, kBits); }
  // yes where the lane's top bit is set.
  static Real ifSignThenElse(Index m, Real yes, Real no) {
    return _mm512_mask_blend_ps(_mm512_movepi32_mask(m), no, yes);
  }
  static Real flip(Real a, Index bits) { return _mm512_xor_ps(a, _mm512_castsi512_ps(bits)); }

  static Real load(const float* p) { return _mm512_loadu_ps(p); }
  static void store(float* p, Real v) { _mm512_storeu_ps(p, v); }
  static Index loadIndex(const std::uint32_t* p) { return _mm512_loadu_si512(p); }
  static void storeIndex(std::uint32_t* p, Index v) { _mm512_storeu_si512(p, v); }
};

}  // namespace
}  // namespace avx512
}  // namespace noise

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif
