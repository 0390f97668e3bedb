// The lattice permutation as plain arrays for the vector variants:
// kPermutationBytes.entries[n] is kPermutation[n] for n from 0 to 511, for
// scalar reads, and kPermutationWords.entries[n] is kPermutation[n] as a
// 16-bit integer for n from 0 to 255, for lanes that look it up in
// registers.
//
// Every index the kernels form stays within 0..511 (see permutation.h), so a
// read of the bytes is always in bounds; a lookup in registers takes the low
// eight bits of its index. Constant data, built at compile time, as plain
// arrays with internal linkage: the vector variants read them without
// calling any library function, and each unit has its own copy.
#ifndef NOISE_GRADIENT_PERMUTATION_ARRAYS_H
#define NOISE_GRADIENT_PERMUTATION_ARRAYS_H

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

struct PermutationWords {
  alignas(64) std::uint16_t entries[256];
};

constexpr PermutationWords copyWords() {
  PermutationWords table{};
  for (int n = 0; n < 256; ++n) table.entries[n] = kPermutation[n];
  return table;
}

constexpr PermutationWords kPermutationWords = copyWords();

}  // namespace
}  // namespace noise

#endif
