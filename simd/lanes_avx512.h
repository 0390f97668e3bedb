// The lane types of the AVX-512 variants: Double8 (eight doubles, their
// 32-bit integers in a YMM register) and Float16, each with the vocabulary
// of simd/lanes.h. As there, a mask is a vector whose lanes are all ones or
// all zeros: a comparison's mask register is widened into one, and a blend
// narrows it again. Include only from a unit compiled for AVX-512 F, DQ, BW
// and VL (and never with contracted multiply-adds: a fused multiply-add
// would change results), which runs only where cpuHasAvx512().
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

#include "simd/lanes.h"
#include "simd/lanes_avx2.h"

namespace noise {
namespace avx512 {
namespace {

struct F64x8Ops {
  using Register = __m512d;
  using Scalar = double;
  static Register mask(__mmask8 m) { return _mm512_castsi512_pd(_mm512_movm_epi64(m)); }
  static __mmask8 maskBits(Register m) { return _mm512_movepi64_mask(_mm512_castpd_si512(m)); }

  static Register set(double v) { return _mm512_set1_pd(v); }
  static Register add(Register a, Register b) { return _mm512_add_pd(a, b); }
  static Register sub(Register a, Register b) { return _mm512_sub_pd(a, b); }
  static Register mul(Register a, Register b) { return _mm512_mul_pd(a, b); }
  static Register div(Register a, Register b) { return _mm512_div_pd(a, b); }
  static Register negate(Register a) { return _mm512_xor_pd(a, _mm512_set1_pd(-0.0)); }
  static Register bitAnd(Register a, Register b) { return _mm512_and_pd(a, b); }
  static Register bitOr(Register a, Register b) { return _mm512_or_pd(a, b); }
  static Register bitXor(Register a, Register b) { return _mm512_xor_pd(a, b); }
  static Register bitNot(Register a) {
    return _mm512_xor_pd(a, _mm512_castsi512_pd(_mm512_set1_epi64(-1)));
  }
  static Register less(Register a, Register b) {
    return mask(_mm512_cmp_pd_mask(a, b, _CMP_LT_OQ));
  }
  static Register lessEqual(Register a, Register b) {
    return mask(_mm512_cmp_pd_mask(a, b, _CMP_LE_OQ));
  }
  static Register greater(Register a, Register b) {
    return mask(_mm512_cmp_pd_mask(a, b, _CMP_GT_OQ));
  }
  static Register greaterEqual(Register a, Register b) {
    return mask(_mm512_cmp_pd_mask(a, b, _CMP_GE_OQ));
  }
  static Register equal(Register a, Register b) {
    return mask(_mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ));
  }
  static Register select(Register m, Register yes, Register no) {
    return _mm512_mask_blend_pd(maskBits(m), no, yes);
  }
  static Register sqrt(Register a) { return _mm512_sqrt_pd(a); }
  static Register lesser(Register a, Register b) { return _mm512_min_pd(a, b); }
};

struct F32x16Ops {
  using Register = __m512;
  using Scalar = float;
  static Register mask(__mmask16 m) { return _mm512_castsi512_ps(_mm512_movm_epi32(m)); }
  static __mmask16 maskBits(Register m) { return _mm512_movepi32_mask(_mm512_castps_si512(m)); }

