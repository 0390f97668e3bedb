// The lane types of the SSE2 variants, which every x86-64 processor runs.
// Each operation is one rounded IEEE 754 operation on every lane, as the
// plain kernels do it; nothing fuses a multiply and an add.
//
// Shared vocabulary of every lanes header (lanes_avx2.h, lanes_neon.h):
//   Real    the floating lanes, also used for masks (all ones or all zeros);
//   Index   32-bit integer lanes; Wide 64-bit integer lanes (Double4);
//   ifThenElse(mask, yes, no): yes where the mask is set, no elsewhere;
//   ifSignThenElse(mask, yes, no): yes where the lane's top bit is set;
//   truncate: toward zero, with NaN and values out of the 32-bit range
//     giving -2^31 (0x80000000) on every instruction set.
// Only the variant sources include this header. Everything here calls
// intrinsics only, no library function, so that no out-of-line copy of an
// inline function can be shared with a unit built for another instruction
// set.
#ifndef NOISE_SIMD_LANES_SSE2_H
#define NOISE_SIMD_LANES_SSE2_H

#include <emmintrin.h>

#include <cstdint>

namespace noise {
namespace sse2 {
namespace {

inline __m128d ifThenElse128(__m128d mask, __m128d yes, __m128d no) {
  return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
}

// Four doubles as two registers, their cells as four 32-bit integers and
// their hashes as four 64-bit integers (two registers).
struct Double4 {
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
  static Real set(double v) { return {_mm_set1_pd(v), _mm_set1_pd(v)}; }
  static Real setBits(std::uint64_t bits) {
    const __m128d v = _mm_castsi128_pd(_mm_set1_epi64x(static_cast<long long>(bits)));
    return {v, v};
  }
  static Real add(Real a, Real b) { return {_mm_add_pd(a.low, b.low), _mm_add_pd(a.high, b.high)}; }
  static Real sub(Real a, Real b) { return {_mm_sub_pd(a.low, b.low), _mm_sub_pd(a.high, b.high)}; }
  static Real mul(Real a, Real b) { return {_mm_mul_pd(a.low, b.low), _mm_mul_pd(a.high, b.high)}; }
  static Real bitAnd(Real a, Real b) { return {_mm_and_pd(a.low, b.low), _mm_and_pd(a.high, b.high)}; }
  static Real bitOr(Real a, Real b) { return {_mm_or_pd(a.low, b.low), _mm_or_pd(a.high, b.high)}; }
  static Real less(Real a, Real b) { return {_mm_cmplt_pd(a.low, b.low), _mm_cmplt_pd(a.high, b.high)}; }
  static Real ifThenElse(Real mask, Real yes, Real no) {
    return {ifThenElse128(mask.low, yes.low, no.low), ifThenElse128(mask.high, yes.high, no.high)};
  }

  static Index truncate(Real v) {
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(v.low), _mm_cvttpd_epi32(v.high));
  }
  static Real toReal(Index i) { return {_mm_cvtepi32_pd(i), _mm_cvtepi32_pd(_mm_srli_si128(i, 8))}; }
  static Index setIndex(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static Index bitAnd(Index a, Index b) { return _mm_and_si128(a, b); }

  static Wide setWide(std::uint64_t v) {
    const __m128i w = _mm_set1_epi64x(static_cast<long long>(v));
    return {w, w};
  }
  template <int kBits>
  static Wide shiftLeft(Wide w) { return {_mm_slli_epi64(w.low, kBits), _mm_slli_epi64(w.high, kBits)}; }
  static Wide bitAnd(Wide a, Wide b) {
    return {_mm_and_si128(a.low, b.low), _mm_and_si128(a.high, b.high)};
  }
  static Real ifSignThenElse(Wide mask, Real yes, Real no) {
    const __m128d low = _mm_castsi128_pd(_mm_shuffle_epi32(_mm_srai_epi32(mask.low, 31), 0xF5));
    const __m128d high = _mm_castsi128_pd(_mm_shuffle_epi32(_mm_srai_epi32(mask.high, 31), 0xF5));
    return ifThenElse({low, high}, yes, no);
  }
  static Real flip(Real a, Wide bits) {
    return {_mm_xor_pd(a.low, _mm_castsi128_pd(bits.low)),
            _mm_xor_pd(a.high, _mm_castsi128_pd(bits.high))};
  }
  static Real equal(Real a, Real b) { return {_mm_cmpeq_pd(a.low, b.low), _mm_cmpeq_pd(a.high, b.high)}; }
  static void storeIndex(std::uint32_t* p, Index v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
  }
  static Wide loadWide(const std::uint64_t* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2))};
  }
};

