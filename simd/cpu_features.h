// Whether this processor and its operating system can run AVX2 or AVX-512
// code, asked
// of the processor on every call: nothing is cached and nothing runs at
// load time. CPUID says what the processor has; XGETBV says whether the
// operating system saves the XMM and YMM registers across context switches.
// Elsewhere the answer is no.
#ifndef NOISE_SIMD_CPU_FEATURES_H
#define NOISE_SIMD_CPU_FEATURES_H

#include "simd/target.h"

#if NOISE_TARGET_X86_64

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#else
#include <cpuid.h>
#endif

namespace noise {
namespace cpu {

inline constexpr unsigned kOsXsave = 1u << 27;  // leaf 1, ECX
inline constexpr unsigned kAvx = 1u << 28;      // leaf 1, ECX
inline constexpr unsigned kAvx2 = 1u << 5;      // leaf 7, EBX
inline constexpr unsigned kXmmYmmState = 0x6u;  // XCR0 bits 1 and 2
// Leaf 7, EBX: AVX-512 Foundation, Doubleword and Quadword, Byte and Word,
// Vector Length.
inline constexpr unsigned kAvx512 = (1u << 16) | (1u << 17) | (1u << 30) | (1u << 31);
// XCR0 bits 5 to 7: the opmask registers, the upper halves of ZMM0-15 and
// ZMM16-31.
inline constexpr unsigned kZmmState = 0xE0u;

struct Registers {
  unsigned eax, ebx, ecx, edx;
};

#if defined(_MSC_VER) && !defined(__clang__)
inline unsigned highestLeaf() {
  int r[4];
  __cpuid(r, 0);
  return static_cast<unsigned>(r[0]);
}
inline Registers leaf(unsigned number) {
  int r[4];
  __cpuidex(r, static_cast<int>(number), 0);
  return {static_cast<unsigned>(r[0]), static_cast<unsigned>(r[1]), static_cast<unsigned>(r[2]),
          static_cast<unsigned>(r[3])};
}
inline unsigned xcr0Low() { return static_cast<unsigned>(_xgetbv(0)); }
#else
inline unsigned highestLeaf() { return __get_cpuid_max(0, nullptr); }
inline Registers leaf(unsigned number) {
  Registers r{0, 0, 0, 0};
  __cpuid_count(number, 0, r.eax, r.ebx, r.ecx, r.edx);
  return r;
}
inline unsigned xcr0Low() {
  unsigned low = 0, high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return low;
}
#endif

}  // namespace cpu

inline bool cpuHasAvx2() {
  if (cpu::highestLeaf() < 7) return false;
  const cpu::Registers features = cpu::leaf(1);
  if ((features.ecx & cpu::kOsXsave) == 0 || (features.ecx & cpu::kAvx) == 0) return false;
  // XGETBV may run only where OSXSAVE is set.
  if ((cpu::xcr0Low() & cpu::kXmmYmmState) != cpu::kXmmYmmState) return false;
  return (cpu::leaf(7).ebx & cpu::kAvx2) != 0;
}

// AVX-512 F, DQ, BW and VL, with the operating system saving the opmask and
// ZMM registers besides the XMM and YMM ones.
inline bool cpuHasAvx512() {
  if (cpu::highestLeaf() < 7) return false;
  const cpu::Registers features = cpu::leaf(1);
  if ((features.ecx & cpu::kOsXsave) == 0 || (features.ecx & cpu::kAvx) == 0) return false;
  const unsigned state = cpu::kXmmYmmState | cpu::kZmmState;
  if ((cpu::xcr0Low() & state) != state) return false;
  const unsigned wanted = cpu::kAvx2 | cpu::kAvx512;
  return (cpu::leaf(7).ebx & wanted) == wanted;
}

}  // namespace noise

#else

namespace noise {
inline bool cpuHasAvx2() { return false; }
inline bool cpuHasAvx512() { return false; }
}  // namespace noise

#endif  // NOISE_TARGET_X86_64

#endif
