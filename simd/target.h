// The instruction-set family this unit is compiled for. The variant table
// (simd/variant.h) builds a variant where its family's macro is 1, and each
// variant's unit is empty elsewhere (simd/variant_unit.h).
#ifndef NOISE_SIMD_TARGET_H
#define NOISE_SIMD_TARGET_H

#if (defined(__x86_64__) || defined(_M_X64)) && !defined(_M_ARM64EC)
#define NOISE_TARGET_X86_64 1
#else
#define NOISE_TARGET_X86_64 0
#endif

#if defined(__aarch64__) || defined(_M_ARM64)
#define NOISE_TARGET_AARCH64 1
#else
#define NOISE_TARGET_AARCH64 0
#endif

// Inlined into every caller, so that a kernel's state stays in registers.
#if defined(_MSC_VER) && !defined(__clang__)
#define NOISE_ALWAYS_INLINE __forceinline
#else
#define NOISE_ALWAYS_INLINE inline __attribute__((always_inline))
#endif

#endif