// Two doubles per register for the cellular search, whose masks and 64-bit
// tags share the double lanes. A 32-bit integer lane sits in the low half
// of its 64-bit lane (elements 0 and 2), where the unsigned 32 x 32
// multiplication of SSE2 reads and leaves it; the high halves carry no
// meaning.
struct Double2 {
  static constexpr int kLanes = 2;
  using Real = __m128d;
  using Index = __m128i;

  static Real load(const double* p) { return _mm_loadu_pd(p); }
  static Real zero() { return _mm_setzero_pd(); }
  static void store(double* p, Real v) { _mm_storeu_pd(p, v); }
  static Real set(double value) { return _mm_set1_pd(value); }
  static Real setBits(std::uint64_t bits) {
    return _mm_castsi128_pd(_mm_set1_epi64x(static_cast<long long>(bits)));
  }
  static Real add(Real a, Real b) { return _mm_add_pd(a, b); }
  static Real sub(Real a, Real b) { return _mm_sub_pd(a, b); }
  static Real mul(Real a, Real b) { return _mm_mul_pd(a, b); }
  static Real sqrt(Real a) { return _mm_sqrt_pd(a); }
  static Real bitAnd(Real a, Real b) { return _mm_and_pd(a, b); }
  static Real bitOr(Real a, Real b) { return _mm_or_pd(a, b); }
  static Real ifThenElse(Real mask, Real yes, Real no) { return ifThenElse128(mask, yes, no); }
  static Real greater(Real a, Real b) { return _mm_cmpgt_pd(a, b); }
  static Real greaterEqual(Real a, Real b) { return _mm_cmpge_pd(a, b); }
  static Real equal(Real a, Real b) { return _mm_cmpeq_pd(a, b); }
  static Real allLanes() { return _mm_castsi128_pd(_mm_set1_epi32(-1)); }
  static bool none(Real mask) { return _mm_movemask_pd(mask) == 0; }
  static bool all(Real mask) { return _mm_movemask_pd(mask) == 0x3; }
  static int bits(Real mask) { return _mm_movemask_pd(mask); }  // lane j in bit j

  static Index setIndex(std::uint32_t value) { return _mm_set1_epi32(static_cast<int>(value)); }
  // Four lanes of an aligned 32-bit constant, whichever of them are used.
  static Index loadIndex(const std::uint32_t* p) {
    return _mm_load_si128(reinterpret_cast<const Index*>(p));
  }
  static Index add(Index a, Index b) { return _mm_add_epi32(a, b); }
  static Index mul(Index a, Index b) { return _mm_mul_epu32(a, b); }
  static Index bitXor(Index a, Index b) { return _mm_xor_si128(a, b); }
  static Real toReal(Index a) { return _mm_cvtepi32_pd(_mm_shuffle_epi32(a, _MM_SHUFFLE(2, 0, 2, 0))); }

  // The floor as the plain kernel's cubeCoordinate gives it: the truncation
  // (-2^31 for NaN and out of range), less one where it lies above.
  static Index floorIndex(Real s) {
    const Index packed = _mm_cvttpd_epi32(s);  // elements 0 and 1
    const Real above = greater(_mm_cvtepi32_pd(packed), s);
    const Index minusOne = _mm_shuffle_epi32(_mm_castpd_si128(above), _MM_SHUFFLE(3, 3, 2, 0));
    return _mm_shuffle_epi32(_mm_add_epi32(packed, minusOne), _MM_SHUFFLE(1, 1, 0, 0));
  }

  // table[index >> 24] per lane.
  static Index lookupTop8(const std::int32_t* table, Index index) {
    const Index top = _mm_srli_epi32(index, 24);
    const int first = _mm_cvtsi128_si32(top);
    const int second = _mm_cvtsi128_si32(_mm_srli_si128(top, 8));
    return _mm_set_epi32(0, table[second], 0, table[first]);
  }

