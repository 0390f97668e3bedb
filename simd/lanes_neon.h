// The lane types of the NEON variants (aarch64 Advanced SIMD, which every
// aarch64 processor has): Double2 (two doubles, one register), Double4 (four
// doubles, two registers) and Float4, each with the vocabulary of
// simd/lanes.h, and with the results of the x86 variants: where NEON differs
// from x86 the difference is undone here.
//   - NEON's conversions to integers saturate and give 0 for NaN; truncate
//     gives -2^31 for NaN and out-of-range values by an explicit select.
//   - A NaN made by arithmetic has another sign on ARM than on x86; the
//     kernels never let one through (they replace every NaN result by one
//     constant pattern).
// Masks are held in the floating types, reinterpreted; that costs no
// instruction. Some compilers (MSVC) give every NEON vector one type; the
// lane types keep them apart.
#ifndef NOISE_SIMD_LANES_NEON_H
#define NOISE_SIMD_LANES_NEON_H

#include <arm_neon.h>

#include <cstdint>

#include "simd/lanes.h"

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
  const uint64x2_t inRange =
      vandq_u64(vcgtq_f64(v, vdupq_n_f64(-2147483649.0)), vcltq_f64(v, vdupq_n_f64(2147483648.0)));
  const uint32x2_t truncated = vreinterpret_u32_s32(vmovn_s64(vcvtq_s64_f64(v)));
  return vbsl_u32(vmovn_u64(inRange), truncated, vdup_n_u32(kIntegerIndefinite));
}

// Signed 32-bit lanes, exactly.
inline float64x2_t toReal2(uint32x2_t i) {
  return vcvtq_f64_s64(vmovl_s32(vreinterpret_s32_u32(i)));
}

// A 64-bit lane's top bit spread over the lane.
inline uint64x2_t signMask(uint64x2_t bits) {
  return vreinterpretq_u64_s64(vshrq_n_s64(vreinterpretq_s64_u64(bits), 63));
}

// Bit 0 of each lane of a two-lane mask.
inline int maskBits2(float64x2_t mask) {
  const uint64x2_t m = bits64(mask);
  return static_cast<int>((vgetq_lane_u64(m, 0) & 1u) | ((vgetq_lane_u64(m, 1) & 1u) << 1));
}

struct F64x2Ops {
  using Register = float64x2_t;
  using Scalar = double;
  NOISE_ALWAYS_INLINE static Register set(double v) { return vdupq_n_f64(v); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return vaddq_f64(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return vsubq_f64(a, b); }
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) { return vmulq_f64(a, b); }
  NOISE_ALWAYS_INLINE static Register div(Register a, Register b) { return vdivq_f64(a, b); }
  NOISE_ALWAYS_INLINE static Register negate(Register a) { return vnegq_f64(a); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) {
    return fromBits64(vandq_u64(bits64(a), bits64(b)));
  }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) {
    return fromBits64(vorrq_u64(bits64(a), bits64(b)));
  }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) {
    return fromBits64(veorq_u64(bits64(a), bits64(b)));
  }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) {
    return vreinterpretq_f64_u32(vmvnq_u32(vreinterpretq_u32_f64(a)));
  }
  NOISE_ALWAYS_INLINE static Register less(Register a, Register b) { return fromBits64(vcltq_f64(a, b)); }
  NOISE_ALWAYS_INLINE static Register lessEqual(Register a, Register b) { return fromBits64(vcleq_f64(a, b)); }
  NOISE_ALWAYS_INLINE static Register greater(Register a, Register b) { return fromBits64(vcgtq_f64(a, b)); }
  NOISE_ALWAYS_INLINE static Register greaterEqual(Register a, Register b) { return fromBits64(vcgeq_f64(a, b)); }
  NOISE_ALWAYS_INLINE static Register equal(Register a, Register b) { return fromBits64(vceqq_f64(a, b)); }
  NOISE_ALWAYS_INLINE static Register select(Register mask, Register yes, Register no) {
    return vbslq_f64(bits64(mask), yes, no);
  }
  NOISE_ALWAYS_INLINE static Register sqrt(Register a) { return vsqrtq_f64(a); }
  // By a comparison: vminq_f64 and vmaxq_f64 give NaN where either is NaN.
  NOISE_ALWAYS_INLINE static Register min(Register a, Register b) { return vbslq_f64(vcltq_f64(a, b), a, b); }
  NOISE_ALWAYS_INLINE static Register max(Register a, Register b) { return vbslq_f64(vcgtq_f64(a, b), a, b); }
};

