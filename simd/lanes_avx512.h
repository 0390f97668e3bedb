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
  NOISE_ALWAYS_INLINE static Register mask(__mmask8 m) { return _mm512_castsi512_pd(_mm512_movm_epi64(m)); }
  NOISE_ALWAYS_INLINE static __mmask8 maskBits(Register m) { return _mm512_movepi64_mask(_mm512_castpd_si512(m)); }

  NOISE_ALWAYS_INLINE static Register set(double v) { return _mm512_set1_pd(v); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return _mm512_add_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return _mm512_sub_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) { return _mm512_mul_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register div(Register a, Register b) { return _mm512_div_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register negate(Register a) { return _mm512_xor_pd(a, _mm512_set1_pd(-0.0)); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return _mm512_and_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return _mm512_or_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return _mm512_xor_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) {
    return _mm512_xor_pd(a, _mm512_castsi512_pd(_mm512_set1_epi64(-1)));
  }
  NOISE_ALWAYS_INLINE static Register less(Register a, Register b) {
    return mask(_mm512_cmp_pd_mask(a, b, _CMP_LT_OQ));
  }
  NOISE_ALWAYS_INLINE static Register lessEqual(Register a, Register b) {
    return mask(_mm512_cmp_pd_mask(a, b, _CMP_LE_OQ));
  }
  NOISE_ALWAYS_INLINE static Register greater(Register a, Register b) {
    return mask(_mm512_cmp_pd_mask(a, b, _CMP_GT_OQ));
  }
  NOISE_ALWAYS_INLINE static Register greaterEqual(Register a, Register b) {
    return mask(_mm512_cmp_pd_mask(a, b, _CMP_GE_OQ));
  }
  NOISE_ALWAYS_INLINE static Register equal(Register a, Register b) {
    return mask(_mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ));
  }
  NOISE_ALWAYS_INLINE static Register select(Register m, Register yes, Register no) {
    return _mm512_mask_blend_pd(maskBits(m), no, yes);
  }
  NOISE_ALWAYS_INLINE static Register sqrt(Register a) { return _mm512_sqrt_pd(a); }
  NOISE_ALWAYS_INLINE static Register min(Register a, Register b) { return _mm512_min_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register max(Register a, Register b) { return _mm512_max_pd(a, b); }
};

struct F32x16Ops {
  using Register = __m512;
  using Scalar = float;
  NOISE_ALWAYS_INLINE static Register mask(__mmask16 m) { return _mm512_castsi512_ps(_mm512_movm_epi32(m)); }
  NOISE_ALWAYS_INLINE static __mmask16 maskBits(Register m) { return _mm512_movepi32_mask(_mm512_castps_si512(m)); }

  NOISE_ALWAYS_INLINE static Register set(float v) { return _mm512_set1_ps(v); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return _mm512_add_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return _mm512_sub_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) { return _mm512_mul_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register div(Register a, Register b) { return _mm512_div_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register negate(Register a) { return _mm512_xor_ps(a, _mm512_set1_ps(-0.0f)); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return _mm512_and_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return _mm512_or_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return _mm512_xor_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) {
    const __m512i bits = _mm512_castps_si512(a);
    return _mm512_castsi512_ps(_mm512_ternarylogic_epi32(bits, bits, bits, 0x55));
  }
  NOISE_ALWAYS_INLINE static Register less(Register a, Register b) {
    return mask(_mm512_cmp_ps_mask(a, b, _CMP_LT_OQ));
  }
  NOISE_ALWAYS_INLINE static Register lessEqual(Register a, Register b) {
    return mask(_mm512_cmp_ps_mask(a, b, _CMP_LE_OQ));
  }
  NOISE_ALWAYS_INLINE static Register greater(Register a, Register b) {
    return mask(_mm512_cmp_ps_mask(a, b, _CMP_GT_OQ));
  }
  NOISE_ALWAYS_INLINE static Register greaterEqual(Register a, Register b) {
    return mask(_mm512_cmp_ps_mask(a, b, _CMP_GE_OQ));
  }
  NOISE_ALWAYS_INLINE static Register equal(Register a, Register b) {
    return mask(_mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ));
  }
  NOISE_ALWAYS_INLINE static Register select(Register m, Register yes, Register no) {
    return _mm512_mask_blend_ps(maskBits(m), no, yes);
  }
  NOISE_ALWAYS_INLINE static Register sqrt(Register a) { return _mm512_sqrt_ps(a); }
};

struct I32x16Ops {
  using Register = __m512i;
  using Scalar = std::uint32_t;
  NOISE_ALWAYS_INLINE static Register set(std::uint32_t v) { return _mm512_set1_epi32(static_cast<int>(v)); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return _mm512_add_epi32(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return _mm512_sub_epi32(a, b); }
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) { return _mm512_mullo_epi32(a, b); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return _mm512_and_si512(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return _mm512_or_si512(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return _mm512_xor_si512(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) { return _mm512_xor_si512(a, _mm512_set1_epi32(-1)); }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftLeft(Register a) {
    return _mm512_slli_epi32(a, kBits);
  }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftRight(Register a) {
    return _mm512_srli_epi32(a, kBits);
  }
};

struct I16x32Ops {
  using Register = __m512i;
  using Scalar = std::uint16_t;
  NOISE_ALWAYS_INLINE static Register set(std::uint16_t v) { return _mm512_set1_epi16(static_cast<short>(v)); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return _mm512_add_epi16(a, b); }
};

struct I64x8Ops {
  using Register = __m512i;
  using Scalar = std::uint64_t;
  NOISE_ALWAYS_INLINE static Register set(std::uint64_t v) { return _mm512_set1_epi64(static_cast<long long>(v)); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return _mm512_add_epi64(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return _mm512_sub_epi64(a, b); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return _mm512_and_si512(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return _mm512_or_si512(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return _mm512_xor_si512(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) { return _mm512_xor_si512(a, _mm512_set1_epi64(-1)); }
  NOISE_ALWAYS_INLINE static Register equal(Register a, Register b) {
    return _mm512_movm_epi64(_mm512_cmpeq_epi64_mask(a, b));
  }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftLeft(Register a) {
    return _mm512_slli_epi64(a, kBits);
  }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftRight(Register a) {
    return _mm512_srli_epi64(a, kBits);
  }
};

struct Double8 {
  static constexpr int kLanes = 8;
  using Real = Lanes<F64x8Ops>;
  using Index = Lanes<avx2::I32x8Ops>;  // its cells and hashes
  using Wide = Lanes<I64x8Ops>;

  NOISE_ALWAYS_INLINE static Real load(const double* p) { return _mm512_loadu_pd(p); }
  NOISE_ALWAYS_INLINE static void store(double* p, Real v) { _mm512_storeu_pd(p, v.r); }
  // A hint to bring the cache line at an address in; no fault for any
  // address, inside an array or beyond its end.
  NOISE_ALWAYS_INLINE static void prefetch(std::uintptr_t address) {
    _mm_prefetch(reinterpret_cast<const char*>(address), _MM_HINT_T0);
  }
  NOISE_ALWAYS_INLINE static Real setBits(std::uint64_t bits) { return asReal(Wide(bits)); }
  NOISE_ALWAYS_INLINE static Index loadIndex(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  // An aligned run of one repeated value, in one load whatever the layout.
  NOISE_ALWAYS_INLINE static Index loadRepeated(const std::uint32_t* p) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
  }
  NOISE_ALWAYS_INLINE static void storeIndex(std::uint32_t* p, Index v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v.r);
  }
  NOISE_ALWAYS_INLINE static Wide loadWide(const std::uint64_t* p) { return _mm512_loadu_si512(p); }
  NOISE_ALWAYS_INLINE static void storeWide(std::uint64_t* p, Wide v) { _mm512_storeu_si512(p, v.r); }

  NOISE_ALWAYS_INLINE static Index truncate(Real v) { return _mm512_cvttpd_epi32(v.r); }
  NOISE_ALWAYS_INLINE static Real toReal(Index i) { return _mm512_cvtepi32_pd(i.r); }
  // Toward zero, in the double lanes: exact for every double.
  NOISE_ALWAYS_INLINE static Real truncateToReal(Real v) {
    return _mm512_roundscale_pd(v.r, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  }
  // The floor as the plain kernel's cubeCoordinate gives it: the truncation,
  // less one where it lies above.
  NOISE_ALWAYS_INLINE static Index floorIndex(Real s) {
    const __m256i truncated = _mm512_cvttpd_epi32(s.r);
    const __mmask8 above = _mm512_cmp_pd_mask(_mm512_cvtepi32_pd(truncated), s.r, _CMP_GT_OQ);
    return _mm256_mask_sub_epi32(truncated, above, truncated, _mm256_set1_epi32(1));
  }
  NOISE_ALWAYS_INLINE static Wide widen(Index i) { return _mm512_cvtepu32_epi64(i.r); }
  NOISE_ALWAYS_INLINE static Index narrow(Wide w) { return _mm512_cvtepi64_epi32(w.r); }
  NOISE_ALWAYS_INLINE static Real asReal(Wide w) { return _mm512_castsi512_pd(w.r); }
  NOISE_ALWAYS_INLINE static Wide asWide(Real v) { return _mm512_castpd_si512(v.r); }
  NOISE_ALWAYS_INLINE static Index gather(const std::int32_t* table, Index i) {
    return _mm256_i32gather_epi32(table, i.r, 4);
  }
  NOISE_ALWAYS_INLINE static Real firstLane(Real v) { return _mm512_broadcastsd_pd(_mm512_castpd512_pd128(v.r)); }

  NOISE_ALWAYS_INLINE static Real selectBySign(Wide bits, Real yes, Real no) {
    return _mm512_mask_blend_pd(_mm512_movepi64_mask(bits.r), no.r, yes.r);
  }
  // A test of the bit into a mask register: one operation fewer than a
  // shift and a move of the top bit.
  template <int kBit>
  NOISE_ALWAYS_INLINE static Real selectByBit(Wide bits, Real yes, Real no) {
    const __m512i bit = _mm512_set1_epi64(static_cast<long long>(1ull << kBit));
    return _mm512_mask_blend_pd(_mm512_test_epi64_mask(bits.r, bit), no.r, yes.r);
  }
  // Byte kByte of each 64-bit lane in its top byte, the other bytes cleared:
  // one byte shuffle.
  template <int kByte>
  NOISE_ALWAYS_INLINE static Wide byteToTop(Wide bits) {
    return _mm512_shuffle_epi8(bits.r, _mm512_broadcast_i32x4(avx2::byteToTopOrder<kByte>()));
  }
  NOISE_ALWAYS_INLINE static int bits(Real mask) { return F64x8Ops::maskBits(mask.r); }  // lane j in bit j
  NOISE_ALWAYS_INLINE static bool none(Real mask) { return bits(mask) == 0; }
  NOISE_ALWAYS_INLINE static bool all(Real mask) { return bits(mask) == 0xFF; }

  // Lane masks in a mask register: a test of one bit of the 16-bit integers
  // of the lanes at p, a blend and a negation (the sign bit flipped) by one.
  using Mask = __mmask8;
  template <int kBit>
  NOISE_ALWAYS_INLINE static Mask testWordBit(const std::uint16_t* p) {
    const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_test_epi16_mask(words, _mm_set1_epi16(static_cast<short>(1 << kBit)));
  }
  NOISE_ALWAYS_INLINE static Real selectWhere(Mask set, Real yes, Real no) {
    return _mm512_mask_blend_pd(set, no.r, yes.r);
  }
  NOISE_ALWAYS_INLINE static Real negateWhere(Mask set, Real v) {
    return _mm512_mask_xor_pd(v.r, set, v.r, _mm512_set1_pd(-0.0));
  }
  // The low 16 bits of each 64-bit lane, stored.
  NOISE_ALWAYS_INLINE static void storeLowWords(std::uint16_t* p, Wide w) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm512_cvtepi64_epi16(w.r));
  }

  // Tables looked up in registers over 32 lanes of 16-bit integers (Words),
  // with + (modulo 2^16).
  static constexpr bool kLooksUpTables = true;
  static constexpr int kWordLanes = 32;
  using Words = Lanes<I16x32Ops>;
  NOISE_ALWAYS_INLINE static Words loadWords(const std::uint16_t* p) { return _mm512_loadu_si512(p); }
  NOISE_ALWAYS_INLINE static void storeWords(std::uint16_t* p, Words v) { _mm512_storeu_si512(p, v.r); }
  // 256 16-bit entries in eight registers; entry n & 255 of each lane, by
  // four two-register permutes (vpermt2w reads bits 0 to 5 of n) and three
  // blends by bits 6 and 7.
  struct Table256 {
    __m512i part[8];
  };
  NOISE_ALWAYS_INLINE static Table256 loadTable256(const std::uint16_t* entries) {
    Table256 t;
    for (int r = 0; r < 8; ++r) t.part[r] = _mm512_loadu_si512(entries + 32 * r);
    return t;
  }
  NOISE_ALWAYS_INLINE static Words lookup256(const Table256& t, Words n) {
    const __m512i p0 = _mm512_permutex2var_epi16(t.part[0], n.r, t.part[1]);
    const __m512i p1 = _mm512_permutex2var_epi16(t.part[2], n.r, t.part[3]);
    const __m512i p2 = _mm512_permutex2var_epi16(t.part[4], n.r, t.part[5]);
    const __m512i p3 = _mm512_permutex2var_epi16(t.part[6], n.r, t.part[7]);
    const __mmask32 bit6 = _mm512_test_epi16_mask(n.r, _mm512_set1_epi16(0x40));
    const __mmask32 bit7 = _mm512_test_epi16_mask(n.r, _mm512_set1_epi16(0x80));
    const __m512i low = _mm512_mask_blend_epi16(bit6, p0, p1);
    const __m512i high = _mm512_mask_blend_epi16(bit6, p2, p3);
    return _mm512_mask_blend_epi16(bit7, low, high);
  }
  // 32 16-bit entries in one register; entry n & 31 of each lane.
  using Table32 = __m512i;
  NOISE_ALWAYS_INLINE static Table32 loadTable32(const std::uint16_t* entries) { return _mm512_loadu_si512(entries); }
  NOISE_ALWAYS_INLINE static Words lookup32(Table32 t, Words n) { return _mm512_permutexvar_epi16(n.r, t); }

  // select(a > b, yes, no) by a mask register, which the compiler does not
  // make of a mask widened into a vector.
  NOISE_ALWAYS_INLINE static Real selectWhereGreater(Real a, Real b, Real yes, Real no) {
    return _mm512_mask_blend_pd(_mm512_cmp_pd_mask(a.r, b.r, _CMP_GT_OQ), no.r, yes.r);
  }
};

struct Float16 {
  static constexpr int kLanes = 16;
  using Real = Lanes<F32x16Ops>;
  using Index = Lanes<I32x16Ops>;

  NOISE_ALWAYS_INLINE static __m512 join(__m256 low, __m256 high) {
    return _mm512_insertf32x8(_mm512_castps256_ps512(low), high, 1);
  }

  // Each double rounded to the nearest float.
  NOISE_ALWAYS_INLINE static Real loadRounded(const double* p) {
    return join(_mm512_cvtpd_ps(_mm512_loadu_pd(p)), _mm512_cvtpd_ps(_mm512_loadu_pd(p + 8)));
  }
  NOISE_ALWAYS_INLINE static void storeWidened(double* p, Real v) {
    _mm512_storeu_pd(p, _mm512_cvtps_pd(_mm512_castps512_ps256(v.r)));
    _mm512_storeu_pd(p + 8, _mm512_cvtps_pd(_mm512_extractf32x8_ps(v.r, 1)));
  }
  NOISE_ALWAYS_INLINE static Real load(const float* p) { return _mm512_loadu_ps(p); }
  NOISE_ALWAYS_INLINE static void store(float* p, Real v) { _mm512_storeu_ps(p, v.r); }
  NOISE_ALWAYS_INLINE static Real setBits(std::uint32_t bits) { return asReal(Index(bits)); }
  NOISE_ALWAYS_INLINE static Index loadIndex(const std::uint32_t* p) { return _mm512_loadu_si512(p); }
  NOISE_ALWAYS_INLINE static void storeIndex(std::uint32_t* p, Index v) { _mm512_storeu_si512(p, v.r); }

  NOISE_ALWAYS_INLINE static Index truncate(Real v) { return _mm512_cvttps_epi32(v.r); }
  NOISE_ALWAYS_INLINE static Real toReal(Index i) { return _mm512_cvtepi32_ps(i.r); }
  NOISE_ALWAYS_INLINE static Real asReal(Index i) { return _mm512_castsi512_ps(i.r); }
  NOISE_ALWAYS_INLINE static Index asIndex(Real v) { return _mm512_castps_si512(v.r); }

  // float(double(a) * k): widened exactly, one double operation, rounded
  // back to nearest.
  NOISE_ALWAYS_INLINE static Real mulInDouble(Real a, double k) {
    const __m512d factor = _mm512_set1_pd(k);
    return join(
        _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtps_pd(_mm512_castps512_ps256(a.r)), factor)),
        _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtps_pd(_mm512_extractf32x8_ps(a.r, 1)), factor)));
  }
  // float(double(a) + k) in place on the lanes at p, each half widened from
  // memory and stored once rounded: no lane moves between the halves.
  NOISE_ALWAYS_INLINE static void addInDoubleAt(float* p, double k) {
    const __m512d term = _mm512_set1_pd(k);
    _mm256_storeu_ps(p, _mm512_cvtpd_ps(_mm512_add_pd(_mm512_cvtps_pd(_mm256_loadu_ps(p)), term)));
    _mm256_storeu_ps(p + 8,
                     _mm512_cvtpd_ps(_mm512_add_pd(_mm512_cvtps_pd(_mm256_loadu_ps(p + 8)), term)));
  }

  NOISE_ALWAYS_INLINE static Real selectBySign(Index bits, Real yes, Real no) {
    return _mm512_mask_blend_ps(_mm512_movepi32_mask(bits.r), no.r, yes.r);
  }
  template <int kBit>
  NOISE_ALWAYS_INLINE static Real selectByBit(Index bits, Real yes, Real no) {
    return selectBySign(bitToTop<kBit, 31>(bits), yes, no);
  }
  NOISE_ALWAYS_INLINE static int bits(Real mask) { return F32x16Ops::maskBits(mask.r); }  // lane j in bit j
  NOISE_ALWAYS_INLINE static bool none(Real mask) { return bits(mask) == 0; }
  NOISE_ALWAYS_INLINE static bool all(Real mask) { return bits(mask) == 0xFFFF; }

  // Each lane shifted right by the count in its lane of counts.
  NOISE_ALWAYS_INLINE static Index shiftRightBy(Index a, Index counts) { return _mm512_srlv_epi32(a.r, counts.r); }

  // A table of 256 four-bit entries in two registers: entry n lies in
  // 32-bit word n >> 3 (words 0 to 15 in the first register, 16 to 31 in
  // the second), bits 28 - 4 (n & 7) to 31 - 4 (n & 7).
  static constexpr bool kLooksUpNibbles = true;
  struct NibbleTable {
    __m512i low, high;
  };
  NOISE_ALWAYS_INLINE static NibbleTable loadNibbleTable(const std::uint32_t* words) {
    return {loadIndex(words).r, loadIndex(words + 16).r};
  }
  // Entry n & 255 of each lane in bits 28 to 31, the entries after it
  // below; bits of n above the eighth are ignored. One permute of the two
  // registers picks the word (it reads the low five bits of n >> 3), a
  // shift by 4 (n & 7) the entry.
  NOISE_ALWAYS_INLINE static Index lookupNibble(const NibbleTable& t, Index n) {
    const __m512i word = _mm512_permutex2var_epi32(t.low, _mm512_srli_epi32(n.r, 3), t.high);
    const __m512i shift = _mm512_and_si512(_mm512_slli_epi32(n.r, 2), _mm512_set1_epi32(28));
    return _mm512_sllv_epi32(word, shift);
  }
};

}  // namespace
}  // namespace avx512
}  // namespace noise

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif
