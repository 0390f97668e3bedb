// The lane types of the NEON variants (aarch64 Advanced SIMD, which every
// aarch64 processor has): two doubles or four floats per register. The
// vocabulary is that of lanes_sse2.h, and so are the results: where NEON
// differs from x86 the difference is undone here.
//   - NEON's conversions to integers saturate and give 0 for NaN; truncate
//     gives -2^31 for NaN and out-of-range values by an explicit select.
//   - A NaN made by arithmetic has another sign on ARM than on x86; the
//     kernels never let one through (they replace every NaN result by one
//     constant pattern).
// Everything here calls intrinsics only, no library function. Masks are
// held in the floating types, reinterpreted; that costs no instruction.
#ifndef NOISE_SIMD_LANES_NEON_H
#define NOISE_SIMD_LANES_NEON_H

#include <arm_neon.h>

#include <cstdint>

namespace noise {
namespace neon {
namespace {

inline constexpr std::uint32_t kIntegerIndefinite = 0x80000000u;  // -2^31

inline uint64x2_t bits64(float64x2_t v) { return vreinterpretq_u64_f64(v); }
inline float64x2_t fromBits64(uint64x2_t v) { return vreinterpretq_f64_u64(v); }
inline uint32x4_t bits32(float32x4_t v) { return vreinterpretq_u32_f32(v); }
inline float32x4_t fromBits32(uint32x4_t v) { return vreinterpretq_f32_u32(v); }

// Toward zero; NaN and values out of the 32-bit range give -2^31, as on x86.
inline uint32x2_t truncate2(float64x2_t v) {
  const uint64x2_t inRange = vandq_u64(vcgtq_f64(v, vdupq_n_f64(-2147483649.0)),
                                       vcltq_f64(v, vdupq_n_f64(2147483648.0)));
  const uint32x2_t truncated = vreinterpret_u32_s32(vmovn_s64(vcvtq_s64_f64(v)));
  return vbsl_u32(vmovn_u64(inRange), truncated, vdup_n_u32(kIntegerIndefinite));
}

// Signed 32-bit lanes, exactly.
inline float64x2_t toReal2(uint32x2_t i) {
  return vcvtq_f64_s64(vmovl_s32(vreinterpret_s32_u32(i)));
}

// Four doubles as two registers, their cells as four 32-bit integers and
// their hashes as four 64-bit integers (two registers).
struct Double4 {
  static constexpr int kLanes = 4;
  struct Real {
    float64x2_t low, high;
  };
  using Index = uint32x4_t;
  struct Wide {
    uint64x2_t low, high;
  };

  static Real load(const double* p) { return {vld1q_f64(p), vld1q_f64(p + 2)}; }
  static void store(double* p, Real v) {
    vst1q_f64(p, v.low);
    vst1q_f64(p + 2, v.high);
  }
  static Real set(double v) { return {vdupq_n_f64(v), vdupq_n_f64(v)}; }
  static Real setBits(std::uint64_t bits) {
    const float64x2_t v = fromBits64(vdupq_n_u64(bits));
    return {v, v};
  }
  static Real add(Real a, Real b) { return {vaddq_f64(a.low, b.low), vaddq_f64(a.high, b.high)}; }
  static Real sub(Real a, Real b) { return {vsubq_f64(a.low, b.low), vsubq_f64(a.high, b.high)}; }
  static Real mul(Real a, Real b) { return {vmulq_f64(a.low, b.low), vmulq_f64(a.high, b.high)}; }
  static Real bitAnd(Real a, Real b) {
    return {fromBits64(vandq_u64(bits64(a.low), bits64(b.low))),
            fromBits64(vandq_u64(bits64(a.high), bits64(b.high)))};
  }
  static Real bitOr(Real a, Real b) {
    return {fromBits64(vorrq_u64(bits64(a.low), bits64(b.low))),
            fromBits64(vorrq_u64(bits64(a.high), bits64(b.high)))};
  }
  static Real less(Real a, Real b) {
    return {fromBits64(vcltq_f64(a.low, b.low)), fromBits64(vcltq_f64(a.high, b.high))};
  }
  static Real ifThenElse(Real mask, Real yes, Real no) {
    return {vbslq_f64(bits64(mask.low), yes.low, no.low),
            vbslq_f64(bits64(mask.high), yes.high, no.high)};
  }