struct F32x4Ops {
  using Register = float32x4_t;
  using Scalar = float;
  NOISE_ALWAYS_INLINE static Register set(float v) { return vdupq_n_f32(v); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return vaddq_f32(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return vsubq_f32(a, b); }
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) { return vmulq_f32(a, b); }
  NOISE_ALWAYS_INLINE static Register div(Register a, Register b) { return vdivq_f32(a, b); }
  NOISE_ALWAYS_INLINE static Register negate(Register a) { return vnegq_f32(a); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) {
    return fromBits32(vandq_u32(bits32(a), bits32(b)));
  }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) {
    return fromBits32(vorrq_u32(bits32(a), bits32(b)));
  }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) {
    return fromBits32(veorq_u32(bits32(a), bits32(b)));
  }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) { return fromBits32(vmvnq_u32(bits32(a))); }
  NOISE_ALWAYS_INLINE static Register less(Register a, Register b) { return fromBits32(vcltq_f32(a, b)); }
  NOISE_ALWAYS_INLINE static Register lessEqual(Register a, Register b) { return fromBits32(vcleq_f32(a, b)); }
  NOISE_ALWAYS_INLINE static Register greater(Register a, Register b) { return fromBits32(vcgtq_f32(a, b)); }
  NOISE_ALWAYS_INLINE static Register greaterEqual(Register a, Register b) { return fromBits32(vcgeq_f32(a, b)); }
  NOISE_ALWAYS_INLINE static Register equal(Register a, Register b) { return fromBits32(vceqq_f32(a, b)); }
  NOISE_ALWAYS_INLINE static Register select(Register mask, Register yes, Register no) {
    return vbslq_f32(bits32(mask), yes, no);
  }
  NOISE_ALWAYS_INLINE static Register sqrt(Register a) { return vsqrtq_f32(a); }
};

// Two 32-bit integers, the lanes of Double2's cells and hashes.
struct U32x2Ops {
  using Register = uint32x2_t;
  using Scalar = std::uint32_t;
  NOISE_ALWAYS_INLINE static Register set(std::uint32_t v) { return vdup_n_u32(v); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return vadd_u32(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return vsub_u32(a, b); }
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) { return vmul_u32(a, b); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return vand_u32(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return vorr_u32(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return veor_u32(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) { return vmvn_u32(a); }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftLeft(Register a) {
    return vshl_n_u32(a, kBits);
  }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftRight(Register a) {
    return vshr_n_u32(a, kBits);
  }
};

struct U32x4Ops {
  using Register = uint32x4_t;
  using Scalar = std::uint32_t;
  NOISE_ALWAYS_INLINE static Register set(std::uint32_t v) { return vdupq_n_u32(v); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return vaddq_u32(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return vsubq_u32(a, b); }
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) { return vmulq_u32(a, b); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return vandq_u32(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return vorrq_u32(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return veorq_u32(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) { return vmvnq_u32(a); }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftLeft(Register a) {
    return vshlq_n_u32(a, kBits);
  }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftRight(Register a) {
    return vshrq_n_u32(a, kBits);
  }
};

struct U64x2Ops {
  using Register = uint64x2_t;
  using Scalar = std::uint64_t;
  NOISE_ALWAYS_INLINE static Register set(std::uint64_t v) { return vdupq_n_u64(v); }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) { return vaddq_u64(a, b); }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) { return vsubq_u64(a, b); }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) { return vandq_u64(a, b); }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) { return vorrq_u64(a, b); }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) { return veorq_u64(a, b); }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) {
    return vreinterpretq_u64_u32(vmvnq_u32(vreinterpretq_u32_u64(a)));
  }
  NOISE_ALWAYS_INLINE static Register equal(Register a, Register b) { return vceqq_u64(a, b); }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftLeft(Register a) {
    return vshlq_n_u64(a, kBits);
  }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftRight(Register a) {
    return vshrq_n_u64(a, kBits);
  }
};

// Two doubles per register: the cellular search, whose 64-bit tags share the
// double lanes.
struct Double2 {
  static constexpr int kLanes = 2;
  using Real = Lanes<F64x2Ops>;
  using Index = Lanes<U32x2Ops>;
  using Wide = Lanes<U64x2Ops>;