  static Register set(float v) { return _mm512_set1_ps(v); }
  static Register add(Register a, Register b) { return _mm512_add_ps(a, b); }
  static Register sub(Register a, Register b) { return _mm512_sub_ps(a, b); }
  static Register mul(Register a, Register b) { return _mm512_mul_ps(a, b); }
  static Register div(Register a, Register b) { return _mm512_div_ps(a, b); }
  static Register negate(Register a) { return _mm512_xor_ps(a, _mm512_set1_ps(-0.0f)); }
  static Register bitAnd(Register a, Register b) { return _mm512_and_ps(a, b); }
  static Register bitOr(Register a, Register b) { return _mm512_or_ps(a, b); }
  static Register bitXor(Register a, Register b) { return _mm512_xor_ps(a, b); }
  static Register bitNot(Register a) {
    const __m512i bits = _mm512_castps_si512(a);
    return _mm512_castsi512_ps(_mm512_ternarylogic_epi32(bits, bits, bits, 0x55));
  }
  static Register less(Register a, Register b) {
    return mask(_mm512_cmp_ps_mask(a, b, _CMP_LT_OQ));
  }
  static Register lessEqual(Register a, Register b) {
    return mask(_mm512_cmp_ps_mask(a, b, _CMP_LE_OQ));
  }
  static Register greater(Register a, Register b) {
    return mask(_mm512_cmp_ps_mask(a, b, _CMP_GT_OQ));
  }
  static Register greaterEqual(Register a, Register b) {
    return mask(_mm512_cmp_ps_mask(a, b, _CMP_GE_OQ));
  }
  static Register equal(Register a, Register b) {
    return mask(_mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ));
  }
  static Register select(Register m, Register yes, Register no) {
    return _mm512_mask_blend_ps(maskBits(m), no, yes);
  }
  static Register sqrt(Register a) { return _mm512_sqrt_ps(a); }
};

struct I32x16Ops {
  using Register = __m512i;
  using Scalar = std::uint32_t;
  static Register set(std::uint32_t v) { return _mm512_set1_epi32(static_cast<int>(v)); }
  static Register add(Register a, Register b) { return _mm512_add_epi32(a, b); }
  static Register sub(Register a, Register b) { return _mm512_sub_epi32(a, b); }
  static Register mul(Register a, Register b) { return _mm512_mullo_epi32(a, b); }
  static Register bitAnd(Register a, Register b) { return _mm512_and_si512(a, b); }
  static Register bitOr(Register a, Register b) { return _mm512_or_si512(a, b); }
  static Register bitXor(Register a, Register b) { return _mm512_xor_si512(a, b); }
  static Register bitNot(Register a) { return _mm512_xor_si512(a, _mm512_set1_epi32(-1)); }
  template <int kBits>
  static Register shiftLeft(Register a) {
    return _mm512_slli_epi32(a, kBits);
  }
  template <int kBits>
  static Register shiftRight(Register a) {
    return _mm512_srli_epi32(a, kBits);
  }
};

struct I64x8Ops {
  using Register = __m512i;
  using Scalar = std::uint64_t;
  static Register set(std::uint64_t v) { return _mm512_set1_epi64(static_cast<long long>(v)); }
  static Register add(Register a, Register b) { return _mm512_add_epi64(a, b); }
  static Register sub(Register a, Register b) { return _mm512_sub_epi64(a, b); }
  static Register bitAnd(Register a, Register b) { return _mm512_and_si512(a, b); }
  static Register bitOr(Register a, Register b) { return _mm512_or_si512(a, b); }
  static Register bitXor(Register a, Register b) { return _mm512_xor_si512(a, b); }
  static Register bitNot(Register a) { return _mm512_xor_si512(a, _mm512_set1_epi64(-1)); }
  static Register equal(Register a, Register b) {
    return _mm512_movm_epi64(_mm512_cmpeq_epi64_mask(a, b));
  }
  template <int kBits>
  static Register shiftLeft(Register a) {
    return _mm512_slli_epi64(a, kBits);
  }
  template <int kBits>
  static Register shiftRight(Register a) {
    return _mm512_srli_epi64(a, kBits);
  }
};

struct Double8 {
  static constexpr int kLanes = 8;
  using Real = Lanes<F64x8Ops>;
  using Index = Lanes<avx2::I32x8Ops>;  // its cells and hashes
  using Wide = Lanes<I64x8Ops>;

  static Real load(const double* p) { return _mm512_loadu_pd(p); }
  static void store(double* p, Real v) { _mm512_storeu_pd(p, v.r); }
  static Real setBits(std::uint64_t bits) { return asReal(Wide(bits)); }
  static Index loadIndex(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  // An aligned run of one repeated value, in one load whatever the layout.
  static Index loadRepeated(const std::uint32_t* p) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
  }
  static void storeIndex(std::uint32_t* p, Index v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v.r);
  }
  static Wide loadWide(const std::uint64_t* p) { return _mm512_loadu_si512(p); }

  static Index truncate(Real v) { return _mm512_cvttpd_epi32(v.r); }
  static Real toReal(Index i) { return _mm512_cvtepi32_pd(i.r); }
  // The floor as the plain kernel's cubeCoordinate gives it: the truncation,
  // less one where it lies above.
  static Index floorIndex(Real s) {
    const __m256i truncated = _mm512_cvttpd_epi32(s.r);
    const __mmask8 above = _mm512_cmp_pd_mask(_mm512_cvtepi32_pd(truncated), s.r, _CMP_GT_OQ);
    return _mm256_mask_sub_epi32(truncated, above, truncated, _mm256_set1_epi32(1));
  }
  static Wide widen(Index i) { return _mm512_cvtepu32_epi64(i.r); }
  static Index narrow(Wide w) { return _mm512_cvtepi64_epi32(w.r); }
  static Real asReal(Wide w) { return _mm512_castsi512_pd(w.r); }
  static Wide asWide(Real v) { return _mm512_castpd_si512(v.r); }
  static Index gather(const std::int32_t* table, Index i) {
    return _mm256_i32gather_epi32(table, i.r, 4);
  }
  static Real firstLane(Real v) { return _mm512_broadcastsd_pd(_mm512_castpd512_pd128(v.r)); }