  static Index truncate(Real v) { return vcombine_u32(truncate2(v.low), truncate2(v.high)); }
  static Real toReal(Index i) { return {toReal2(vget_low_u32(i)), toReal2(vget_high_u32(i))}; }
  static Index setIndex(std::uint32_t v) { return vdupq_n_u32(v); }
  static Index bitAnd(Index a, Index b) { return vandq_u32(a, b); }

  static Wide setWide(std::uint64_t v) { return {vdupq_n_u64(v), vdupq_n_u64(v)}; }
  template <int kBits>
  static Wide shiftLeft(Wide w) { return {vshlq_n_u64(w.low, kBits), vshlq_n_u64(w.high, kBits)}; }
  static Wide bitAnd(Wide a, Wide b) { return {vandq_u64(a.low, b.low), vandq_u64(a.high, b.high)}; }
  static Real ifSignThenElse(Wide mask, Real yes, Real no) {
    const uint64x2_t low = vreinterpretq_u64_s64(vshrq_n_s64(vreinterpretq_s64_u64(mask.low), 63));
    const uint64x2_t high = vreinterpretq_u64_s64(vshrq_n_s64(vreinterpretq_s64_u64(mask.high), 63));
    return {vbslq_f64(low, yes.low, no.low), vbslq_f64(high, yes.high, no.high)};
  }
  static Real flip(Real a, Wide bits) {
    return {fromBits64(veorq_u64(bits64(a.low), bits.low)),
            fromBits64(veorq_u64(bits64(a.high), bits.high))};
  }
  static Real equal(Real a, Real b) {
    return {fromBits64(vceqq_f64(a.low, b.low)), fromBits64(vceqq_f64(a.high, b.high))};
  }
  static void storeIndex(std::uint32_t* p, Index v) { vst1q_u32(p, v); }
  static Wide loadWide(const std::uint64_t* p) { return {vld1q_u64(p), vld1q_u64(p + 2)}; }
};

// Two doubles per register for the cellular search, whose masks and 64-bit
// tags share the double lanes; the 32-bit integer lanes in a 64-bit register.
struct Double2 {
  static constexpr int kLanes = 2;
  using Real = float64x2_t;
  using Index = uint32x2_t;

  static Real load(const double* p) { return vld1q_f64(p); }
  static Real zero() { return vdupq_n_f64(0.0); }
  static void store(double* p, Real v) { vst1q_f64(p, v); }
  static Real set(double value) { return vdupq_n_f64(value); }
  static Real setBits(std::uint64_t bits) { return fromBits64(vdupq_n_u64(bits)); }
  static Real add(Real a, Real b) { return vaddq_f64(a, b); }
  static Real sub(Real a, Real b) { return vsubq_f64(a, b); }
  static Real mul(Real a, Real b) { return vmulq_f64(a, b); }
  static Real sqrt(Real a) { return vsqrtq_f64(a); }
  static Real bitAnd(Real a, Real b) { return fromBits64(vandq_u64(bits64(a), bits64(b))); }
  static Real bitOr(Real a, Real b) { return fromBits64(vorrq_u64(bits64(a), bits64(b))); }
  static Real ifThenElse(Real mask, Real yes, Real no) { return vbslq_f64(bits64(mask), yes, no); }
  static Real greater(Real a, Real b) { return fromBits64(vcgtq_f64(a, b)); }
  static Real greaterEqual(Real a, Real b) { return fromBits64(vcgeq_f64(a, b)); }
  static Real equal(Real a, Real b) { return fromBits64(vceqq_f64(a, b)); }
  static Real allLanes() { return fromBits64(vdupq_n_u64(~std::uint64_t{0})); }
  static bool none(Real mask) { return vmaxvq_u32(vreinterpretq_u32_f64(mask)) == 0; }
  static bool all(Real mask) { return vminvq_u32(vreinterpretq_u32_f64(mask)) == 0xFFFFFFFFu; }
  static int bits(Real mask) {  // lane j in bit j
    const uint64x2_t m = bits64(mask);
    return static_cast<int>((vgetq_lane_u64(m, 0) & 1u) | ((vgetq_lane_u64(m, 1) & 1u) << 1));
  }

