// The block kernel with AVX2: four samples per vector. Built with -mavx2 and
// without FMA, so that every multiplication and addition rounds on its own as
// in the scalar kernel; the caller makes sure that the processor has AVX2.
#include <immintrin.h>

#include "cellnoise/cellular_lanes.h"

namespace noise {
namespace {

// Doubles, masks and tags in the four 64-bit lanes of a YMM register; the
// 32-bit integer lanes packed in an XMM register.
struct Avx2Lanes {
  static constexpr int kWidth = 4;
  using V = __m256d;
  using I = __m128i;

  static V load(const double* p) { return _mm256_loadu_pd(p); }
  static V zero() { return _mm256_setzero_pd(); }
  static void store(double* p, V v) { _mm256_storeu_pd(p, v); }
  static V set(double value) { return _mm256_set1_pd(value); }
  static V add(V a, V b) { return _mm256_add_pd(a, b); }
  static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V sqrt(V a) { return _mm256_sqrt_pd(a); }
  static V bitAnd(V a, V b) { return _mm256_and_pd(a, b); }
  static V bitOr(V a, V b) { return _mm256_or_pd(a, b); }
  static V blend(V a, V b, V mask) { return _mm256_blendv_pd(a, b, mask); }  // mask ? b : a
  static V greater(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  static V greaterEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
  static V equal(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static V allLanes() { return _mm256_castsi256_pd(_mm256_set1_epi64x(-1)); }
  static bool none(V mask) { return _mm256_movemask_pd(mask) == 0; }
  static bool all(V mask) { return _mm256_movemask_pd(mask) == 0xF; }
  static int bits(V mask) { return _mm256_movemask_pd(mask); }  // lane j in bit j

  static I set32(std::uint32_t value) { return _mm_set1_epi32(static_cast<int>(value)); }
  static I load32(const std::uint32_t* p) { return _mm_load_si128(reinterpret_cast<const I*>(p)); }
  static I add32(I a, I b) { return _mm_add_epi32(a, b); }
  static I mul32(I a, I b) { return _mm_mullo_epi32(a, b); }
  static I xor32(I a, I b) { return _mm_xor_si128(a, b); }
  static V toDouble(I a) { return _mm256_cvtepi32_pd(a); }

  // Truncation gives -2^31 for NaN and for values out of range, as the
  // scalar rule wants; then one is taken off where the truncation lies above.
  static I cubeCoordinate(V s) {
    const I truncated = _mm256_cvttpd_epi32(s);
    const V above = greater(_mm256_cvtepi32_pd(truncated), s);
    const __m128 low = _mm_castpd_ps(_mm256_castpd256_pd128(above));
    const __m128 high = _mm_castpd_ps(_mm256_extractf128_pd(above, 1));
    const I minusOne = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    return _mm_add_epi32(truncated, minusOne);
  }

  static I pointCount(I biasedHash) {
    return _mm_i32gather_epi32(kBiasedPointCount.data(), _mm_srli_epi32(biasedHash, 24), 4);
  }

  static V tag(I id, std::uint64_t steps) {
    const __m256i wide = _mm256_cvtepu32_epi64(id);
    return _mm256_castsi256_pd(
        _mm256_or_si256(wide, _mm256_set1_epi64x(static_cast<long long>(steps))));
  }
  static I lowWords(V tag) {
    const __m256i picked = _mm256_permutevar8x32_epi32(_mm256_castpd_si256(tag),
                                                       _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
    return _mm256_castsi256_si128(picked);
  }
  static V fieldEquals(V tag, std::uint64_t field, std::uint64_t value) {
    const __m256i masked = _mm256_and_si256(_mm256_castpd_si256(tag),
                                            _mm256_set1_epi64x(static_cast<long long>(field)));
    return _mm256_castsi256_pd(
        _mm256_cmpeq_epi64(masked, _mm256_set1_epi64x(static_cast<long long>(value))));
  }
  static void storeIds(std::uint32_t* p, I ids) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), ids);
  }
};

}  // namespace

void cellularNoiseBlockAvx2(const double* xs, const double* ys, const double* zs,
                            std::int32_t count, std::int32_t levels, CellularBlock* block) {
  evaluateBlock<Avx2Lanes>(xs, ys, zs, count, levels, block);
}

}  // namespace noise
