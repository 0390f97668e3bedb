// The vocabulary of the lane types, written once over the registers of each
// instruction set (simd/lanes_sse2.h, lanes_avx2.h, lanes_avx512.h,
// lanes_neon.h), so that a kernel over lanes reads like its scalar twin.
//
// A lane type T offers:
//   T::kLanes    the number of lanes;
//   T::Real      kLanes doubles or floats, with + - * / and unary -, the
//                comparisons < <= > >= ==, which give masks, and the bit
//                operations & | ^ ~. A mask is a Real whose lanes are all
//                ones or all zeros; select(mask, yes, no) blends by it,
//                sqrt(v) is the correctly rounded root, and (double lanes)
//                min(a, b) and max(a, b) are a < b ? a : b and a > b ? a : b;
//   T::Index     kLanes 32-bit integers, in the register layout T chooses,
//                with + - * (the low 32 bits of the product) & | ^;
//   T::Wide      (double lanes) kLanes 64-bit integers, with & | ^ and ==
//                (a mask of 64-bit lanes);
// and static functions: loads and stores of each type, setBits,
// truncate and toReal, the reinterpretations asReal and asWide or asIndex,
// selectBySign and selectByBit, and the reductions of a mask (bits, none,
// all). Double lanes add floorIndex, truncateToReal, widen, narrow, gather,
// firstLane, loadRepeated, storeWide, prefetch and byteToTop; float lanes add the double-precision
// steps of the simplex kernel (loadRounded, storeWidened, mulInDouble, addInDoubleAt). Shifts by a
// constant are shiftLeft<k> and shiftRight<k>. A scalar converts to a vector of it in every lane,
// so 1.0 - f reads as it does for doubles.
//
// Each operator is one rounded IEEE 754 operation on every lane, as the
// plain kernels do it, and C++ evaluates an expression of operators in the
// order it evaluates the same expression on scalars: a + b + c is
// (a + b) + c. Nothing fuses a multiply and an add.
//
// Everything here and in the lanes headers has internal linkage and calls
// intrinsics only, no library function, so that no out-of-line copy built
// for one instruction set can stand in for a function of another's unit.
#ifndef NOISE_SIMD_LANES_H
#define NOISE_SIMD_LANES_H

#include "simd/target.h"

namespace noise {
namespace {

// One vector of lanes: a register of an instruction set, with Ops its
// operations (Register, Scalar, set and those of the operators used).
template <class Ops>
struct Lanes {
  using Register = typename Ops::Register;
  using Scalar = typename Ops::Scalar;

  Register r;

  Lanes() = default;
  NOISE_ALWAYS_INLINE Lanes(Register value) : r(value) {}
  NOISE_ALWAYS_INLINE Lanes(Scalar value) : r(Ops::set(value)) {}

  friend NOISE_ALWAYS_INLINE Lanes operator+(Lanes a, Lanes b) { return Ops::add(a.r, b.r); }
  friend NOISE_ALWAYS_INLINE Lanes operator-(Lanes a, Lanes b) { return Ops::sub(a.r, b.r); }
  friend NOISE_ALWAYS_INLINE Lanes operator*(Lanes a, Lanes b) { return Ops::mul(a.r, b.r); }
  friend NOISE_ALWAYS_INLINE Lanes operator/(Lanes a, Lanes b) { return Ops::div(a.r, b.r); }
  friend NOISE_ALWAYS_INLINE Lanes operator-(Lanes a) { return Ops::negate(a.r); }
  friend NOISE_ALWAYS_INLINE Lanes operator&(Lanes a, Lanes b) { return Ops::bitAnd(a.r, b.r); }
  friend NOISE_ALWAYS_INLINE Lanes operator|(Lanes a, Lanes b) { return Ops::bitOr(a.r, b.r); }
  friend NOISE_ALWAYS_INLINE Lanes operator^(Lanes a, Lanes b) { return Ops::bitXor(a.r, b.r); }
  friend NOISE_ALWAYS_INLINE Lanes operator~(Lanes a) { return Ops::bitNot(a.r); }
  friend NOISE_ALWAYS_INLINE Lanes operator<(Lanes a, Lanes b) { return Ops::less(a.r, b.r); }
  friend NOISE_ALWAYS_INLINE Lanes operator<=(Lanes a, Lanes b) { return Ops::lessEqual(a.r, b.r); }
  friend NOISE_ALWAYS_INLINE Lanes operator>(Lanes a, Lanes b) { return Ops::greater(a.r, b.r); }
  friend NOISE_ALWAYS_INLINE Lanes operator>=(Lanes a, Lanes b) { return Ops::greaterEqual(a.r, b.r); }
  friend NOISE_ALWAYS_INLINE Lanes operator==(Lanes a, Lanes b) { return Ops::equal(a.r, b.r); }
  friend NOISE_ALWAYS_INLINE Lanes select(Lanes mask, Lanes yes, Lanes no) { return Ops::select(mask.r, yes.r, no.r); }
  friend NOISE_ALWAYS_INLINE Lanes sqrt(Lanes a) { return Ops::sqrt(a.r); }
  // a < b ? a : b and a > b ? a : b, lane by lane: b where either is NaN.
  friend NOISE_ALWAYS_INLINE Lanes min(Lanes a, Lanes b) { return Ops::min(a.r, b.r); }
  friend NOISE_ALWAYS_INLINE Lanes max(Lanes a, Lanes b) { return Ops::max(a.r, b.r); }