  // The 32-bit lanes zero-extended into the 64-bit lanes, or-ed with bits.
  static Real tag(Index low, std::uint64_t bits) {
    const Index wide = _mm_and_si128(low, _mm_set1_epi64x(0xFFFFFFFFll));
    return _mm_castsi128_pd(_mm_or_si128(wide, _mm_set1_epi64x(static_cast<long long>(bits))));
  }
  static Index lowWords(Real tag) { return _mm_castpd_si128(tag); }
  // (tag & field) == value per 64-bit lane; field and value lie in the high
  // halves, so the low halves of masked values are 0.
  static Real fieldEquals(Real tag, std::uint64_t field, std::uint64_t value) {
    const Index masked =
        _mm_and_si128(_mm_castpd_si128(tag), _mm_set1_epi64x(static_cast<long long>(field)));
    const Index equalHalves = _mm_cmpeq_epi32(masked, _mm_set1_epi64x(static_cast<long long>(value)));
    return _mm_castsi128_pd(_mm_shuffle_epi32(equalHalves, _MM_SHUFFLE(3, 3, 1, 1)));
  }
  static void storeIndex(std::uint32_t* p, Index ids) {
    p[0] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(ids));
    p[1] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(ids, 8)));
  }
  // Two consecutive 32-bit values, one per lane.
  static Index loadIndexRun(const std::uint32_t* p) {
    return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                              _mm_setzero_si128());
  }
  // True when every lane equals lane 0 (never for NaN).
  static bool uniform(Real v) { return _mm_movemask_pd(_mm_cmpeq_pd(v, _mm_unpacklo_pd(v, v))) == 0x3; }
};

// Four floats and four 32-bit integers.
struct Float4 {
  static constexpr int kLanes = 4;
  using Real = __m128;
  using Index = __m128i;

  // Each double rounded to the nearest float.
  static Real loadRounded(const double* p) {
    return _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(p)), _mm_cvtpd_ps(_mm_loadu_pd(p + 2)));
  }
  static void storeWidened(double* p, Real v) {
    _mm_storeu_pd(p, _mm_cvtps_pd(v));
    _mm_storeu_pd(p + 2, _mm_cvtps_pd(_mm_movehl_ps(v, v)));
  }
  static Real zero() { return _mm_setzero_ps(); }
  static Real set(float v) { return _mm_set1_ps(v); }
  static Real setBits(std::uint32_t bits) { return _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(bits))); }
  static Real add(Real a, Real b) { return _mm_add_ps(a, b); }
  static Real sub(Real a, Real b) { return _mm_sub_ps(a, b); }
  static Real mul(Real a, Real b) { return _mm_mul_ps(a, b); }
  static Real bitAnd(Real a, Real b) { return _mm_and_ps(a, b); }
  static Real bitOr(Real a, Real b) { return _mm_or_ps(a, b); }
  static Real bitNot(Real a) { return _mm_xor_ps(a, _mm_castsi128_ps(_mm_set1_epi32(-1))); }
  static Real less(Real a, Real b) { return _mm_cmplt_ps(a, b); }
  static Real greater(Real a, Real b) { return _mm_cmpgt_ps(a, b); }
  static Real greaterEqual(Real a, Real b) { return _mm_cmpge_ps(a, b); }
  static Real equal(Real a, Real b) { return _mm_cmpeq_ps(a, b); }
  static Real ifThenElse(Real mask, Real yes, Real no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
  }

  // float(double(a) * k) and float(double(a) + k): widened exactly, one
  // double operation, rounded back to nearest.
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

  // The same addition in place on the lanes at p, each pair widened from
  // memory and stored once rounded: no lane moves between the pairs.
  static void addInDoubleAt(float* p, double k) {
    const __m128d term = _mm_set1_pd(k);
    const auto at = [&](float* q) {
      double* pair = reinterpret_cast<double*>(q);
      const __m128 in = _mm_castpd_ps(_mm_load_sd(pair));
      _mm_store_sd(pair, _mm_castps_pd(_mm_cvtpd_ps(_mm_add_pd(_mm_cvtps_pd(in), term))));
    };
    at(p);
    at(p + 2);
  }

  static Index truncate(Real v) { return _mm_cvttps_epi32(v); }
  static Real toReal(Index i) { return _mm_cvtepi32_ps(i); }
  static Index asIndex(Real mask) { return _mm_castps_si128(mask); }
  static Index setIndex(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static Index add(Index a, Index b) { return _mm_add_epi32(a, b); }
  static Index sub(Index a, Index b) { return _mm_sub_epi32(a, b); }
  static Index bitAnd(Index a, Index b) { return _mm_and_si128(a, b); }
  template <int kBits>
  static Index shiftLeft(Index a) { return _mm_slli_epi32(a, kBits); }
  static Real ifSignThenElse(Index mask, Real yes, Real no) {
    return ifThenElse(_mm_castsi128_ps(_mm_srai_epi32(mask, 31)), yes, no);
  }
  static Real flip(Real a, Index bits) { return _mm_xor_ps(a, _mm_castsi128_ps(bits)); }
  static Real load(const float* p) { return _mm_loadu_ps(p); }
  static void store(float* p, Real v) { _mm_storeu_ps(p, v); }
  static Index loadIndex(const std::uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static void storeIndex(std::uint32_t* p, Index v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
  }
};

}  // namespace
}  // namespace sse2
}  // namespace noise

#endif
