// Every source that computes a result includes this header first, before
// any other, so that what it says holds for all the code of the unit.
//
// Results are exact to the bit: each multiplication and each addition rounds
// on its own, in the precision of its type. The build routes pass flags that
// say so (sources.txt); this header makes it hold in the source as well, for
// a route that leaves them out:
//  - contraction of a * b + c into one fused multiply-add is turned off, by
//    the pragma of each compiler family that has one. GCC ignores
//    STDC FP_CONTRACT in C++, but takes the option as an optimize pragma.
//    Clang's -ffp-contract=fast disregards every pragma by its definition;
//    against that only the list's -ffp-contract=off, last on the compile
//    line, helps.
//  - fast-math, and a target that evaluates float and double in a wider
//    format (x87 arithmetic without SSE2), stop the compile instead of
//    giving other bits.
#ifndef NOISE_SIMD_EXACT_ARITHMETIC_H
#define NOISE_SIMD_EXACT_ARITHMETIC_H

#include <cfloat>

#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(_MSC_VER)
#pragma fp_contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#else
#pragma STDC FP_CONTRACT OFF
#endif

#if defined(__FAST_MATH__) || defined(_M_FP_FAST)
#error "fast-math changes results: build without -ffast-math or /fp:fast"
#endif

// MSVC may leave FLT_EVAL_METHOD out; it says instead whether 32-bit x86
// code uses SSE2 (it does unless /arch:IA32 is given).
#if defined(FLT_EVAL_METHOD)
#if FLT_EVAL_METHOD != 0
#error "float and double must be evaluated in their own precision (32-bit x86: -msse2 -mfpmath=sse)"
#endif
#elif defined(_MSC_VER)
#if defined(_M_IX86) && (!defined(_M_IX86_FP) || _M_IX86_FP < 2)
#error "float and double must be evaluated in their own precision (32-bit x86: /arch:SSE2)"
#endif
#else
#error "the compiler does not say how it evaluates float and double (FLT_EVAL_METHOD)"
#endif

#endif