  NOISE_ALWAYS_INLINE static Real load(const double* p) { return vld1q_f64(p); }
  NOISE_ALWAYS_INLINE static void store(double* p, Real v) { vst1q_f64(p, v.r); }
  NOISE_ALWAYS_INLINE static Real setBits(std::uint64_t bits) { return asReal(Wide(bits)); }
  NOISE_ALWAYS_INLINE static Index loadIndex(const std::uint32_t* p) { return vld1_u32(p); }
  // An aligned run of one repeated value, in one load whatever the layout.
  NOISE_ALWAYS_INLINE static Index loadRepeated(const std::uint32_t* p) { return vld1_u32(p); }
  NOISE_ALWAYS_INLINE static void storeIndex(std::uint32_t* p, Index v) { vst1_u32(p, v.r); }
  NOISE_ALWAYS_INLINE static Wide loadWide(const std::uint64_t* p) { return vld1q_u64(p); }

  NOISE_ALWAYS_INLINE static Index truncate(Real v) { return truncate2(v.r); }
  NOISE_ALWAYS_INLINE static Real toReal(Index i) { return toReal2(i.r); }
  // The floor as the plain kernel's cubeCoordinate gives it: the truncation,
  // less one where it lies above.
  NOISE_ALWAYS_INLINE static Index floorIndex(Real s) {
    const uint32x2_t truncated = truncate2(s.r);
    const uint32x2_t minusOne = vmovn_u64(vcgtq_f64(toReal2(truncated), s.r));
    return vadd_u32(truncated, minusOne);
  }
  NOISE_ALWAYS_INLINE static Wide widen(Index i) { return vmovl_u32(i.r); }
  NOISE_ALWAYS_INLINE static Index narrow(Wide w) { return vmovn_u64(w.r); }
  NOISE_ALWAYS_INLINE static Real asReal(Wide w) { return fromBits64(w.r); }
  NOISE_ALWAYS_INLINE static Wide asWide(Real v) { return bits64(v.r); }
  NOISE_ALWAYS_INLINE static Index gather(const std::int32_t* table, Index i) {
    const uint32x2_t first = vdup_n_u32(static_cast<std::uint32_t>(table[vget_lane_u32(i.r, 0)]));
    return vset_lane_u32(static_cast<std::uint32_t>(table[vget_lane_u32(i.r, 1)]), first, 1);
  }
  NOISE_ALWAYS_INLINE static Real firstLane(Real v) { return vdupq_laneq_f64(v.r, 0); }

  NOISE_ALWAYS_INLINE static Real selectBySign(Wide bits, Real yes, Real no) {
    return vbslq_f64(signMask(bits.r), yes.r, no.r);
  }
  template <int kBit>
  NOISE_ALWAYS_INLINE static Real selectByBit(Wide bits, Real yes, Real no) {
    return selectBySign(bitToTop<kBit, 63>(bits), yes, no);
  }
  NOISE_ALWAYS_INLINE static int bits(Real mask) { return maskBits2(mask.r); }  // lane j in bit j
  NOISE_ALWAYS_INLINE static bool none(Real mask) { return vmaxvq_u32(vreinterpretq_u32_f64(mask.r)) == 0; }
  NOISE_ALWAYS_INLINE static bool all(Real mask) { return vminvq_u32(vreinterpretq_u32_f64(mask.r)) == 0xFFFFFFFFu; }
};

// Four doubles as two registers, their 32-bit integers in one register.
struct Double4 {
  static constexpr int kLanes = 4;
  using Real = Lanes<PairOps<F64x2Ops>>;
  using Index = Lanes<U32x4Ops>;
  using Wide = Lanes<PairOps<U64x2Ops>>;

