// The variants of the vector kernels: which are compiled in for this target
// and which this processor runs. Every answer about the processor is asked
// anew on each call.
#ifndef NOISE_SIMD_VARIANT_H
#define NOISE_SIMD_VARIANT_H

#include "simd/cpu_features.h"
#include "simd/target.h"

namespace noise {

enum class Variant { kPlain, kSse2, kAvx2, kNeon };

inline constexpr Variant kAllVariants[] = {Variant::kPlain, Variant::kSse2, Variant::kAvx2,
                                           Variant::kNeon};

inline const char* variantName(Variant variant) {
  switch (variant) {
    case Variant::kPlain:
      return "plain";
    case Variant::kSse2:
      return "SSE2";
    case Variant::kAvx2:
      return "AVX2";
    case Variant::kNeon:
      return "NEON";
  }
  return "unknown";
}

// SSE2 and AVX2 on x86-64, NEON on aarch64 (every aarch64 processor has
// Advanced SIMD), plain everywhere.
inline bool variantBuilt(Variant variant) {
  switch (variant) {
    case Variant::kPlain:
      return true;
    case Variant::kSse2:
    case Variant::kAvx2:
      return NOISE_TARGET_X86_64 != 0;
    case Variant::kNeon:
      return NOISE_TARGET_AARCH64 != 0;
  }
  return false;
}

inline bool variantRuns(Variant variant) {
  if (!variantBuilt(variant)) return false;
#if NOISE_TARGET_X86_64
  if (variant == Variant::kAvx2) return cpuHasAvx2();
#endif
  return true;
}

inline Variant bestVariant() {
#if NOISE_TARGET_X86_64
  return cpuHasAvx2() ? Variant::kAvx2 : Variant::kSse2;
#elif NOISE_TARGET_AARCH64
  return Variant::kNeon;
#else
  return Variant::kPlain;
#endif
}

}  // namespace noise

#endif
