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
//                sqrt(v) is the correctly rounded root and (double lanes)
//                lesser(a, b) is select(a < b, a, b) in one operation;
//   T::Index     kLanes 32-bit integers, in the register layout T chooses,
//                with + - * (the low 32 bits of the product) & | ^;
//   T::Wide      (double lanes) kLanes 64-bit integers, with & | ^ and ==
//                (a mask of 64-bit lanes);
// and static functions: loads and stores of each type, setBits,
// truncate and toReal, the reinterpretations asReal and asWide or asIndex,
// selectBySign and selectByBit, and the reductions of a mask (bits, none,
// all). Double lanes add floorIndex, widen, narrow, gather, firstLane and
// loadRepeated; float lanes add the double-precision steps of the simplex
// kernel (loadRounded, storeWidened, mulInDouble, addInDoubleAt). Shifts by
// a constant are shiftLeft<k> and shiftRight<k>. A scalar converts to a vector
// of it in every lane, so 1.0 - f reads as it does for doubles.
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
  Lanes(Register value) : r(value) {}
  Lanes(Scalar value) : r(Ops::set(value)) {}

  friend Lanes operator+(Lanes a, Lanes b) { return Ops::add(a.r, b.r); }
  friend Lanes operator-(Lanes a, Lanes b) { return Ops::sub(a.r, b.r); }
  friend Lanes operator*(Lanes a, Lanes b) { return Ops::mul(a.r, b.r); }
  friend Lanes operator/(Lanes a, Lanes b) { return Ops::div(a.r, b.r); }
  friend Lanes operator-(Lanes a) { return Ops::negate(a.r); }
  friend Lanes operator&(Lanes a, Lanes b) { return Ops::bitAnd(a.r, b.r); }
  friend Lanes operator|(Lanes a, Lanes b) { return Ops::bitOr(a.r, b.r); }
  friend Lanes operator^(Lanes a, Lanes b) { return Ops::bitXor(a.r, b.r); }
  friend Lanes operator~(Lanes a) { return Ops::bitNot(a.r); }
  friend Lanes operator<(Lanes a, Lanes b) { return Ops::less(a.r, b.r); }
  friend Lanes operator<=(Lanes a, Lanes b) { return Ops::lessEqual(a.r, b.r); }
  friend Lanes operator>(Lanes a, Lanes b) { return Ops::greater(a.r, b.r); }
  friend Lanes operator>=(Lanes a, Lanes b) { return Ops::greaterEqual(a.r, b.r); }
  friend Lanes operator==(Lanes a, Lanes b) { return Ops::equal(a.r, b.r); }
  friend Lanes select(Lanes mask, Lanes yes, Lanes no) { return Ops::select(mask.r, yes.r, no.r); }
  friend Lanes sqrt(Lanes a) { return Ops::sqrt(a.r); }
  friend Lanes lesser(Lanes a, Lanes b) { return Ops::lesser(a.r, b.r); }

  Lanes& operator+=(Lanes b) { return *this = *this + b; }
  Lanes& operator-=(Lanes b) { return *this = *this - b; }
  Lanes& operator*=(Lanes b) { return *this = *this * b; }
  Lanes& operator&=(Lanes b) { return *this = *this & b; }
  Lanes& operator|=(Lanes b) { return *this = *this | b; }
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

// Two registers of Half as one: every operation on both halves.
template <class Half>
struct PairOps {
  struct Register {
    typename Half::Register low, high;
  };
  using Scalar = typename Half::Scalar;
  using H = Half;

  static Register set(Scalar v) { return {H::set(v), H::set(v)}; }
  static Register add(Register a, Register b) {
    return {H::add(a.low, b.low), H::add(a.high, b.high)};
  }
  static Register sub(Register a, Register b) {
    return {H::sub(a.low, b.low), H::sub(a.high, b.high)};
  }
  static Register mul(Register a, Register b) {
    return {H::mul(a.low, b.low), H::mul(a.high, b.high)};
  }
  static Register div(Register a, Register b) {
    return {H::div(a.low, b.low), H::div(a.high, b.high)};
  }
  static Register negate(Register a) { return {H::negate(a.low), H::negate(a.high)}; }
  static Register bitAnd(Register a, Register b) {
    return {H::bitAnd(a.low, b.low), H::bitAnd(a.high, b.high)};
  }
  static Register bitOr(Register a, Register b) {
    return {H::bitOr(a.low, b.low), H::bitOr(a.high, b.high)};
  }
  static Register bitXor(Register a, Register b) {
    return {H::bitXor(a.low, b.low), H::bitXor(a.high, b.high)};
  }
  static Register bitNot(Register a) { return {H::bitNot(a.low), H::bitNot(a.high)}; }
  static Register less(Register a, Register b) {
    return {H::less(a.low, b.low), H::less(a.high, b.high)};
  }
  static Register lessEqual(Register a, Register b) {
    return {H::lessEqual(a.low, b.low), H::lessEqual(a.high, b.high)};
  }
  static Register greater(Register a, Register b) {
    return {H::greater(a.low, b.low), H::greater(a.high, b.high)};
  }
  static Register greaterEqual(Register a, Register b) {
    return {H::greaterEqual(a.low, b.low), H::greaterEqual(a.high, b.high)};
  }
  static Register equal(Register a, Register b) {
    return {H::equal(a.low, b.low), H::equal(a.high, b.high)};
  }
  static Register select(Register mask, Register yes, Register no) {
    return {H::select(mask.low, yes.low, no.low), H::select(mask.high, yes.high, no.high)};
  }
  static Register sqrt(Register a) { return {H::sqrt(a.low), H::sqrt(a.high)}; }
  static Register lesser(Register a, Register b) {
    return {H::lesser(a.low, b.low), H::lesser(a.high, b.high)};
  }
  template <int kBits>
  static Register shiftLeft(Register a) {
    return {H::template shiftLeft<kBits>(a.low), H::template shiftLeft<kBits>(a.high)};
  }
  template <int kBits>
  static Register shiftRight(Register a) {
    return {H::template shiftRight<kBits>(a.low), H::template shiftRight<kBits>(a.high)};
  }
};

}  // namespace
}  // namespace noise

#endif
