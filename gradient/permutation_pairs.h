// The lattice permutation widened for vector table reads.
//
// kPermutationPairs[n] holds kPermutation[n] in its low 16 bits and
// kPermutation[n + 1] in its high 16 bits (for n = 511 the entry after the
// table is read as entry 0, which repeats with period 256). One 32-bit read
// then gives both lookups of a corner pair, P[n] and P[n + 1], and the table
// can be read by 32-bit gathers, as there is no byte gather.
//
// Every index the kernels form stays within 0..511 (see permutation.h), so a
// read of this table is always in bounds. Constant data, built at compile
// time.
#ifndef NOISE_GRADIENT_PERMUTATION_PAIRS_H
#define NOISE_GRADIENT_PERMUTATION_PAIRS_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "gradient/permutation.h"

namespace noise {

namespace detail {

constexpr std::array<std::uint32_t, 512> pairUp() {
  std::array<std::uint32_t, 512> table{};
  for (std::size_t n = 0; n < table.size(); ++n) {
    table[n] = std::uint32_t{kPermutation[n]} |
               (std::uint32_t{kPermutation[(n + 1) & 511]} << 16);
  }
  return table;
}

}  // namespace detail

alignas(64) inline constexpr std::array<std::uint32_t, 512> kPermutationPairs = detail::pairUp();

}  // namespace noise

#endif
