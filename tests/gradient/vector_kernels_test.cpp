// Every vector run kernel against the scalar kernels, by bit pattern: random
// coordinates at many scales, lattice values, halves, signed zeros, tiny
// negatives, NaN and infinities in every lane position, magnitudes beyond
// the kernels' domains, and every run length from 0 to 40 with y and z
// absent or present. Each vector variant is called through the picking API,
// whatever the modules' choice would be; a variant not built for this
// target, not offered by the kernel or not run by this processor is reported
// as skipped.
#include "gradient/run_variants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "simd/cpu_features.h"
#include "simd/variant.h"
#include "tests/support/bits.h"
#include "tests/support/random.h"

namespace {

using testing_bits::bitsOf;
using testing_bits::doubleFromBits;

using noise::RunKernel;
using noise_testing::SplitMix64;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwo31 = 2147483648.0;
// What no kernel writes: an element left unwritten keeps it.
constexpr std::uint64_t kGuardBits = 0x7FF4DEADDEADBEEFull;

// One run kernel in one vector variant, compared with the same kernel's
// plain variant.
struct Variant {
  const char* kernel;
  RunKernel (*runFor)(noise::Variant);
  noise::Variant variant;
  std::string name() const { return std::string(kernel) + noise::variantName(variant); }
};

// Both kernels in every vector variant of the table.
std::vector<Variant> vectorVariants() {
  std::vector<Variant> variants;
  for (const auto& kernel : {Variant{"Gradient", noise::gradientRunFor, noise::Variant::kPlain},
                             Variant{"Simplex", noise::simplexRunFor, noise::Variant::kPlain}}) {
    for (noise::Variant variant : noise::kAllVariants) {
      if (variant != noise::Variant::kPlain)
        variants.push_back({kernel.kernel, kernel.runFor, variant});
    }
  }
  return variants;
}

void PrintTo(const Variant& variant, std::ostream* out) { *out << variant.name(); }

// Uniform in [-scale, scale).
double symmetric(SplitMix64& random, double scale) { return random.uniform(-scale, scale); }

struct Samples {
  std::vector<double> x, y, z;
  void add(double a, double b, double c) {
    x.push_back(a);
    y.push_back(b);
    z.push_back(c);
  }
  std::int32_t size() const { return static_cast<std::int32_t>(x.size()); }
};

// Runs the variant and the reference over the same samples (y or z left out
// when asked) and describes the first difference, or returns "".
std::string firstDifference(const Variant& variant, const Samples& s, bool withY, bool withZ) {
  const std::int32_t count = s.size();
  const double* y = withY ? s.y.data() : nullptr;
  const double* z = withZ ? s.z.data() : nullptr;
  // A guard element after the run shows any write past its end.
  std::vector<double> got(count + 1, doubleFromBits(kGuardBits));
  std::vector<double> want(count + 1, doubleFromBits(kGuardBits));
  variant.runFor(variant.variant)(s.x.data(), y, z, got.data(), count);
  variant.runFor(noise::Variant::kPlain)(s.x.data(), y, z, want.data(), count);
  for (std::int32_t i = 0; i <= count; ++i) {
    if (bitsOf(got[i]) == bitsOf(want[i])) continue;
    std::ostringstream text;
    text.precision(17);
    text << "count " << count << ", element " << i << " at (" << s.x[i < count ? i : 0] << ", "
         << (withY ? s.y[i < count ? i : 0] : 0.0) << ", " << (withZ ? s.z[i < count ? i : 0] : 0.0)
         << "): got bits 0x" << std::hex << bitsOf(got[i]) << ", scalar kernel 0x"
         << bitsOf(want[i]);
    return text.str();
  }
  return "";
}

// Coordinates where the rules change: lattice values, halves, signed zeros,
// values just beside integers, tiny negatives, the ends of the 32-bit cell
// range, magnitudes beyond float, infinities and NaNs.
std::vector<double> specialValues() {
  return {0.0,
          -0.0,
          1.0,
          -1.0,
          2.0,
          -3.0,
          0.5,
          -0.5,
          1.5,
          -2.5,
          255.5,
          256.0,
          -256.0,
          std::nextafter(1.0, 0.0),
          std::nextafter(-1.0, 0.0),
          -1e-20,
          1e-30,
          -5e-324,
          0.100000001490116119384765625,
          8388608.0,
          -8388607.5,
          kTwo31 - 0.5,
          kTwo31,
          -kTwo31,
          -kTwo31 + 0.5,
          -kTwo31 - 1.0,
          3e9,
          -1e12,
          1e38,
          -3.5e38,  // beyond the float range
          1e300,
          kInf,
          -kInf,
          kNaN,
          -kNaN,
          doubleFromBits(0x7FF0000000000123ull),  // signalling NaN with a payload
          doubleFromBits(0xFFF80000DEAD0000ull)};
}

class BatchKernel : public testing::TestWithParam<Variant> {
 protected:
  void SetUp() override {
    const char* name = noise::variantName(GetParam().variant);
    if (!noise::variantBuilt(GetParam().variant)) {
      GTEST_SKIP() << name << ": not built for this target";
    }
    if (GetParam().runFor(GetParam().variant) == nullptr) {
      GTEST_SKIP() << name << ": the " << GetParam().kernel << " kernel lacks it";
    }
    if (!noise::variantRuns(GetParam().variant))
      GTEST_SKIP() << name << ": this processor lacks it";
  }
};

TEST_P(BatchKernel, RandomCoordinatesAtManyScales) {
  const double scales[] = {1e-6, 0.75, 4.0, 40.0, 128.0, 300.0, 7e4, 1e7, 2.2e9, 1e15};
  SplitMix64 random(0x5EED0001u);
  for (double scale : scales) {
    Samples s;
    for (int n = 0; n < 240000; ++n) {
      s.add(symmetric(random, scale), symmetric(random, scale), symmetric(random, scale));
    }
    EXPECT_EQ(firstDifference(GetParam(), s, true, true), "") << "scale " << scale;
  }
}

// A tilted plane sampled on a grid, as an image would be: neighbouring
// samples share cells and hashes.
TEST_P(BatchKernel, GridOnATiltedPlane) {
  Samples s;
  for (int column = 0; column < 640; ++column) {
    for (int row = 0; row < 480; ++row) {
      const double x = column * 0.015625 - 3.0, y = row * 0.0625 - 11.0;
      s.add(x, y, 0.25 * x + 0.5 * y + 0.3);
    }
  }
  EXPECT_EQ(firstDifference(GetParam(), s, true, true), "");
}

// Every triple of special values, shifted by 0 to 7 ordinary samples so that
// each special value meets every lane position.
TEST_P(BatchKernel, EveryTripleOfSpecialValuesInEveryLane) {
  const std::vector<double> values = specialValues();
  for (int shift = 0; shift < 8; ++shift) {
    Samples s;
    for (int n = 0; n < shift; ++n) s.add(0.3 * n, 0.7, -1.1);
    for (double a : values) {
      for (double b : values) {
        for (double c : values) s.add(a, b, c);
      }
    }
    EXPECT_EQ(firstDifference(GetParam(), s, true, true), "") << "shift " << shift;
  }
}

// One special value in one coordinate of one lane of an otherwise ordinary
// vector, for every lane, coordinate and value.
TEST_P(BatchKernel, OneSpecialLaneAmongOrdinaryOnes) {
  SplitMix64 random(0x5EED0002u);
  Samples s;
  for (double special : specialValues()) {
    for (int coordinate = 0; coordinate < 3; ++coordinate) {
      for (int lane = 0; lane < 8; ++lane) {
        for (int n = 0; n < 8; ++n) {
          double v[3] = {symmetric(random, 20.0), symmetric(random, 20.0), symmetric(random, 20.0)};
          if (n == lane) v[coordinate] = special;
          s.add(v[0], v[1], v[2]);
        }
      }
    }
  }
  EXPECT_EQ(firstDifference(GetParam(), s, true, true), "");
}

// Every length from 0 to 40, so every tail size of every vector width, with
// y and z each absent or present; nothing is written past the end.
TEST_P(BatchKernel, EveryLengthWithAndWithoutYAndZ) {
  SplitMix64 random(0x5EED0003u);
  for (std::int32_t count = 0; count <= 40; ++count) {
    Samples s;
    for (std::int32_t n = 0; n < count; ++n) {
      s.add(symmetric(random, 9.0), symmetric(random, 9.0), symmetric(random, 9.0));
    }
    if (count > 5) s.x[5] = kNaN;  // one group goes to the scalar kernel
    for (int presence = 0; presence < 4; ++presence) {
      const bool withY = (presence & 1) != 0, withZ = (presence & 2) != 0;
      EXPECT_EQ(firstDifference(GetParam(), s, withY, withZ), "")
          << "y " << (withY ? "present" : "absent") << ", z " << (withZ ? "present" : "absent");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, BatchKernel, testing::ValuesIn(vectorVariants()),
                         [](const testing::TestParamInfo<Variant>& info) {
                           return info.param.name();
                         });

#if NOISE_TARGET_X86_64 && defined(__GNUC__)
// The explicit CPUID/XGETBV checks agree with the compiler's own.
TEST(CpuFeatures, Avx2AsTheCompilerSeesIt) {
  __builtin_cpu_init();
  EXPECT_EQ(noise::cpuHasAvx2(), __builtin_cpu_supports("avx2") != 0);
}

TEST(CpuFeatures, Avx512AsTheCompilerSeesIt) {
  __builtin_cpu_init();
  const bool all = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                   __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  EXPECT_EQ(noise::cpuHasAvx512(), all);
}
#endif

}  // namespace
