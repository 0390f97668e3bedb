// The lane types of the AVX2 variants: Double4 (four doubles, their 32-bit
// integers in an XMM register) and Float8, each with the vocabulary of
// simd/lanes.h. Include only from a unit compiled for AVX2 (and never for
// FMA: a fused multiply-add would change results), which runs only where
// cpuHasAvx2().
#ifndef NOISE_SIMD_LANES_AVX2_H
#define NOISE_SIMD_LANES_AVX2_H

#include <immintrin.h>

#include <cstdint>

#include "simd/lanes.h"
#include "simd/lanes_sse2.h"

namespace noise {
namespace avx2 {
namespace {

struct F64x4Ops {
  using Register = __m256d;
  using Scalar = double;
  static Register set(double v) { return _mm256_set1_pd(v); }
  static Register add(Register a, Register b) { return _mm256_add_pd(a, b); }
  static Register sub(Register a, Register b) { return _mm256_sub_pd(a, b); }
  static Register mul(Register a, Register b) { return _mm256_mul_pd(a, b); }
  static Register div(Register a, Register b) { return _mm256_div_pd(a, b); }
  static Register negate(Register a) { return _mm256_xor_pd(a, _mm256_set1_pd(-0.0)); }
  static Register bitAnd(Register a, Register b) { return _mm256_and_pd(a, b); }
  static Register bitOr(Register a, Register b) { return _mm256_or_pd(a, b); }
  static Register bitXor(Register a, Register b) { return _mm256_xor_pd(a, b); }
  static Register bitNot(Register a) {
    return _mm256_xor_pd(a, _mm256_castsi256_pd(_mm256_set1_epi32(-1)));
  }
  static Register less(Register a, Register b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static Register lessEqual(Register a, Register b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
  static Register greater(Register a, Register b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  static Register greaterEqual(Register a, Register b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
  static Register equal(Register a, Register b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static Register select(Register mask, Register yes, Register no) {
    return _mm256_blendv_pd(no, yes, mask);
  }
  static Register sqrt(Register a) { return _mm256_sqrt_pd(a); }
  static Register lesser(Register a, Register b) { return _mm256_min_pd(a, b); }
};

struct F32x8Ops {
  using Register = __m256;
  using Scalar = float;
  static Register set(float v) { return _mm256_set1_ps(v); }
  static Register add(Register a, Register b) { return _mm256_add_ps(a, b); }
  static Register sub(Register a, Register b) { return _mm256_sub_ps(a, b); }
  static Register mul(Register a, Register b) { return _mm256_mul_ps(a, b); }
  static Register div(Register a, Register b) { return _mm256_div_ps(a, b); }
  static Register negate(Register a) { return _mm256_xor_ps(a, _mm256_set1_ps(-0.0f)); }
  static Register bitAnd(Register a, Register b) { return _mm256_and_ps(a, b); }
  static Register bitOr(Register a, Register b) { return _mm256_or_ps(a, b); }
  static Register bitXor(Register a, Register b) { return _mm256_xor_ps(a, b); }
  static Register bitNot(Register a) {
    return _mm256_xor_ps(a, _mm256_castsi256_ps(_mm256_set1_epi32(-1)));
  }
  static Register less(Register a, Register b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
  static Register lessEqual(Register a, Register b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
  static Register greater(Register a, Register b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
  static Register greaterEqual(Register a, Register b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
  static Register equal(Register a, Register b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
  static Register select(Register mask, Register yes, Register no) {
    return _mm256_blendv_ps(no, yes, mask);
  }
  static Register sqrt(Register a) { return _mm256_sqrt_ps(a); }
};

// Four 32-bit integers, the lanes of Double4's cells and hashes: SSE2's,
// with the multiplication that SSE4.1 adds.
struct I32x4Ops : sse2::I32x4Ops {
  static Register mul(Register a, Register b) { return _mm_mullo_epi32(a, b); }
};

struct I32x8Ops {
  using Register = __m256i;
  using Scalar = std::uint32_t;
  static Register set(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static Register add(Register a, Register b) { return _mm256_add_epi32(a, b); }
  static Register sub(Register a, Register b) { return _mm256_sub_epi32(a, b); }
  static Register mul(Register a, Register b) { return _mm256_mullo_epi32(a, b); }
  static Register bitAnd(Register a, Register b) { return _mm256_and_si256(a, b); }
  static Register bitOr(Register a, Register b) { return _mm256_or_si256(a, b); }
  static Register bitXor(Register a, Register b) { return _mm256_xor_si256(a, b); }
  static Register bitNot(Register a) { return _mm256_xor_si256(a, _mm256_set1_epi32(-1)); }
  template <int kBits>
  static Register shiftLeft(Register a) {
    return _mm256_slli_epi32(a, kBits);
  }
  template <int kBits>
  static Register shiftRight(Register a) {
    return _mm256_srli_epi32(a, kBits);
  }
};

struct I64x4Ops {
  using Register = __m256i;
  using Scalar = std::uint64_t;
  static Register set(std::uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
  static Register add(Register a, Register b) { return _mm256_add_epi64(a, b); }
  static Register sub(Register a, Register b) { return _mm256_sub_epi64(a, b); }
  static Register bitAnd(Register a, Register b) { return _mm256_and_si256(a, b); }
  static Register bitOr(Register a, Register b) { return _mm256_or_si256(a, b); }
  static Register bitXor(Register a, Register b) { return _mm256_xor_si256(a, b); }
  static Register bitNot(Register a) { return _mm256_xor_si256(a, _mm256_set1_epi32(-1)); }
  static Register equal(Register a, Register b) { return _mm256_cmpeq_epi64(a, b); }
  template <int kBits>
  static Register shiftLeft(Register a) {
    return _mm256_slli_epi64(a, kBits);
  }
  template <int kBits>
  static Register shiftRight(Register a) {
    return _mm256_srli_epi64(a, kBits);
  }
};

struct Double4 {
  static constexpr int kLanes = 4;
  using Real = Lanes<F64x4Ops>;
  using Index = Lanes<I32x4Ops>;
  using Wide = Lanes<I64x4Ops>;

  static Real load(const double* p) { return _mm256_loadu_pd(p); }
  static void store(double* p, Real v) { _mm256_storeu_pd(p, v.r); }
  static Real setBits(std::uint64_t bits) { return asReal(Wide(bits)); }
  static Index loadIndex(const std::uint32_t* p) { return I32x4Ops::load(p); }
  // An aligned run of one repeated value, in one load whatever the layout.
  static Index loadRepeated(const std::uint32_t* p) { return I32x4Ops::loadAligned(p); }
  static void storeIndex(std::uint32_t* p, Index v) { I32x4Ops::store(p, v.r); }
  static Wide loadWide(const std::uint64_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }

  static Index truncate(Real v) { return _mm256_cvttpd_epi32(v.r); }
  static Real toReal(Index i) { return _mm256_cvtepi32_pd(i.r); }
  // The floor as the plain kernel's cubeCoordinate gives it: the truncation,
  // less one where it lies above.
  static Index floorIndex(Real s) {
    const __m128i truncated = _mm256_cvttpd_epi32(s.r);
    const __m256d above = _mm256_cmp_pd(_mm256_cvtepi32_pd(truncated), s.r, _CMP_GT_OQ);
    const __m128 low = _mm_castpd_ps(_mm256_castpd256_pd128(above));
    const __m128 high = _mm_castpd_ps(_mm256_extractf128_pd(above, 1));
    const __m128i minusOne = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    return _mm_add_epi32(truncated, minusOne);
  }
  static Wide widen(Index i) { return _mm256_cvtepu32_epi64(i.r); }
  static Index narrow(Wide w) {
    const __m256i picked =
        _mm256_permutevar8x32_epi32(w.r, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
    return _mm256_castsi256_si128(picked);
  }
  static Real asReal(Wide w) { return _mm256_castsi256_pd(w.r); }
  static Wide asWide(Real v) { return _mm256_castpd_si256(v.r); }
  static Index gather(const std::int32_t* table, Index i) {
    return _mm_i32gather_epi32(table, i.r, 4);
  }
  static Real firstLane(Real v) { return _mm256_permute4x64_pd(v.r, 0); }

  static Real selectBySign(Wide bits, Real yes, Real no) {
    return _mm256_blendv_pd(no.r, yes.r, _mm256_castsi256_pd(bits.r));
  }
  template <int kBit>
  static Real selectByBit(Wide bits, Real yes, Real no) {
    return selectBySign(bitToTop<kBit, 63>(bits), yes, no);
  }
  static int bits(Real mask) { return _mm256_movemask_pd(mask.r); }  // lane j in bit j
  static bool none(Real mask) { return bits(mask) == 0; }
  static bool all(Real mask) { return bits(mask) == 0xF; }
};

struct Float8 {
  static constexpr int kLanes = 8;
  using Real = Lanes<F32x8Ops>;
  using Index = Lanes<I32x8Ops>;

  // Each double rounded to the nearest float.
  static Real loadRounded(const double* p) {
    const __m128 low = _mm256_cvtpd_ps(_mm256_loadu_pd(p));
    const __m128 high = _mm256_cvtpd_ps(_mm256_loadu_pd(p + 4));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
  }
  static void storeWidened(double* p, Real v) {
    _mm256_storeu_pd(p, _mm256_cvtps_pd(_mm256_castps256_ps128(v.r)));
    _mm256_storeu_pd(p + 4, _mm256_cvtps_pd(_mm256_extractf128_ps(v.r, 1)));
  }
  static Real load(const float* p) { return _mm256_loadu_ps(p); }
  static void store(float* p, Real v) { _mm256_storeu_ps(p, v.r); }
  static Real setBits(std::uint32_t bits) { return asReal(Index(bits)); }
  static Index loadIndex(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static void storeIndex(std::uint32_t* p, Index v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v.r);
  }

  static Index truncate(Real v) { return _mm256_cvttps_epi32(v.r); }
  static Real toReal(Index i) { return _mm256_cvtepi32_ps(i.r); }
  static Real asReal(Index i) { return _mm256_castsi256_ps(i.r); }
  static Index asIndex(Real v) { return _mm256_castps_si256(v.r); }

  // float(double(a) * k): widened exactly, one double operation, rounded
  // back to nearest.
  static Real mulInDouble(Real a, double k) {
    const __m256d factor = _mm256_set1_pd(k);
    const __m128 low =
        _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(a.r)), factor));
    const __m128 high =
        _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(a.r, 1)), factor));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
  }
  // float(double(a) + k) in place on the lanes at p, each half widened from
  // memory and stored once rounded: no lane moves between the halves.
  static void addInDoubleAt(float* p, double k) {
    const __m256d term = _mm256_set1_pd(k);
    _mm_storeu_ps(p, _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(p)), term)));
    _mm_storeu_ps(p + 4,
                  _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(p + 4)), term)));
  }

  static Real selectBySign(Index bits, Real yes, Real no) {
    return _mm256_blendv_ps(no.r, yes.r, _mm256_castsi256_ps(bits.r));
  }
  template <int kBit>
  static Real selectByBit(Index bits, Real yes, Real no) {
    return selectBySign(bitToTop<kBit, 31>(bits), yes, no);
  }
  static int bits(Real mask) { return _mm256_movemask_ps(mask.r); }  // lane j in bit j
  static bool none(Real mask) { return bits(mask) == 0; }
  static bool all(Real mask) { return bits(mask) == 0xFF; }

  // Each lane shifted right by the count in its lane of counts.
  static Index shiftRightBy(Index a, Index counts) { return _mm256_srlv_epi32(a.r, counts.r); }

  // A table of 256 four-bit entries in four registers: entry n lies in
  // 32-bit word n >> 3, bits 28 - 4 (n & 7) to 31 - 4 (n & 7).
  static constexpr bool kLooksUpNibbles = true;
  struct NibbleTable {
    __m256i part[4];
  };
  static NibbleTable loadNibbleTable(const std::uint32_t* words) {
    NibbleTable t;
    for (int r = 0; r < 4; ++r) t.part[r] = loadIndex(words + 8 * r).r;
    return t;
  }
  // Entry n & 255 of each lane in bits 28 to 31, the entries after it
  // below; bits of n above the eighth are ignored. Bits 3 to 5 pick the
  // word of a register (vpermd reads the low three bits of n >> 3), bits 6
  // and 7 the register, bits 0 to 2 the shift.
  static Index lookupNibble(const NibbleTable& t, Index n) {
    const __m256i q = _mm256_srli_epi32(n.r, 3);
    const auto part = [&](int r) {
      return _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(t.part[r], q));
    };
    const __m256 bit6 = _mm256_castsi256_ps(_mm256_slli_epi32(n.r, 25));
    const __m256 bit7 = _mm256_castsi256_ps(_mm256_slli_epi32(n.r, 24));
    const __m256 low = _mm256_blendv_ps(part(0), part(1), bit6);
    const __m256 high = _mm256_blendv_ps(part(2), part(3), bit6);
    const __m256i word = _mm256_castps_si256(_mm256_blendv_ps(low, high, bit7));
    const __m256i shift = _mm256_and_si256(_mm256_slli_epi32(n.r, 2), _mm256_set1_epi32(28));
    return _mm256_sllv_epi32(word, shift);
  }
};

}  // namespace
}  // namespace avx2
}  // namespace noise

#endif
