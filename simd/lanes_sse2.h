// The lane types of the SSE2 variants, which every x86-64 processor runs:
// Double2 (two doubles, one register), Double4 (four doubles, two
// registers) and Float4, each with the vocabulary of simd/lanes.h. A
// truncation gives -2^31 (0x80000000) for NaN and values out of the 32-bit
// range, as on every instruction set. Only the variant sources include this
// header.
#ifndef NOISE_SIMD_LANES_SSE2_H
#define NOISE_SIMD_LANES_SSE2_H

#include <emmintrin.h>

#include <cstdint>

#include "simd/lanes.h"

namespace noise {
namespace sse2 {
namespace {

struct F64x2Ops {
  using Register = __m128d;
  using Scalar = double;
  NOISE_ALWAYS_INLINE static Register set(double v) { return _mm_set1_pd(v); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return _mm_add_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return _mm_sub_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) { return _mm_mul_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register div(Register a, Register b) { return _mm_div_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register negate(Register a) { return _mm_xor_pd(a, _mm_set1_pd(-0.0)); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return _mm_and_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return _mm_or_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return _mm_xor_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) { return _mm_xor_pd(a, _mm_castsi128_pd(_mm_set1_epi32(-1))); }
  NOISE_ALWAYS_INLINE static Register less(Register a, Register b) { return _mm_cmplt_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register lessEqual(Register a, Register b) { return _mm_cmple_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register greater(Register a, Register b) { return _mm_cmpgt_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register greaterEqual(Register a, Register b) { return _mm_cmpge_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register equal(Register a, Register b) { return _mm_cmpeq_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register select(Register mask, Register yes, Register no) {
    return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
  }
  NOISE_ALWAYS_INLINE static Register sqrt(Register a) { return _mm_sqrt_pd(a); }
  NOISE_ALWAYS_INLINE static Register min(Register a, Register b) { return _mm_min_pd(a, b); }
  NOISE_ALWAYS_INLINE static Register max(Register a, Register b) { return _mm_max_pd(a, b); }
};

struct F32x4Ops {
  using Register = __m128;
  using Scalar = float;
  NOISE_ALWAYS_INLINE static Register set(float v) { return _mm_set1_ps(v); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return _mm_add_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return _mm_sub_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) { return _mm_mul_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register div(Register a, Register b) { return _mm_div_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register negate(Register a) { return _mm_xor_ps(a, _mm_set1_ps(-0.0f)); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return _mm_and_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return _mm_or_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return _mm_xor_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) { return _mm_xor_ps(a, _mm_castsi128_ps(_mm_set1_epi32(-1))); }
  NOISE_ALWAYS_INLINE static Register less(Register a, Register b) { return _mm_cmplt_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register lessEqual(Register a, Register b) { return _mm_cmple_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register greater(Register a, Register b) { return _mm_cmpgt_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register greaterEqual(Register a, Register b) { return _mm_cmpge_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register equal(Register a, Register b) { return _mm_cmpeq_ps(a, b); }
  NOISE_ALWAYS_INLINE static Register select(Register mask, Register yes, Register no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
  }
  NOISE_ALWAYS_INLINE static Register sqrt(Register a) { return _mm_sqrt_ps(a); }
};

// Four 32-bit integers side by side.
struct I32x4Ops {
  using Register = __m128i;
  using Scalar = std::uint32_t;
  NOISE_ALWAYS_INLINE static Register set(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return _mm_add_epi32(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return _mm_sub_epi32(a, b); }
  // SSE2 multiplies the even lanes only: the odd ones are moved down.
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) {
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
  }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return _mm_and_si128(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return _mm_or_si128(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return _mm_xor_si128(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) { return _mm_xor_si128(a, _mm_set1_epi32(-1)); }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftLeft(Register a) {
    return _mm_slli_epi32(a, kBits);
  }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftRight(Register a) {
    return _mm_srli_epi32(a, kBits);
  }
  NOISE_ALWAYS_INLINE static Register load(const std::uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  NOISE_ALWAYS_INLINE static Register loadAligned(const std::uint32_t* p) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
  }
  NOISE_ALWAYS_INLINE static void store(std::uint32_t* p, Register v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
  }
};

// 32-bit integers in the low halves of 64-bit lanes (elements 0 and 2),
// where the unsigned 32 x 32 multiplication of SSE2 reads and leaves them;
// the high halves carry no meaning.
struct I32in64Ops : I32x4Ops {
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) { return _mm_mul_epu32(a, b); }
};

struct I64x2Ops {
  using Register = __m128i;
  using Scalar = std::uint64_t;
  NOISE_ALWAYS_INLINE static Register set(std::uint64_t v) { return _mm_set1_epi64x(static_cast<long long>(v)); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return _mm_add_epi64(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return _mm_sub_epi64(a, b); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return _mm_and_si128(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return _mm_or_si128(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return _mm_xor_si128(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) { return _mm_xor_si128(a, _mm_set1_epi32(-1)); }
  // Both halves of a 64-bit lane equal.
  NOISE_ALWAYS_INLINE static Register equal(Register a, Register b) {
    const __m128i halves = _mm_cmpeq_epi32(a, b);
    return _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
  }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftLeft(Register a) {
    return _mm_slli_epi64(a, kBits);
  }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftRight(Register a) {
    return _mm_srli_epi64(a, kBits);
  }
};

// A 64-bit lane's top bit spread over the lane.
inline __m128d signMask(__m128i bits) {
  return _mm_castsi128_pd(_mm_shuffle_epi32(_mm_srai_epi32(bits, 31), _MM_SHUFFLE(3, 3, 1, 1)));
}

// Two doubles per register: the cellular search, whose 64-bit tags share the
// double lanes.
struct Double2 {
  static constexpr int kLanes = 2;
  using Real = Lanes<F64x2Ops>;
  using Index = Lanes<I32in64Ops>;
  using Wide = Lanes<I64x2Ops>;

  NOISE_ALWAYS_INLINE static Real load(const double* p) { return _mm_loadu_pd(p); }
  NOISE_ALWAYS_INLINE static void store(double* p, Real v) { _mm_storeu_pd(p, v.r); }
  NOISE_ALWAYS_INLINE static Real setBits(std::uint64_t bits) { return asReal(Wide(bits)); }
  NOISE_ALWAYS_INLINE static Index loadIndex(const std::uint32_t* p) {
    return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                              _mm_setzero_si128());
  }
  // An aligned run of one repeated value, in one load whatever the layout.
  NOISE_ALWAYS_INLINE static Index loadRepeated(const std::uint32_t* p) { return I32x4Ops::loadAligned(p); }
  NOISE_ALWAYS_INLINE static void storeIndex(std::uint32_t* p, Index v) {
    p[0] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v.r));
    p[1] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v.r, 8)));
  }
  NOISE_ALWAYS_INLINE static Wide loadWide(const std::uint64_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }

  NOISE_ALWAYS_INLINE static Index truncate(Real v) {
    return _mm_shuffle_epi32(_mm_cvttpd_epi32(v.r), _MM_SHUFFLE(1, 1, 0, 0));
  }
  NOISE_ALWAYS_INLINE static Real toReal(Index i) {
    return _mm_cvtepi32_pd(_mm_shuffle_epi32(i.r, _MM_SHUFFLE(2, 0, 2, 0)));
  }
  // The floor as the plain kernel's cubeCoordinate gives it: the truncation,
  // less one where it lies above.
  NOISE_ALWAYS_INLINE static Index floorIndex(Real s) {
    const __m128i packed = _mm_cvttpd_epi32(s.r);  // elements 0 and 1
    const __m128d above = _mm_cmpgt_pd(_mm_cvtepi32_pd(packed), s.r);
    const __m128i minusOne = _mm_shuffle_epi32(_mm_castpd_si128(above), _MM_SHUFFLE(3, 3, 2, 0));
    return _mm_shuffle_epi32(_mm_add_epi32(packed, minusOne), _MM_SHUFFLE(1, 1, 0, 0));
  }
  NOISE_ALWAYS_INLINE static Wide widen(Index i) { return _mm_and_si128(i.r, _mm_set1_epi64x(0xFFFFFFFFll)); }
  NOISE_ALWAYS_INLINE static Index narrow(Wide w) { return w.r; }
  NOISE_ALWAYS_INLINE static Real asReal(Wide w) { return _mm_castsi128_pd(w.r); }
  NOISE_ALWAYS_INLINE static Wide asWide(Real v) { return _mm_castpd_si128(v.r); }
  NOISE_ALWAYS_INLINE static Index gather(const std::int32_t* table, Index i) {
    const int first = _mm_cvtsi128_si32(i.r);
    const int second = _mm_cvtsi128_si32(_mm_srli_si128(i.r, 8));
    return _mm_set_epi32(0, table[second], 0, table[first]);
  }
  NOISE_ALWAYS_INLINE static Real firstLane(Real v) { return _mm_unpacklo_pd(v.r, v.r); }

  NOISE_ALWAYS_INLINE static Real selectBySign(Wide bits, Real yes, Real no) {
    return select(signMask(bits.r), yes, no);
  }
  template <int kBit>
  NOISE_ALWAYS_INLINE static Real selectByBit(Wide bits, Real yes, Real no) {
    return selectBySign(bitToTop<kBit, 63>(bits), yes, no);
  }
  NOISE_ALWAYS_INLINE static int bits(Real mask) { return _mm_movemask_pd(mask.r); }  // lane j in bit j
  NOISE_ALWAYS_INLINE static bool none(Real mask) { return bits(mask) == 0; }
  NOISE_ALWAYS_INLINE static bool all(Real mask) { return bits(mask) == 0x3; }
};

// Four doubles as two registers, their 32-bit integers in one register.
struct Double4 {
  static constexpr int kLanes = 4;
  using Real = Lanes<PairOps<F64x2Ops>>;
  using Index = Lanes<I32x4Ops>;
  using Wide = Lanes<PairOps<I64x2Ops>>;

  NOISE_ALWAYS_INLINE static Real load(const double* p) { return Real::Register{_mm_loadu_pd(p), _mm_loadu_pd(p + 2)}; }
  NOISE_ALWAYS_INLINE static void store(double* p, Real v) {
    _mm_storeu_pd(p, v.r.low);
    _mm_storeu_pd(p + 2, v.r.high);
  }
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
    return Wide::Register{_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2))};
  }
  NOISE_ALWAYS_INLINE static void storeWide(std::uint64_t* p, Wide v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v.r.low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 2), v.r.high);
  }

  NOISE_ALWAYS_INLINE static Index truncate(Real v) {
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(v.r.low), _mm_cvttpd_epi32(v.r.high));
  }
  NOISE_ALWAYS_INLINE static Real toReal(Index i) {
    return Real::Register{_mm_cvtepi32_pd(i.r), _mm_cvtepi32_pd(_mm_srli_si128(i.r, 8))};
  }
  // Toward zero, in the double lanes, by way of 32-bit integers (SSE2 has no
  // rounding to an integral double): exact where the truncation fits 32
  // bits, -2^31 elsewhere and for NaN.
  NOISE_ALWAYS_INLINE static Real truncateToReal(Real v) { return toReal(truncate(v)); }
  // The floor as the plain kernel's cubeCoordinate gives it: the truncation,
  // less one where it lies above.
  NOISE_ALWAYS_INLINE static Index floorIndex(Real s) {
    const Index truncated = truncate(s);
    const Real above = toReal(truncated) > s;
    const __m128 minusOne = _mm_shuffle_ps(_mm_castpd_ps(above.r.low), _mm_castpd_ps(above.r.high),
                                           _MM_SHUFFLE(2, 0, 2, 0));
    return truncated + Index(_mm_castps_si128(minusOne));
  }
  NOISE_ALWAYS_INLINE static Wide widen(Index i) {
    return Wide::Register{_mm_unpacklo_epi32(i.r, _mm_setzero_si128()),
                          _mm_unpackhi_epi32(i.r, _mm_setzero_si128())};
  }
  NOISE_ALWAYS_INLINE static Index narrow(Wide w) {
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(w.r.low), _mm_castsi128_ps(w.r.high),
                                           _MM_SHUFFLE(2, 0, 2, 0)));
  }
  NOISE_ALWAYS_INLINE static Real asReal(Wide w) {
    return Real::Register{_mm_castsi128_pd(w.r.low), _mm_castsi128_pd(w.r.high)};
  }
  NOISE_ALWAYS_INLINE static Wide asWide(Real v) {
    return Wide::Register{_mm_castpd_si128(v.r.low), _mm_castpd_si128(v.r.high)};
  }
  NOISE_ALWAYS_INLINE static Index gather(const std::int32_t* table, Index i) {
    alignas(16) std::uint32_t at[4];
    storeIndex(at, i);
    return _mm_set_epi32(table[at[3]], table[at[2]], table[at[1]], table[at[0]]);
  }
  NOISE_ALWAYS_INLINE static Real firstLane(Real v) {
    const __m128d first = _mm_unpacklo_pd(v.r.low, v.r.low);
    return Real::Register{first, first};
  }

  NOISE_ALWAYS_INLINE static Real selectBySign(Wide bits, Real yes, Real no) {
    return select(Real::Register{signMask(bits.r.low), signMask(bits.r.high)}, yes, no);
  }
  template <int kBit>
  NOISE_ALWAYS_INLINE static Real selectByBit(Wide bits, Real yes, Real no) {
    return selectBySign(bitToTop<kBit, 63>(bits), yes, no);
  }
  // Byte kByte of each 64-bit lane in its top byte, the other bytes cleared.
  template <int kByte>
  NOISE_ALWAYS_INLINE static Wide byteToTop(Wide bits) {
    return byteToTopByShift<kByte>(bits);
  }
  NOISE_ALWAYS_INLINE static int bits(Real mask) {  // lane j in bit j
    return _mm_movemask_pd(mask.r.low) | (_mm_movemask_pd(mask.r.high) << 2);
  }
  NOISE_ALWAYS_INLINE static bool none(Real mask) { return bits(mask) == 0; }
  NOISE_ALWAYS_INLINE static bool all(Real mask) { return bits(mask) == 0xF; }
};

// Four floats and four 32-bit integers.
struct Float4 {
  static constexpr int kLanes = 4;
  using Real = Lanes<F32x4Ops>;
  using Index = Lanes<I32x4Ops>;

  // Each double rounded to the nearest float.
  NOISE_ALWAYS_INLINE static Real loadRounded(const double* p) {
    return _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(p)), _mm_cvtpd_ps(_mm_loadu_pd(p + 2)));
  }
  NOISE_ALWAYS_INLINE static void storeWidened(double* p, Real v) {
    _mm_storeu_pd(p, _mm_cvtps_pd(v.r));
    _mm_storeu_pd(p + 2, _mm_cvtps_pd(_mm_movehl_ps(v.r, v.r)));
  }
  NOISE_ALWAYS_INLINE static Real load(const float* p) { return _mm_loadu_ps(p); }
  NOISE_ALWAYS_INLINE static void store(float* p, Real v) { _mm_storeu_ps(p, v.r); }
  NOISE_ALWAYS_INLINE static Real setBits(std::uint32_t bits) { return asReal(Index(bits)); }
  NOISE_ALWAYS_INLINE static Index loadIndex(const std::uint32_t* p) { return I32x4Ops::load(p); }
  NOISE_ALWAYS_INLINE static void storeIndex(std::uint32_t* p, Index v) { I32x4Ops::store(p, v.r); }

  NOISE_ALWAYS_INLINE static Index truncate(Real v) { return _mm_cvttps_epi32(v.r); }
  NOISE_ALWAYS_INLINE static Real toReal(Index i) { return _mm_cvtepi32_ps(i.r); }
  NOISE_ALWAYS_INLINE static Real asReal(Index i) { return _mm_castsi128_ps(i.r); }
  NOISE_ALWAYS_INLINE static Index asIndex(Real v) { return _mm_castps_si128(v.r); }

  // float(double(a) * k): widened exactly, one double operation, rounded
  // back to nearest.
  NOISE_ALWAYS_INLINE static Real mulInDouble(Real a, double k) {
    const __m128d factor = _mm_set1_pd(k);
    return _mm_movelh_ps(_mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(a.r), factor)),
                         _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(a.r, a.r)), factor)));
  }
  // float(double(a) + k) in place on the lanes at p, each pair widened from
  // memory and stored once rounded: no lane moves between the pairs.
  NOISE_ALWAYS_INLINE static void addInDoubleAt(float* p, double k) {
    const __m128d term = _mm_set1_pd(k);
    const auto at = [&](float* q) {
      double* pair = reinterpret_cast<double*>(q);
      const __m128 in = _mm_castpd_ps(_mm_load_sd(pair));
      _mm_store_sd(pair, _mm_castps_pd(_mm_cvtpd_ps(_mm_add_pd(_mm_cvtps_pd(in), term))));
    };
    at(p);
    at(p + 2);
  }

  NOISE_ALWAYS_INLINE static Real selectBySign(Index bits, Real yes, Real no) {
    return select(asReal(Index(_mm_srai_epi32(bits.r, 31))), yes, no);
  }
  template <int kBit>
  NOISE_ALWAYS_INLINE static Real selectByBit(Index bits, Real yes, Real no) {
    return selectBySign(bitToTop<kBit, 31>(bits), yes, no);
  }
  NOISE_ALWAYS_INLINE static int bits(Real mask) { return _mm_movemask_ps(mask.r); }  // lane j in bit j
  NOISE_ALWAYS_INLINE static bool none(Real mask) { return bits(mask) == 0; }
  NOISE_ALWAYS_INLINE static bool all(Real mask) { return bits(mask) == 0xF; }
};

}  // namespace
}  // namespace sse2
}  // namespace noise

#endif
