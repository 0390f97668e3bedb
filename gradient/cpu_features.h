// Whether this processor and its operating system can run AVX2 code, asked
// of the processor on every call: nothing is cached and nothing runs at
// load time. CPUID says what the processor has; XGETBV says whether the
// operating system saves the YMM registers across context switches.
#ifndef NOISE_GRADIENT_CPU_FEATURES_H
#define NOISE_GRADIENT_CPU_FEATURES_H

#include <cpuid.h>

namespace noise {

inline bool cpuHasAvx2() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return false;
  unsigned xcrLow = 0, xcrHigh = 0;
  __asm__("xgetbv" : "=a"(xcrLow), "=d"(xcrHigh) : "c"(0));
  (void)xcrHigh;
  if ((xcrLow & 0x6u) != 0x6u) return false;  // XMM and YMM state
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
  return (ebx & bit_AVX2) != 0;
}

}  // namespace noise

#endif