  NOISE_ALWAYS_INLINE Lanes& operator+=(Lanes b) { return *this = *this + b; }
  NOISE_ALWAYS_INLINE Lanes& operator-=(Lanes b) { return *this = *this - b; }
  NOISE_ALWAYS_INLINE Lanes& operator*=(Lanes b) { return *this = *this * b; }
  NOISE_ALWAYS_INLINE Lanes& operator&=(Lanes b) { return *this = *this & b; }
  NOISE_ALWAYS_INLINE Lanes& operator|=(Lanes b) { return *this = *this | b; }
};

// Integer lanes shifted by a constant number of bits.
template <int kBits, class Ops>
Lanes<Ops> shiftLeft(Lanes<Ops> a) {
  return Ops::template shiftLeft<kBits>(a.r);
}
template <int kBits, class Ops>
Lanes<Ops> shiftRight(Lanes<Ops> a) {
  return Ops::template shiftRight<kBits>(a.r);
}

// Bit kBit of integer lanes moved to their top bit kTop, where a selection
// by the sign reads it.
template <int kBit, int kTop, class Ops>
Lanes<Ops> bitToTop(Lanes<Ops> a) {
  if constexpr (kBit == kTop) {
    return a;
  } else {
    return shiftLeft<kTop - kBit>(a);
  }
}

// Byte kByte of 64-bit integer lanes moved to their top byte, the other
// bytes cleared: a shift, and an and unless the byte was the lowest.
template <int kByte, class Ops>
Lanes<Ops> byteToTopByShift(Lanes<Ops> a) {
  static_assert(0 <= kByte && kByte < 8, "a 64-bit lane has eight bytes");
  if constexpr (kByte == 0) {
    return shiftLeft<56>(a);
  } else if constexpr (kByte == 7) {
    return a & Lanes<Ops>(0xFF00000000000000u);
  } else {
    return shiftLeft<56 - 8 * kByte>(a) & Lanes<Ops>(0xFF00000000000000u);
  }
}

// Two registers of Half as one: every operation on both halves.
template <class Half>
struct PairOps {
  struct Register {
    typename Half::Register low, high;
  };
  using Scalar = typename Half::Scalar;
  using H = Half;

  NOISE_ALWAYS_INLINE static Register set(Scalar v) { return {H::set(v), H::set(v)}; }
  NOISE_ALWAYS_INLINE static Register add(Register a, Register b) {
    return {H::add(a.low, b.low), H::add(a.high, b.high)};
  }
  NOISE_ALWAYS_INLINE static Register sub(Register a, Register b) {
    return {H::sub(a.low, b.low), H::sub(a.high, b.high)};
  }
  NOISE_ALWAYS_INLINE static Register mul(Register a, Register b) {
    return {H::mul(a.low, b.low), H::mul(a.high, b.high)};
  }
  NOISE_ALWAYS_INLINE static Register div(Register a, Register b) {
    return {H::div(a.low, b.low), H::div(a.high, b.high)};
  }
  NOISE_ALWAYS_INLINE static Register negate(Register a) { return {H::negate(a.low), H::negate(a.high)}; }
  NOISE_ALWAYS_INLINE static Register bitAnd(Register a, Register b) {
    return {H::bitAnd(a.low, b.low), H::bitAnd(a.high, b.high)};
  }
  NOISE_ALWAYS_INLINE static Register bitOr(Register a, Register b) {
    return {H::bitOr(a.low, b.low), H::bitOr(a.high, b.high)};
  }
  NOISE_ALWAYS_INLINE static Register bitXor(Register a, Register b) {
    return {H::bitXor(a.low, b.low), H::bitXor(a.high, b.high)};
  }
  NOISE_ALWAYS_INLINE static Register bitNot(Register a) { return {H::bitNot(a.low), H::bitNot(a.high)}; }
  NOISE_ALWAYS_INLINE static Register less(Register a, Register b) {
    return {H::less(a.low, b.low), H::less(a.high, b.high)};
  }
  NOISE_ALWAYS_INLINE static Register lessEqual(Register a, Register b) {
    return {H::lessEqual(a.low, b.low), H::lessEqual(a.high, b.high)};
  }
  NOISE_ALWAYS_INLINE static Register greater(Register a, Register b) {
    return {H::greater(a.low, b.low), H::greater(a.high, b.high)};
  }
  NOISE_ALWAYS_INLINE static Register greaterEqual(Register a, Register b) {
    return {H::greaterEqual(a.low, b.low), H::greaterEqual(a.high, b.high)};
  }
  NOISE_ALWAYS_INLINE static Register equal(Register a, Register b) {
    return {H::equal(a.low, b.low), H::equal(a.high, b.high)};
  }
  NOISE_ALWAYS_INLINE static Register select(Register mask, Register yes, Register no) {
    return {H::select(mask.low, yes.low, no.low), H::select(mask.high, yes.high, no.high)};
  }
  NOISE_ALWAYS_INLINE static Register sqrt(Register a) { return {H::sqrt(a.low), H::sqrt(a.high)}; }
  NOISE_ALWAYS_INLINE static Register min(Register a, Register b) {
    return {H::min(a.low, b.low), H::min(a.high, b.high)};
  }
  NOISE_ALWAYS_INLINE static Register max(Register a, Register b) {
    return {H::max(a.low, b.low), H::max(a.high, b.high)};
  }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftLeft(Register a) {
    return {H::template shiftLeft<kBits>(a.low), H::template shiftLeft<kBits>(a.high)};
  }
  template <int kBits>
  NOISE_ALWAYS_INLINE static Register shiftRight(Register a) {
    return {H::template shiftRight<kBits>(a.low), H::template shiftRight<kBits>(a.high)};
  }
};

}  // namespace
}  // namespace noise

#endif