  static Index setIndex(std::uint32_t value) { return vdup_n_u32(value); }
  static Index loadIndex(const std::uint32_t* p) { return vld1_u32(p); }
  static Index add(Index a, Index b) { return vadd_u32(a, b); }
  static Index mul(Index a, Index b) { return vmul_u32(a, b); }
  static Index bitXor(Index a, Index b) { return veor_u32(a, b); }
  static Real toReal(Index a) { return toReal2(a); }

  // The floor as the plain kernel's cubeCoordinate gives it: the truncation
  // (-2^31 for NaN and out of range), less one where it lies above.
  static Index floorIndex(Real s) {
    const Index truncated = truncate2(s);
    const Index minusOne = vmovn_u64(vcgtq_f64(toReal2(truncated), s));
    return vadd_u32(truncated, minusOne);
  }

  // table[index >> 24] per lane.
  static Index lookupTop8(const std::int32_t* table, Index index) {
    const Index top = vshr_n_u32(index, 24);
    const Index first = vdup_n_u32(static_cast<std::uint32_t>(table[vget_lane_u32(top, 0)]));
    return vset_lane_u32(static_cast<std::uint32_t>(table[vget_lane_u32(top, 1)]), first, 1);
  }

  // The 32-bit lanes zero-extended into the 64-bit lanes, or-ed with bits.
  static Real tag(Index low, std::uint64_t bits) {
    return fromBits64(vorrq_u64(vmovl_u32(low), vdupq_n_u64(bits)));
  }
  static Index lowWords(Real tag) { return vmovn_u64(bits64(tag)); }
  // (tag & field) == value per 64-bit lane.
  static Real fieldEquals(Real tag, std::uint64_t field, std::uint64_t value) {
    return fromBits64(vceqq_u64(vandq_u64(bits64(tag), vdupq_n_u64(field)), vdupq_n_u64(value)));
  }
  static void storeIndex(std::uint32_t* p, Index v) { vst1_u32(p, v); }
  // Two consecutive 32-bit values, one per lane.
  static Index loadIndexRun(const std::uint32_t* p) { return vld1_u32(p); }
  // True when every lane equals lane 0 (never for NaN).
  static bool uniform(Real v) { return all(equal(v, vdupq_laneq_f64(v, 0))); }
};

// Four floats and four 32-bit integers. The integers are wrapped in a
// struct: some compilers (MSVC) give every NEON vector one type, so that
// float and integer overloads would clash.
struct Float4 {
  static constexpr int kLanes = 4;
  using Real = float32x4_t;
  struct Index {
    uint32x4_t bits;
  };

  // Each double rounded to the nearest float.
  static Real loadRounded(const double* p) {
    return vcvt_high_f32_f64(vcvt_f32_f64(vld1q_f64(p)), vld1q_f64(p + 2));
  }
  static void storeWidened(double* p, Real v) {
    vst1q_f64(p, vcvt_f64_f32(vget_low_f32(v)));
    vst1q_f64(p + 2, vcvt_high_f64_f32(v));
  }
  static Real zero() { return vdupq_n_f32(0.0f); }
  static Real set(float v) { return vdupq_n_f32(v); }
  static Real setBits(std::uint32_t bits) { return fromBits32(vdupq_n_u32(bits)); }
  static Real add(Real a, Real b) { return vaddq_f32(a, b); }
  static Real sub(Real a, Real b) { return vsubq_f32(a, b); }
  static Real mul(Real a, Real b) { return vmulq_f32(a, b); }
  static Real bitAnd(Real a, Real b) { return fromBits32(vandq_u32(bits32(a), bits32(b))); }
  static Real bitOr(Real a, Real b) { return fromBits32(vorrq_u32(bits32(a), bits32(b))); }
  static Real bitNot(Real a) { return fromBits32(vmvnq_u32(bits32(a))); }
  static Real less(Real a, Real b) { return fromBits32(vcltq_f32(a, b)); }
  static Real greater(Real a, Real b) { return fromBits32(vcgtq_f32(a, b)); }
  static Real greaterEqual(Real a, Real b) { return fromBits32(vcgeq_f32(a, b)); }
  static Real equal(Real a, Real b) { return fromBits32(vceqq_f32(a, b)); }
  static Real ifThenElse(Real mask, Real yes, Real no) { return vbslq_f32(bits32(mask), yes, no); }