  NOISE_ALWAYS_INLINE static Real load(const double* p) { return Real::Register{vld1q_f64(p), vld1q_f64(p + 2)}; }
  NOISE_ALWAYS_INLINE static void store(double* p, Real v) {
    vst1q_f64(p, v.r.low);
    vst1q_f64(p + 2, v.r.high);
  }
  // A hint to bring the cache line at an address in; no fault for any
  // address, inside an array or beyond its end. Left out where the compiler
  // has no builtin for it.
  NOISE_ALWAYS_INLINE static void prefetch(std::uintptr_t address) {
#if defined(__GNUC__)
    __builtin_prefetch(reinterpret_cast<const void*>(address));
#else
    (void)address;
#endif
  }
  NOISE_ALWAYS_INLINE static Real setBits(std::uint64_t bits) { return asReal(Wide(bits)); }
  NOISE_ALWAYS_INLINE static Index loadIndex(const std::uint32_t* p) { return vld1q_u32(p); }
  // An aligned run of one repeated value, in one load whatever the layout.
  NOISE_ALWAYS_INLINE static Index loadRepeated(const std::uint32_t* p) { return vld1q_u32(p); }
  NOISE_ALWAYS_INLINE static void storeIndex(std::uint32_t* p, Index v) { vst1q_u32(p, v.r); }
  NOISE_ALWAYS_INLINE static Wide loadWide(const std::uint64_t* p) {
    return Wide::Register{vld1q_u64(p), vld1q_u64(p + 2)};
  }
  NOISE_ALWAYS_INLINE static void storeWide(std::uint64_t* p, Wide v) {
    vst1q_u64(p, v.r.low);
    vst1q_u64(p + 2, v.r.high);
  }

  NOISE_ALWAYS_INLINE static Index truncate(Real v) { return vcombine_u32(truncate2(v.r.low), truncate2(v.r.high)); }
  NOISE_ALWAYS_INLINE static Real toReal(Index i) {
    return Real::Register{toReal2(vget_low_u32(i.r)), toReal2(vget_high_u32(i.r))};
  }
  // Toward zero, in the double lanes: exact for every double.
  NOISE_ALWAYS_INLINE static Real truncateToReal(Real v) {
    return Real::Register{vrndq_f64(v.r.low), vrndq_f64(v.r.high)};
  }
  // The floor as the plain kernel's cubeCoordinate gives it: the truncation,
  // less one where it lies above.
  NOISE_ALWAYS_INLINE static Index floorIndex(Real s) {
    const Index truncated = truncate(s);
    const Wide above = asWide(toReal(truncated) > s);
    return truncated + narrow(above);
  }
  NOISE_ALWAYS_INLINE static Wide widen(Index i) {
    return Wide::Register{vmovl_u32(vget_low_u32(i.r)), vmovl_u32(vget_high_u32(i.r))};
  }
  NOISE_ALWAYS_INLINE static Index narrow(Wide w) { return vcombine_u32(vmovn_u64(w.r.low), vmovn_u64(w.r.high)); }
  NOISE_ALWAYS_INLINE static Real asReal(Wide w) { return Real::Register{fromBits64(w.r.low), fromBits64(w.r.high)}; }
  NOISE_ALWAYS_INLINE static Wide asWide(Real v) { return Wide::Register{bits64(v.r.low), bits64(v.r.high)}; }
  NOISE_ALWAYS_INLINE static Index gather(const std::int32_t* table, Index i) {
    alignas(16) std::uint32_t at[4];
    vst1q_u32(at, i.r);
    alignas(16) std::uint32_t values[4];
    for (int j = 0; j < 4; ++j) values[j] = static_cast<std::uint32_t>(table[at[j]]);
    return vld1q_u32(values);
  }
  NOISE_ALWAYS_INLINE static Real firstLane(Real v) {
    const float64x2_t first = vdupq_laneq_f64(v.r.low, 0);
    return Real::Register{first, first};
  }

  NOISE_ALWAYS_INLINE static Real selectBySign(Wide bits, Real yes, Real no) {
    return Real::Register{vbslq_f64(signMask(bits.r.low), yes.r.low, no.r.low),
                          vbslq_f64(signMask(bits.r.high), yes.r.high, no.r.high)};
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
  NOISE_ALWAYS_INLINE static int bits(Real mask) { return maskBits2(mask.r.low) | (maskBits2(mask.r.high) << 2); }
  NOISE_ALWAYS_INLINE static bool none(Real mask) { return bits(mask) == 0; }
  NOISE_ALWAYS_INLINE static bool all(Real mask) { return bits(mask) == 0xF; }
};

// Four floats and four 32-bit integers.
struct Float4 {
  static constexpr int kLanes = 4;
  using Real = Lanes<F32x4Ops>;
  using Index = Lanes<U32x4Ops>;

