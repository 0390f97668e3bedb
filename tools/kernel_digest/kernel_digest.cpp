// Evaluates every kernel over one fixed, deterministic set of inputs and
// prints one line per kernel: its name, the number of samples and a 64-bit
// FNV-1a hash of the bits of every result, each value's bit pattern taken
// as little-endian bytes whatever the machine's byte order. Builds that
// compile the kernels differently (optimisation level, compiler, processor)
// must print the same lines: a difference means undefined behaviour or a
// contracted multiply-add.
//
// The lines come from the plain one-sample kernels. Every vector variant of
// the block and run kernels that this processor runs is compared with them
// over the same inputs, bit for bit; stderr names the variants compared, and
// any difference is reported there and makes the exit status 1.
//
// The inputs mix random values at scales from 2^-20 to 2^40 and at the
// magnitudes where cell coordinates leave the 32-bit range, lattice values
// and halves, signed zeros, tiny negatives, denormals, NaN, infinities, and
// magnitudes beyond every range.
#include "simd/exact_arithmetic.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <string>
#include <vector>

#include "cellnoise/cellular_kernel.h"
#include "cellnoise/cellular_variants.h"
#include "gradient/gradient_kernel.h"
#include "gradient/run_variants.h"
#include "gradient/simplex_kernel.h"
#include "simd/result_nan.h"
#include "simd/variant.h"
#include "tests/support/bits.h"
#include "tests/support/random.h"

namespace {

using testing_bits::bitsOf;

struct Digest {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  std::uint64_t samples = 0;
  // The bytes of a bit pattern, lowest first.
  void addBits(std::uint64_t bits, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      hash ^= (bits >> (8 * i)) & 0xFFu;
      hash *= 0x100000001b3ull;
    }
  }
  // Every bit counts, NaN results' signs and payloads included.
  void add(double v) { addBits(bitsOf(v), 8); }
  void add(float v) { addBits(bitsOf(v), 4); }
  void add(std::uint32_t v) { addBits(v, 4); }
};

class Inputs {
 public:
  explicit Inputs(std::uint64_t seed) : random_(seed) {}

  double next() {
    const std::uint64_t r = word();
    const double unit = double(r >> 11) * 0x1p-53;  // [0, 1)
    const double sign = (r & 1) ? -1.0 : 1.0;
    switch ((r >> 1) % 16) {
      case 0: return sign * unit;
      case 1: return sign * unit * 0x1p-20;
      case 2: return sign * unit * 16.0;
      case 3: return sign * unit * 1024.0;
      case 4: return sign * unit * 0x1p20;
      case 5: return sign * unit * 0x1p31;  // cube coordinates near the 32-bit limit
      case 6: return sign * unit * 0x1p33;
      case 7: return sign * unit * 0x1p40;
      case 8: return sign * double(std::int64_t(word() % 1024));          // lattice values
      case 9: return sign * (double(std::int64_t(word() % 1024)) + 0.5);  // halves
      case 10: return sign * std::ldexp(1.0 + unit, int(word() % 64) - 10);
      case 11: return sign * 0.0;
      case 12: return -std::ldexp(unit, -1000 - int(word() % 74));  // tiny negatives, denormals
      case 13: return special(word());
      case 14: return sign * (5393.0 + unit * 8.0);  // 2^31 / 0.39815 / 1e6, one cell wide
      default: return sign * unit * 256.0;
    }
  }

 private:
  std::uint64_t word() { return random_.next(); }

  static double special(std::uint64_t r) {
    static const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                                    -std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::max(),
                                    -std::numeric_limits<double>::max(),
                                    std::numeric_limits<double>::denorm_min(),
                                    -std::numeric_limits<double>::denorm_min(),
                                    2147483648.0,
                                    -2147483648.0,
                                    2147483647.5,
                                    -2147483648.5,
                                    5393554907.0,
                                    -5393554907.0,
                                    5393554908.0,  // 2^31 / 0.39815 and about
                                    1e20,
                                    -1e20,
                                    3.4028234663852886e38,
                                    3.4028235677973366e38,
                                    1e39,
                                    -1e39,
                                    0x1p52,
                                    0x1p53 + 1.0,
                                    -0x1p63,
                                    0x1p64};
    return values[r % (sizeof values / sizeof values[0])];
  }

  noise_testing::SplitMix64 random_;
};

