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
  NOISE_ALWAYS_INLINE static Register set(double v) { return _mm256_set1_pd(v); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return _mm256_add_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return _mm256_sub_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) { return _mm256_mul_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register div(Register a, Register b) { return _mm256_div_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register negate(Register a) { return _mm256_xor_pd(a, _mm256_set1_pd(-0.0)); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return _mm256_and_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return _mm256_or_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return _mm256_xor_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) {
    return _mm256_xor_pd(a, _mm256_castsi256_pd(_mm256_set1_epi32(-1)));
  }
  NOISE_ALWAYS_INLINE static Register less(Register a, Register b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  NOISE_ALWAYS_INLINE static Register lessEqual(Register a, Register b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
  NOISE_ALWAYS_INLINE static Register greater(Register a, Register b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  NOISE_ALWAYS_INLINE static Register greaterEqual(Register a, Register b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
  NOISE_ALWAYS_INLINE static Register equal(Register a, Register b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  NOISE_ALWAYS_INLINE static Register select(Register mask, Register yes, Register no) {
    return _mm256_blendv_pd(no, yes, mask);
  }
  NOISE_ALWAYS_INLINE static Register sqrt(Register a) { return _mm256_sqrt_pd(a); }
  NOISE_ALWAYS_INLINE static Register min(Register a, Register b) { return _mm256_min_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register max(Register a, Register b) { return _mm256_max_pd(a, b); }
};

struct F32x8Ops {
  using Register = __m256;
  using Scalar = float;
  NOISE_ALWAYS_INLINE static Register set(float v) { return _mm256_set1_ps(v); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return _mm256_add_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return _mm256_sub_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) { return _mm256_mul_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register div(Register a, Register b) { return _mm256_div_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register negate(Register a) { return _mm256_xor_ps(a, _mm256_set1_ps(-0.0f)); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return _mm256_and_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return _mm256_or_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return _mm256_xor_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) {
    return _mm256_xor_ps(a, _mm256_castsi256_ps(_mm256_set1_epi32(-1)));
  }
  NOISE_ALWAYS_INLINE static Register less(Register a, Register b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
  NOISE_ALWAYS_INLINE static Register lessEqual(Register a, Register b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
  NOISE_ALWAYS_INLINE static Register greater(Register a, Register b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
  NOISE_ALWAYS_INLINE static Register greaterEqual(Register a, Register b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
  NOISE_ALWAYS_INLINE static Register equal(Register a, Register b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
  NOISE_ALWAYS_INLINE static Register select(Register mask, Register yes, Register no) {
    return _mm256_blendv_ps(no, yes, mask);
  }
  NOISE_ALWAYS_INLINE static Register sqrt(Register a) { return _mm256_sqrt_ps(a); }
};

// Four 32-bit integers, the lanes of Double4's cells and hashes: SSE2's,
// with the multiplication that SSE4.1 adds.
struct I32x4Ops : sse2::I32x4Ops {
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) { return _mm_mullo_epi32(a, b); }
};

struct I32x8Ops {
  using Register = __m256i;
  using Scalar = std::uint32_t;
  NOISE_ALWAYS_INLINE static Register set(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return _mm256_add_epi32(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return _mm256_sub_epi32(a, b); }
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) { return _mm256_mullo_epi32(a, b); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return _mm256_and_si256(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return _mm256_or_si256(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return _mm256_xor_si256(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) { return _mm256_xor_si256(a, _mm256_set1_epi32(-1)); }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftLeft(Register a) {
    return _mm256_slli_epi32(a, kBits);
  }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftRight(Register a) {
    return _mm256_srli_epi32(a, kBits);
  }
};

struct I64x4Ops {
  using Register = __m256i;
  using Scalar = std::uint64_t;
  NOISE_ALWAYS_INLINE static Register set(std::uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return _mm256_add_epi64(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return _mm256_sub_epi64(a, b); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return _mm256_and_si256(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return _mm256_or_si256(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return _mm256_xor_si256(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) { return _mm256_xor_si256(a, _mm256_set1_epi32(-1)); }
  NOISE_ALWAYS_INLINE static Register equal(Register a, Register b) { return _mm256_cmpeq_epi64(a, b); }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftLeft(Register a) {
    return _mm256_slli_epi64(a, kBits);
  }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftRight(Register a) {
    return _mm256_srli_epi64(a, kBits);
  }
};

// The byte shuffle's order, for a 128-bit lane, that moves byte kByte of
// each 64-bit lane to its top byte and clears the others (an order byte
// with its top bit set clears).
template <int kByte>
__m128i byteToTopOrder() {
  static_assert(0 <= kByte && kByte < 8, "a 64-bit lane has eight bytes");
  constexpr std::uint64_t kLow = 0x0080808080808080u | (std::uint64_t{kByte} << 56);
  constexpr std::uint64_t kHigh = kLow + (std::uint64_t{8} << 56);
  return _mm_set_epi64x(static_cast<long long>(kHigh), static_cast<long long>(kLow));
}

struct Double4 {
  static constexpr int kLanes = 4;
  using Real = Lanes<F64x4Ops>;
  using Index = Lanes<I32x4Ops>;
  using Wide = Lanes<I64x4Ops>;

  NOISE_ALWAYS_INLINE static Real load(const double* p) { return _mm256_loadu_pd(p); }
  NOISE_ALWAYS_INLINE static void store(double* p, Real v) { _mm256_storeu_pd(p, v.r); }
  // A hint to bring the cache line at an address in; no fault for any
  // address, inside an array or beyond its end.
  NOISE_ALWAYS_INLINE static void prefetch(std::uintptr_t address) {
    _mm_prefetch(reinterpret_cast<const char*>(address), _MM_HINT_T0);
  }
  NOISE_ALWAYS_INLINE static Real setBits(std::uint64_t bits) { return asReal(Wide(bits)); }
  NOISE_ALWAYS_INLINE static Index loadIndex(const std::uint32_t* p) { return I32x4Ops::load(p); }
  // An aligned run of one repeated value, in one load whatever the layout.
  NOISE_ALWAYS_INLINE static Index loadRepeated(const std::uint32_t* p) { return I32x4Ops::loadAligned(p); }
  NOISE_ALWAYS_INLINE static void storeIndex(std::uint32_t* p, Index v) { I32x4Ops::store(p, v.r); }
  NOISE_ALWAYS_INLINE static Wide loadWide(const std::uint64_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  NOISE_ALWAYS_INLINE static void storeWide(std::uint64_t* p, Wide v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v.r);
  }

  NOISE_ALWAYS_INLINE static Index truncate(Real v) { return _mm256_cvttpd_epi32(v.r); }
  NOISE_ALWAYS_INLINE static Real toReal(Index i) { return _mm256_cvtepi32_pd(i.r); }
  // Toward zero, in the double lanes: exact for every double.
  NOISE_ALWAYS_INLINE static Real truncateToReal(Real v) {
    return _mm256_round_pd(v.r, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  }
  // The floor as the plain kernel's cubeCoordinate gives it: the truncation,
  // less one where it lies above.
  NOISE_ALWAYS_INLINE static Index floorIndex(Real s) {
    const __m128i truncated = _mm256_cvttpd_epi32(s.r);
    const __m256d above = _mm256_cmp_pd(_mm256_cvtepi32_pd(truncated), s.r, _CMP_GT_OQ);
    const __m128 low = _mm_castpd_ps(_mm256_castpd256_pd128(above));
    const __m128 high = _mm_castpd_ps(_mm256_extractf128_pd(above, 1));
    const __m128i minusOne = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    return _mm_add_epi32(truncated, minusOne);
  }
  NOISE_ALWAYS_INLINE static Wide widen(Index i) { return _mm256_cvtepu32_epi64(i.r); }
  NOISE_ALWAYS_INLINE static Index narrow(Wide w) {
    const __m256i picked =
        _mm256_permutevar8x32_epi32(w.r, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
    return _mm256_castsi256_si128(picked);
  }
  NOISE_ALWAYS_INLINE static Real asReal(Wide w) { return _mm256_castsi256_pd(w.r); }
  NOISE_ALWAYS_INLINE static Wide asWide(Real v) { return _mm256_castpd_si256(v.r); }
  NOISE_ALWAYS_INLINE static Index gather(const std::int32_t* table, Index i) {
    return _mm_i32gather_epi32(table, i.r, 4);
  }
  NOISE_ALWAYS_INLINE static Real firstLane(Real v) { return _mm256_permute4x64_pd(v.r, 0); }

  NOISE_ALWAYS_INLINE static Real selectBySign(Wide bits, Real yes, Real no) {
    return _mm256_blendv_pd(no.r, yes.r, _mm256_castsi256_pd(bits.r));
  }
  template <int kBit>
  NOISE_ALWAYS_INLINE static Real selectByBit(Wide bits, Real yes, Real no) {
    return selectBySign(bitToTop<kBit, 63>(bits), yes, no);
  }
  // Byte kByte of each 64-bit lane in its top byte, the other bytes cleared:
  // one byte shuffle.
  template <int kByte>
  NOISE_ALWAYS_INLINE static Wide byteToTop(Wide bits) {
    return _mm256_shuffle_epi8(bits.r, _mm256_broadcastsi128_si256(byteToTopOrder<kByte>()));
  }
  NOISE_ALWAYS_INLINE static int bits(Real mask) { return _mm256_movemask_pd(mask.r); }  // lane j in bit j
  NOISE_ALWAYS_INLINE static bool none(Real mask) { return bits(mask) == 0; }
  NOISE_ALWAYS_INLINE static bool all(Real mask) { return bits(mask) == 0xF; }
};

struct Float8 {
  static constexpr int kLanes = 8;
  using Real = Lanes<F32x8Ops>;
  using Index = Lanes<I32x8Ops>;

  // Each double rounded to the nearest float.
  NOISE_ALWAYS_INLINE static Real loadRounded(const double* p) {
    const __m128 low = _mm256_cvtpd_ps(_mm256_loadu_pd(p));
    const __m128 high = _mm256_cvtpd_ps(_mm256_loadu_pd(p + 4));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
  }
  NOISE_ALWAYS_INLINE static void storeWidened(double* p, Real v) {
    _mm256_storeu_pd(p, _mm256_cvtps_pd(_mm256_castps256_ps128(v.r)));
    _mm256_storeu_pd(p + 4, _mm256_cvtps_pd(_mm256_extractf128_ps(v.r, 1)));
  }
  NOISE_ALWAYS_INLINE static Real load(const float* p) { return _mm256_loadu_ps(p); }
  NOISE_ALWAYS_INLINE static void store(float* p, Real v) { _mm256_storeu_ps(p, v.r); }
  NOISE_ALWAYS_INLINE static Real setBits(std::uint32_t bits) { return asReal(Index(bits)); }
  NOISE_ALWAYS_INLINE static Index loadIndex(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  NOISE_ALWAYS_INLINE static void storeIndex(std::uint32_t* p, Index v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v.r);
  }

  NOISE_ALWAYS_INLINE static Index truncate(Real v) { return _mm256_cvttps_epi32(v.r); }
  NOISE_ALWAYS_INLINE static Real toReal(Index i) { return _mm256_cvtepi32_ps(i.r); }
  NOISE_ALWAYS_INLINE static Real asReal(Index i) { return _mm256_castsi256_ps(i.r); }
  NOISE_ALWAYS_INLINE static Index asIndex(Real v) { return _mm256_castps_si256(v.r); }

  // float(double(a) * k): widened exactly, one double operation, rounded
  // back to nearest.
  NOISE_ALWAYS_INLINE static Real mulInDouble(Real a, double k) {
    const __m256d factor = _mm256_set1_pd(k);
    const __m128 low =
        _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(a.r)), factor));
    const __m128 high =
        _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(a.r, 1)), factor));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
  }
  // float(double(a) + k) in place on the lanes at p, each half widened from
  // memory and stored once rounded: no lane moves between the halves.
  NOISE_ALWAYS_INLINE static void addInDoubleAt(float* p, double k) {
    const __m256d term = _mm256_set1_pd(k);
    _mm_storeu_ps(p, _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(p)), term)));
    _mm_storeu_ps(p + 4,
                  _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(p + 4)), term)));
  }

  NOISE_ALWAYS_INLINE static Real selectBySign(Index bits, Real yes, Real no) {
    return _mm256_blendv_ps(no.r, yes.r, _mm256_castsi256_ps(bits.r));
  }
  template <int kBit>
  NOISE_ALWAYS_INLINE static Real selectByBit(Index bits, Real yes, Real no) {
    return selectBySign(bitToTop<kBit, 31>(bits), yes, no);
  }
  NOISE_ALWAYS_INLINE static int bits(Real mask) { return _mm256_movemask_ps(mask.r); }  // lane j in bit j
  NOISE_ALWAYS_INLINE static bool none(Real mask) { return bits(mask) == 0; }
  NOISE_ALWAYS_INLINE static bool all(Real mask) { return bits(mask) == 0xFF; }

  // Each lane shifted right by the count in its lane of counts.
  NOISE_ALWAYS_INLINE static Index shiftRightBy(Index a, Index counts) { return _mm256_srlv_epi32(a.r, counts.r); }

  // A table of 256 one-bit entries in one register: entry n in 32-bit
  // word n >> 5, bit 31 - (n & 31). BitAt is where each lane's entry lies,
  // worked out once for every table read at the same n.
  static constexpr bool kLooksUpBits = true;
  struct BitAt {
    __m256i word, shift;
  };
  NOISE_ALWAYS_INLINE static BitAt bitAt(Index n) {
    return {_mm256_srli_epi32(n.r, 5), _mm256_and_si256(n.r, _mm256_set1_epi32(31))};
  }
  // Entry n & 255 of each lane in its top bit, the entries after it below;
  // bits of n above the eighth are ignored (vpermd reads the low three bits
  // of n >> 5).
  NOISE_ALWAYS_INLINE static Index lookupBit(const std::uint32_t* table, BitAt at) {
    return _mm256_sllv_epi32(_mm256_permutevar8x32_epi32(loadIndex(table).r, at.word), at.shift);
  }
};

}  // namespace
}  // namespace avx2
}  // namespace noise

#endif
