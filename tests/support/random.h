// The deterministic generator of the tests, the benchmark and the kernel
// digest: splitmix64, the same sequence for a seed on every machine, run and
// compiler (only exact integer arithmetic and one exact scaling to double).
#ifndef NOISE_TESTS_SUPPORT_RANDOM_H
#define NOISE_TESTS_SUPPORT_RANDOM_H

#include <cstdint>

namespace noise_testing {

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, 1): the top 53 bits, scaled exactly.
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }

  // Uniform in [low, high).
  double uniform(double low, double high) { return low + (high - low) * unit(); }

 private:
  std::uint64_t state_;
};

}  // namespace noise_testing

#endif
