// Evaluates every kernel over one fixed, deterministic set of inputs and
// prints one line per kernel: its name, the number of samples and a 64-bit
// FNV-1a hash of the bits of every result. Builds that compile the kernels
// differently (optimisation level, compiler) must print the same lines: a
// difference means undefined behaviour or a contracted multiply-add.
//
// The inputs mix random values at scales from 2^-20 to 2^40 and at the
// magnitudes where cell coordinates leave the 32-bit range, lattice values
// and halves, signed zeros, tiny negatives, denormals, NaN, infinities, and
// magnitudes beyond every range.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#if NOISE_DIGEST_CELLULAR
#include "cellnoise/cellular_kernel.h"
#endif
#if NOISE_DIGEST_GRADIENT
#include "gradient/gradient_kernel.h"
#endif
#if NOISE_DIGEST_SIMPLEX
#include "gradient/simplex_kernel.h"
#endif

namespace {

struct Digest {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  std::uint64_t samples = 0;
  void add(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) {
      hash ^= p[i];
      hash *= 0x100000001b3ull;
    }
  }
  // Every bit counts, NaN results' signs and payloads included.
  void add(double v) { add(&v, sizeof v); }
  void add(float v) { add(&v, sizeof v); }
  void add(std::uint32_t v) { add(&v, sizeof v); }
};

class Inputs {
 public:
  explicit Inputs(std::uint64_t seed) : state_(seed) {}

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
      case 5: return sign * unit * 0x1p31;   // cube coordinates near the 32-bit limit
      case 6: return sign * unit * 0x1p33;
      case 7: return sign * unit * 0x1p40;
      case 8: return sign * double(std::int64_t(word() % 1024));  // lattice values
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
  std::uint64_t word() {  // splitmix64
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }

  static double special(std::uint64_t r) {
    static const double values[] = {
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        2147483648.0, -2147483648.0, 2147483647.5, -2147483648.5,
        5393554907.0, -5393554907.0, 5393554908.0,  // 2^31 / 0.39815 and about
        1e20, -1e20, 3.4028234663852886e38, 3.4028235677973366e38, 1e39, -1e39,
        0x1p52, 0x1p53 + 1.0, -0x1p63, 0x1p64};
    return values[r % (sizeof values / sizeof values[0])];
  }

  std::uint64_t state_;
};

void print(const char* name, const Digest& digest) {
  std::printf("%s samples=%" PRIu64 " fnv1a64=%016" PRIx64 "\n", name, digest.samples,
              digest.hash);
}

}  // namespace

int main(int argc, char** argv) {
  // The number of samples per kernel; the comparison uses the default.
  const std::uint64_t samples = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2000000;
  int kernels = 0;

#if NOISE_DIGEST_CELLULAR
  {
    Inputs in(1);
    Digest digest;
    double distances[noise::kMaxLevels];
    noise::Point3 offsets[noise::kMaxLevels];
    std::uint32_t ids[noise::kMaxLevels];
    for (std::uint64_t i = 0; i < samples; ++i) {
      const noise::Point3 p{in.next(), in.next(), in.next()};
      const std::int32_t levels = std::int32_t(1 + i % noise::kMaxLevels);
      noise::cellularNoise(p, levels, distances, offsets, ids);
      for (std::int32_t k = 0; k < levels; ++k) {
        digest.add(distances[k]);
        digest.add(ids[k]);
        digest.add(offsets[k].x);
        digest.add(offsets[k].y);
        digest.add(offsets[k].z);
      }
      ++digest.samples;
    }
    print("cellularNoise", digest);
    ++kernels;
  }
#endif
#if NOISE_DIGEST_GRADIENT
  {
    Inputs in(2);
    Digest digest;
    for (std::uint64_t i = 0; i < 2 * samples; ++i) {
      const double x = in.next(), y = in.next(), z = in.next();
      digest.add(noise::gradientNoise3(x, y, z));
      ++digest.samples;
    }
    print("gradientNoise3", digest);
    ++kernels;
  }
#endif
#if NOISE_DIGEST_SIMPLEX
  {
    Inputs in(3);
    Digest digest;
    for (std::uint64_t i = 0; i < 2 * samples; ++i) {
      // Rounded to single as the simplex module rounds its coordinates.
      const float x = float(in.next()), y = float(in.next()), z = float(in.next());
      digest.add(noise::simplexNoise3(x, y, z));
      ++digest.samples;
    }
    print("simplexNoise3", digest);
    ++kernels;
  }
#endif
  if (kernels == 0) {
    std::fprintf(stderr, "kernel_digest: no kernel sources found\n");
    return 1;
  }
  return 0;
}