void print(const char* name, const Digest& digest) {
  std::printf("%s samples=%" PRIu64 " fnv1a64=%016" PRIx64 "\n", name, digest.samples, digest.hash);
}

// The vector variants that this processor runs and that are compared with
// the plain kernels, named on stderr (the digest lines do not depend on
// them).
std::vector<noise::Variant> variantsToCompare() {
  std::vector<noise::Variant> variants;
  std::string names;
  for (noise::Variant variant : noise::kAllVariants) {
    if (!noise::variantRuns(variant)) continue;
    variants.push_back(variant);
    names += names.empty() ? "" : ", ";
    names += noise::variantName(variant);
  }
  std::fprintf(stderr, "kernel_digest: variants compared with the plain kernels: %s\n",
               names.c_str());
  return variants;
}

// Counts the results of one variant that differ from the plain kernel's,
// reporting the first.
struct Differences {
  const char* kernel;
  noise::Variant variant;
  std::uint64_t count = 0;
  void check(bool same, std::uint64_t sample) {
    if (same) return;
    if (count++ == 0) {
      std::fprintf(stderr,
                   "kernel_digest: %s in %s differs from the plain kernel at sample %" PRIu64 "\n",
                   kernel, noise::variantName(variant), sample);
    }
  }
};

// The plain kernel's results for one block of samples that share a level
// count, and the samples' coordinates and indices.
struct CellularBatch {
  std::int32_t count = 0;
  double xs[noise::kBlockSamples], ys[noise::kBlockSamples], zs[noise::kBlockSamples];
  std::uint64_t index[noise::kBlockSamples];
  noise::CellularBlock want;
};

void compareCellular(const CellularBatch& batch, std::int32_t levels,
                     std::vector<Differences>* differences) {
  noise::CellularBlock got;
  for (Differences& d : *differences) {
    noise::cellularBlockKernelFor(d.variant)(batch.xs, batch.ys, batch.zs, batch.count, levels,
                                             &got);
    for (std::int32_t i = 0; i < batch.count; ++i) {
      bool same = true;
      for (std::int32_t k = 0; k < levels; ++k) {
        // By bits: a double plane or the ids.
        noise::forEachPlane(
            k,
            [&](int, const auto* mine, const auto* plain) {
              same = same && std::memcmp(mine + i, plain + i, sizeof mine[i]) == 0;
            },
            got, batch.want);
      }
      d.check(same, batch.index[i]);
    }
  }
}

// Samples in runs of this many, each run through every variant.
constexpr std::int32_t kRunSamples = 4096;

void compareRun(noise::RunKernel (*runFor)(noise::Variant), const std::vector<double>& xs,
                const std::vector<double>& ys, const std::vector<double>& zs,
                const std::vector<double>& want, std::uint64_t first,
                std::vector<Differences>* differences) {
  std::vector<double> got(want.size());
  const auto count = static_cast<std::int32_t>(want.size());
  for (Differences& d : *differences) {
    runFor(d.variant)(xs.data(), ys.data(), zs.data(), got.data(), count);
    for (std::int32_t i = 0; i < count; ++i) {
      d.check(bitsOf(got[i]) == bitsOf(want[i]), first + std::uint64_t(i));
    }
  }
}

// The variants of one kernel among those compared: a variant that this
// kernel lacks has no kernel to compare.
template <typename Kernel>
std::vector<Differences> differencesOf(const char* kernel,
                                       const std::vector<noise::Variant>& variants,
                                       Kernel (*kernelFor)(noise::Variant)) {
  std::vector<Differences> differences;
  for (noise::Variant variant : variants) {
    if (kernelFor(variant) != nullptr) differences.push_back({kernel, variant});
  }
  return differences;
}