  // float(double(a) * k) and float(double(a) + k): widened exactly, one
  // double operation, rounded back to nearest.
  static Real mulInDouble(Real a, double k) {
    const float64x2_t factor = vdupq_n_f64(k);
    const float32x2_t low = vcvt_f32_f64(vmulq_f64(vcvt_f64_f32(vget_low_f32(a)), factor));
    return vcvt_high_f32_f64(low, vmulq_f64(vcvt_high_f64_f32(a), factor));
  }
  static Real addInDouble(Real a, double k) {
    const float64x2_t term = vdupq_n_f64(k);
    const float32x2_t low = vcvt_f32_f64(vaddq_f64(vcvt_f64_f32(vget_low_f32(a)), term));
    return vcvt_high_f32_f64(low, vaddq_f64(vcvt_high_f64_f32(a), term));
  }

  // The same addition in place on the lanes at p, each pair widened from
  // memory and stored once rounded: no lane moves between the pairs.
  static void addInDoubleAt(float* p, double k) {
    const float64x2_t term = vdupq_n_f64(k);
    vst1_f32(p, vcvt_f32_f64(vaddq_f64(vcvt_f64_f32(vld1_f32(p)), term)));
    vst1_f32(p + 2, vcvt_f32_f64(vaddq_f64(vcvt_f64_f32(vld1_f32(p + 2)), term)));
  }

  // Every float from -2^31 up to below 2^31 truncates within range.
  static Index truncate(Real v) {
    const uint32x4_t inRange =
        vandq_u32(vcgeq_f32(v, vdupq_n_f32(-2147483648.0f)), vcltq_f32(v, vdupq_n_f32(2147483648.0f)));
    return {vbslq_u32(inRange, vreinterpretq_u32_s32(vcvtq_s32_f32(v)),
                      vdupq_n_u32(kIntegerIndefinite))};
  }
  static Real toReal(Index i) { return vcvtq_f32_s32(vreinterpretq_s32_u32(i.bits)); }
  static Index asIndex(Real mask) { return {bits32(mask)}; }
  static Index setIndex(std::uint32_t v) { return {vdupq_n_u32(v)}; }
  static Index add(Index a, Index b) { return {vaddq_u32(a.bits, b.bits)}; }
  static Index sub(Index a, Index b) { return {vsubq_u32(a.bits, b.bits)}; }
  static Index bitAnd(Index a, Index b) { return {vandq_u32(a.bits, b.bits)}; }
  template <int kBits>
  static Index shiftLeft(Index a) { return {vshlq_n_u32(a.bits, kBits)}; }
  static Real ifSignThenElse(Index mask, Real yes, Real no) {
    return vbslq_f32(vreinterpretq_u32_s32(vshrq_n_s32(vreinterpretq_s32_u32(mask.bits), 31)), yes,
                     no);
  }
  static Real flip(Real a, Index bits) { return fromBits32(veorq_u32(bits32(a), bits.bits)); }
  static Real load(const float* p) { return vld1q_f32(p); }
  static void store(float* p, Real v) { vst1q_f32(p, v); }
  static Index loadIndex(const std::uint32_t* p) { return {vld1q_u32(p)}; }
  static void storeIndex(std::uint32_t* p, Index v) { vst1q_u32(p, v.bits); }
};

}  // namespace
}  // namespace neon
}  // namespace noise

#endif