  static Real selectBySign(Wide bits, Real yes, Real no) {
    return _mm512_mask_blend_pd(_mm512_movepi64_mask(bits.r), no.r, yes.r);
  }
  // A test of the bit into a mask register: one operation fewer than a
  // shift and a move of the top bit.
  template <int kBit>
  static Real selectByBit(Wide bits, Real yes, Real no) {
    const __m512i bit = _mm512_set1_epi64(static_cast<long long>(1ull << kBit));
    return _mm512_mask_blend_pd(_mm512_test_epi64_mask(bits.r, bit), no.r, yes.r);
  }
  static int bits(Real mask) { return F64x8Ops::maskBits(mask.r); }  // lane j in bit j
  static bool none(Real mask) { return bits(mask) == 0; }
  static bool all(Real mask) { return bits(mask) == 0xFF; }
};

struct Float16 {
  static constexpr int kLanes = 16;
  using Real = Lanes<F32x16Ops>;
  using Index = Lanes<I32x16Ops>;

  static __m512 join(__m256 low, __m256 high) {
    return _mm512_insertf32x8(_mm512_castps256_ps512(low), high, 1);
  }

  // Each double rounded to the nearest float.
  static Real loadRounded(const double* p) {
    return join(_mm512_cvtpd_ps(_mm512_loadu_pd(p)), _mm512_cvtpd_ps(_mm512_loadu_pd(p + 8)));
  }
  static void storeWidened(double* p, Real v) {
    _mm512_storeu_pd(p, _mm512_cvtps_pd(_mm512_castps512_ps256(v.r)));
    _mm512_storeu_pd(p + 8, _mm512_cvtps_pd(_mm512_extractf32x8_ps(v.r, 1)));
  }
  static Real load(const float* p) { return _mm512_loadu_ps(p); }
  static void store(float* p, Real v) { _mm512_storeu_ps(p, v.r); }
  static Real setBits(std::uint32_t bits) { return asReal(Index(bits)); }
  static Index loadIndex(const std::uint32_t* p) { return _mm512_loadu_si512(p); }
  static void storeIndex(std::uint32_t* p, Index v) { _mm512_storeu_si512(p, v.r); }

  static Index truncate(Real v) { return _mm512_cvttps_epi32(v.r); }
  static Real toReal(Index i) { return _mm512_cvtepi32_ps(i.r); }
  static Real asReal(Index i) { return _mm512_castsi512_ps(i.r); }
  static Index asIndex(Real v) { return _mm512_castps_si512(v.r); }

  // float(double(a) * k): widened exactly, one double operation, rounded
  // back to nearest.
  static Real mulInDouble(Real a, double k) {
    const __m512d factor = _mm512_set1_pd(k);
    return join(
        _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtps_pd(_mm512_castps512_ps256(a.r)), factor)),
        _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtps_pd(_mm512_extractf32x8_ps(a.r, 1)), factor)));
  }
  // float(double(a) + k) in place on the lanes at p, each half widened from
  // memory and stored once rounded: no lane moves between the halves.
  static void addInDoubleAt(float* p, double k) {
    const __m512d term = _mm512_set1_pd(k);
    _mm256_storeu_ps(p, _mm512_cvtpd_ps(_mm512_add_pd(_mm512_cvtps_pd(_mm256_loadu_ps(p)), term)));
    _mm256_storeu_ps(p + 8,
                     _mm512_cvtpd_ps(_mm512_add_pd(_mm512_cvtps_pd(_mm256_loadu_ps(p + 8)), term)));
  }

  static Real selectBySign(Index bits, Real yes, Real no) {
    return _mm512_mask_blend_ps(_mm512_movepi32_mask(bits.r), no.r, yes.r);
  }
  template <int kBit>
  static Real selectByBit(Index bits, Real yes, Real no) {
    return selectBySign(bitToTop<kBit, 31>(bits), yes, no);
  }
  static int bits(Real mask) { return F32x16Ops::maskBits(mask.r); }  // lane j in bit j
  static bool none(Real mask) { return bits(mask) == 0; }
  static bool all(Real mask) { return bits(mask) == 0xFFFF; }
};

}  // namespace
}  // namespace avx512
}  // namespace noise

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif
