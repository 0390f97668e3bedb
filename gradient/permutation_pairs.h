// The lattice permutation widened for vector table reads.
//
// kPermutationPairs.entries[n] holds kPermutation[n] in its low 16 bits and
// kPermutation[n + 1] in its high 16 bits (for n = 511 the entry after the
// table is read as entry 0, which repeats with period 256). One 32-bit read
// then gives both lookups of a corner pair, P[n] and P[n + 1], and the table
// can be read by 32-bit gathers, as there is no byte gather.
//
// Every index the kernels form stays within 0..511 (see permutation.h), so a
// read of this table is always in bounds. Constant data, built at compile
// time, as a plain array with internal linkage: the vector variants read it
// without calling any library function, and each unit has its own copy.
#ifndef NOISE_GRADIENT_PERMUTATION_PAIRS_H
#define NOISE_GRADIENT_PERMUTATION_PAIRS_H

#include <cstdint>

#include "gradient/permutation.h"

namespace noise {
namespace {

struct PermutationPairs {
  alignas(64) std::uint32_t entries[512];
};

constexpr PermutationPairs pairUp() {
  PermutationPairs table{};
  for (int n = 0; n < 512; ++n) {
    table.entries[n] =
        std::uint32_t{kPermutation[n]} | (std::uint32_t{kPermutation[(n + 1) & 511]} << 16);
  }
  return table;
}

constexpr PermutationPairs kPermutationPairs = pairUp();

}  // namespace
}  // namespace noise

#endif