bool allSame(const std::vector<Differences>& differences) {
  bool same = true;
  for (const Differences& d : differences) {
    if (d.count == 0) continue;
    std::fprintf(stderr, "kernel_digest: %s in %s: %" PRIu64 " samples differ\n", d.kernel,
                 noise::variantName(d.variant), d.count);
    same = false;
  }
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  // The number of samples per kernel; the comparison uses the default.
  const std::uint64_t samples = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2000000;
  const std::vector<noise::Variant> variants = variantsToCompare();
  int kernels = 0;
  bool same = true;

  {
    Inputs in(1);
    Digest digest;
    std::vector<Differences> differences =
        differencesOf("cellularNoise", variants, noise::cellularBlockKernelFor);
    // Sample i asks for 1 + i % 5 levels; the block kernels take the
    // samples of one level count together.
    static CellularBatch batches[noise::kMaxLevels];
    double distances[noise::kMaxLevels];
    noise::Point3 offsets[noise::kMaxLevels];
    std::uint32_t ids[noise::kMaxLevels];
    for (std::uint64_t i = 0; i < samples; ++i) {
      const noise::Point3 p{in.next(), in.next(), in.next()};
      const std::int32_t levels = std::int32_t(1 + i % noise::kMaxLevels);
      noise::cellularNoise(p, levels, distances, offsets, ids);
      CellularBatch& batch = batches[levels - 1];
      const std::int32_t j = batch.count++;
      batch.xs[j] = p.x;
      batch.ys[j] = p.y;
      batch.zs[j] = p.z;
      batch.index[j] = i;
      for (std::int32_t k = 0; k < levels; ++k) {
        digest.add(distances[k]);
        digest.add(ids[k]);
        digest.add(offsets[k].x);
        digest.add(offsets[k].y);
        digest.add(offsets[k].z);
        batch.want.distances[k][j] = distances[k];
        batch.want.featureIds[k][j] = ids[k];
        batch.want.offsetX[k][j] = offsets[k].x;
        batch.want.offsetY[k][j] = offsets[k].y;
        batch.want.offsetZ[k][j] = offsets[k].z;
      }
      if (batch.count == noise::kBlockSamples || i + noise::kMaxLevels >= samples) {
        compareCellular(batch, levels, &differences);
        batch.count = 0;
      }
      ++digest.samples;
    }
    print("cellularNoise", digest);
    same = allSame(differences) && same;
    ++kernels;
  }
  {
    Inputs in(2);
    Digest digest;
    std::vector<Differences> differences =
        differencesOf("gradientNoise3", variants, noise::gradientRunFor);
    std::vector<double> xs, ys, zs, want;
    for (std::uint64_t i = 0; i < 2 * samples; ++i) {
      const double x = in.next(), y = in.next(), z = in.next();
      const double result = noise::gradientNoise3(x, y, z);
      digest.add(result);
      ++digest.samples;
      xs.push_back(x);
      ys.push_back(y);
      zs.push_back(z);
      want.push_back(result);
      if (want.size() == std::size_t(kRunSamples) || i + 1 == 2 * samples) {
        compareRun(noise::gradientRunFor, xs, ys, zs, want, i + 1 - want.size(), &differences);
        xs.clear();
        ys.clear();
        zs.clear();
        want.clear();
      }
    }
    print("gradientNoise3", digest);
    same = allSame(differences) && same;
    ++kernels;
  }
  {
    Inputs in(3);
    Digest digest;
    std::vector<Differences> differences =
        differencesOf("simplexNoise3", variants, noise::simplexRunFor);
    std::vector<double> xs, ys, zs, want;
    for (std::uint64_t i = 0; i < 2 * samples; ++i) {
      // Rounded to single as the simplex module rounds its coordinates.
      const double wideX = in.next(), wideY = in.next(), wideZ = in.next();
      const float result = noise::simplexNoise3(float(wideX), float(wideY), float(wideZ));
      digest.add(result);
      ++digest.samples;
      xs.push_back(wideX);
      ys.push_back(wideY);
      zs.push_back(wideZ);
      want.push_back(noise::widenResult(result));  // as the module widens it
      if (want.size() == std::size_t(kRunSamples) || i + 1 == 2 * samples) {
        compareRun(noise::simplexRunFor, xs, ys, zs, want, i + 1 - want.size(), &differences);
        xs.clear();
        ys.clear();
        zs.clear();
        want.clear();
      }
    }
    print("simplexNoise3", digest);
    same = allSame(differences) && same;
    ++kernels;
  }
  if (kernels == 0) {
    std::fprintf(stderr, "kernel_digest: no kernel sources found\n");
    return 1;
  }
  return same ? 0 : 1;
}
