// The block kernel with SSE2, which every x86-64 processor has: two samples
// per vector.
#include <emmintrin.h>

#include "cellnoise/cellular_lanes.h"

namespace noise {
namespace {

// Doubles, masks and tags in the two 64-bit lanes of an XMM register. A
// 32-bit integer lane sits in the low half of its 64-bit lane (elements 0
// and 2), where the unsigned 32 x 32 multiplication of SSE2 reads and leaves
// it; the high halves carry no meaning.
struct Sse2Lanes {
  static constexpr int kWidth = 2;
  using V = __m128d;
  using I = __m128i;

  static V load(const double* p) { return _mm_loadu_pd(p); }
  static V zero() { return _mm_setzero_pd(); }
  static void store(double* p, V v) { _mm_storeu_pd(p, v); }
  static V set(double value) { return _mm_set1_pd(value); }
  static V add(V a, V b) { return _mm_add_pd(a, b); }
  static V sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V sqrt(V a) { return _mm_sqrt_pd(a); }
  static V bitAnd(V a, V b) { return _mm_and_pd(a, b); }
  static V bitOr(V a, V b) { return _mm_or_pd(a, b); }
  static V blend(V a, V b, V mask) {  // mask ? b : a
    return _mm_or_pd(_mm_and_pd(mask, b), _mm_andnot_pd(mask, a));
  }
  static V greater(V a, V b) { return _mm_cmpgt_pd(a, b); }
  static V greaterEqual(V a, V b) { return _mm_cmpge_pd(a, b); }
  static V equal(V a, V b) { return _mm_cmpeq_pd(a, b); }
  static V allLanes() { return _mm_castsi128_pd(_mm_set1_epi32(-1)); }
  static bool none(V mask) { return _mm_movemask_pd(mask) == 0; }
  static bool all(V mask) { return _mm_movemask_pd(mask) == 0x3; }
  static int bits(V mask) { return _mm_movemask_pd(mask); }  // lane j in bit j

  static I set32(std::uint32_t value) { return _mm_set1_epi32(static_cast<int>(value)); }
  static I load32(const std::uint32_t* p) { return _mm_load_si128(reinterpret_cast<const I*>(p)); }
  static I add32(I a, I b) { return _mm_add_epi32(a, b); }
  static I mul32(I a, I b) { return _mm_mul_epu32(a, b); }
  static I xor32(I a, I b) { return _mm_xor_si128(a, b); }
  static V toDouble(I a) { return _mm_cvtepi32_pd(_mm_shuffle_epi32(a, _MM_SHUFFLE(2, 0, 2, 0))); }

  // Truncation gives -2^31 for NaN and for values out of range, as the
  // scalar rule wants; then one is taken off where the truncation lies above.
  static I cubeCoordinate(V s) {
    const I packed = _mm_cvttpd_epi32(s);  // elements 0 and 1
    const V above = greater(_mm_cvtepi32_pd(packed), s);
    const I minusOne = _mm_shuffle_epi32(_mm_castpd_si128(above), _MM_SHUFFLE(3, 3, 2, 0));
    return _mm_shuffle_epi32(_mm_add_epi32(packed, minusOne), _MM_SHUFFLE(1, 1, 0, 0));
  }

  static I pointCount(I biasedHash) {
    const I index = _mm_srli_epi32(biasedHash, 24);
    const int first = _mm_cvtsi128_si32(index);
    const int second = _mm_cvtsi128_si32(_mm_srli_si128(index, 8));
    return _mm_set_epi32(0, kBiasedPointCount[second], 0, kBiasedPointCount[first]);
  }

  static V tag(I id, std::uint64_t steps) {
    const I low = _mm_and_si128(id, _mm_set1_epi64x(0xFFFFFFFFll));
    return _mm_castsi128_pd(_mm_or_si128(low, _mm_set1_epi64x(static_cast<long long>(steps))));
  }
  static I lowWords(V tag) { return _mm_castpd_si128(tag); }
  // The field lies in the high halves; the low halves of masked values are 0.
  static V fieldEquals(V tag, std::uint64_t field, std::uint64_t value) {
    const I masked =
        _mm_and_si128(_mm_castpd_si128(tag), _mm_set1_epi64x(static_cast<long long>(field)));
    const I equalHalves = _mm_cmpeq_epi32(masked, _mm_set1_epi64x(static_cast<long long>(value)));
    return _mm_castsi128_pd(_mm_shuffle_epi32(equalHalves, _MM_SHUFFLE(3, 3, 1, 1)));
  }
  static void storeIds(std::uint32_t* p, I ids) {
    p[0] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(ids));
    p[1] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(ids, 8)));
  }
};

}  // namespace

void cellularNoiseBlockSse2(const double* xs, const double* ys, const double* zs,
                            std::int32_t count, std::int32_t levels, CellularBlock* block) {
  evaluateBlock<Sse2Lanes>(xs, ys, zs, count, levels, block);
}

}  // namespace noise
