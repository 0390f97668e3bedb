// The CPU probe and the variant picking, held to what the runner says of the
// processor: NOISE_EXPECT_AVX2 is 1 where the processor has AVX2 and the
// operating system saves the YMM registers, 0 where either is missing. The
// Windows build runs it under Wine on QEMU's processor models, one of them
// reporting AVX and AVX2 in CPUID while the system has not enabled XSAVE.
// Skipped when NOISE_EXPECT_AVX2 is not set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cellnoise/cellular_variants.h"
#include "simd/cpu_features.h"
#include "simd/variant.h"

namespace {

using noise::Variant;

TEST(CpuProbe, FindsAvx2ExactlyWhereTheProcessorAndTheSystemHaveIt) {
  const char* expectation = std::getenv("NOISE_EXPECT_AVX2");
  if (expectation == nullptr) GTEST_SKIP() << "NOISE_EXPECT_AVX2 is not set";
  const bool avx2 = std::string(expectation) == "1";

  EXPECT_EQ(noise::cpuHasAvx2(), avx2);
  EXPECT_EQ(noise::variantRuns(Variant::kAvx2), avx2);
  EXPECT_TRUE(noise::variantRuns(Variant::kSse2));
  EXPECT_EQ(noise::cellularBlockVariant(), avx2 ? Variant::kAvx2 : Variant::kSse2);
  EXPECT_EQ(noise::selectCellularBlockKernel(),
            noise::cellularBlockKernelFor(avx2 ? Variant::kAvx2 : Variant::kSse2));
}

}  // namespace