  // Each double rounded to the nearest float.
  NOISE_ALWAYS_INLINE static Real loadRounded(const double* p) {
    return vcvt_high_f32_f64(vcvt_f32_f64(vld1q_f64(p)), vld1q_f64(p + 2));
  }
  NOISE_ALWAYS_INLINE static void storeWidened(double* p, Real v) {
    vst1q_f64(p, vcvt_f64_f32(vget_low_f32(v.r)));
    vst1q_f64(p + 2, vcvt_high_f64_f32(v.r));
  }
  NOISE_ALWAYS_INLINE static Real load(const float* p) { return vld1q_f32(p); }
  NOISE_ALWAYS_INLINE static void store(float* p, Real v) { vst1q_f32(p, v.r); }
  NOISE_ALWAYS_INLINE static Real setBits(std::uint32_t bits) { return asReal(Index(bits)); }
  NOISE_ALWAYS_INLINE static Index loadIndex(const std::uint32_t* p) { return vld1q_u32(p); }
  NOISE_ALWAYS_INLINE static void storeIndex(std::uint32_t* p, Index v) { vst1q_u32(p, v.r); }

  // Every float from -2^31 up to below 2^31 truncates within range.
  NOISE_ALWAYS_INLINE static Index truncate(Real v) {
    const uint32x4_t inRange = vandq_u32(vcgeq_f32(v.r, vdupq_n_f32(-2147483648.0f)),
                                         vcltq_f32(v.r, vdupq_n_f32(2147483648.0f)));
    return vbslq_u32(inRange, vreinterpretq_u32_s32(vcvtq_s32_f32(v.r)),
                     vdupq_n_u32(kIntegerIndefinite));
  }
  NOISE_ALWAYS_INLINE static Real toReal(Index i) { return vcvtq_f32_s32(vreinterpretq_s32_u32(i.r)); }
  NOISE_ALWAYS_INLINE static Real asReal(Index i) { return fromBits32(i.r); }
  NOISE_ALWAYS_INLINE static Index asIndex(Real v) { return bits32(v.r); }

  // float(double(a) * k): widened exactly, one double operation, rounded
  // back to nearest.
  NOISE_ALWAYS_INLINE static Real mulInDouble(Real a, double k) {
    const float64x2_t factor = vdupq_n_f64(k);
    const float32x2_t low = vcvt_f32_f64(vmulq_f64(vcvt_f64_f32(vget_low_f32(a.r)), factor));
    return vcvt_high_f32_f64(low, vmulq_f64(vcvt_high_f64_f32(a.r), factor));
  }
  // float(double(a) + k) in place on the lanes at p, each pair widened from
  // memory and stored once rounded: no lane moves between the pairs.
  NOISE_ALWAYS_INLINE static void addInDoubleAt(float* p, double k) {
    const float64x2_t term = vdupq_n_f64(k);
    vst1_f32(p, vcvt_f32_f64(vaddq_f64(vcvt_f64_f32(vld1_f32(p)), term)));
    vst1_f32(p + 2, vcvt_f32_f64(vaddq_f64(vcvt_f64_f32(vld1_f32(p + 2)), term)));
  }

  NOISE_ALWAYS_INLINE static Real selectBySign(Index bits, Real yes, Real no) {
    return vbslq_f32(vreinterpretq_u32_s32(vshrq_n_s32(vreinterpretq_s32_u32(bits.r), 31)), yes.r,
                     no.r);
  }
  template <int kBit>
  NOISE_ALWAYS_INLINE static Real selectByBit(Index bits, Real yes, Real no) {
    return selectBySign(bitToTop<kBit, 31>(bits), yes, no);
  }
  NOISE_ALWAYS_INLINE static int bits(Real mask) {  // lane j in bit j
    const std::uint32_t weights[4] = {1u, 2u, 4u, 8u};
    return static_cast<int>(vaddvq_u32(vandq_u32(bits32(mask.r), vld1q_u32(weights))));
  }
  NOISE_ALWAYS_INLINE static bool none(Real mask) { return vmaxvq_u32(bits32(mask.r)) == 0; }
  NOISE_ALWAYS_INLINE static bool all(Real mask) { return vminvq_u32(bits32(mask.r)) == 0xFFFFFFFFu; }
};

}  // namespace
}  // namespace neon
}  // namespace noise

#endif
