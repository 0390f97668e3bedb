// The lattice permutation as a plain byte array for the vector variants'
// scalar table reads: kPermutationBytes.entries[n] is kPermutation[n].
//
// Every index the kernels form stays within 0..511 (see permutation.h), so a
// read of this table is always in bounds. Constant data, built at compile
// time, as a plain array with internal linkage: the vector variants read it
// without calling any library function, and each unit has its own copy.
#ifndef NOISE_GRADIENT_PERMUTATION_BYTES_H
#define NOISE_GRADIENT_PERMUTATION_BYTES_H

#include <cstdint>

#include "gradient/permutation.h"

namespace noise {
namespace {

struct PermutationBytes {
  alignas(64) std::uint8_t entries[512];
};

constexpr PermutationBytes copyBytes() {
  PermutationBytes table{};
  for (int n = 0; n < 512; ++n) table.entries[n] = kPermutation[n];
  return table;
}

constexpr PermutationBytes kPermutationBytes = copyBytes();

}  // namespace
}  // namespace noise

#endif
