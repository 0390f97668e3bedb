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

// The first kCount entries of kPermutation as Entry, aligned to a cache line.
template <class Entry, int kCount>
struct PermutationCopy {
  alignas(64) Entry entries[kCount];
};

template <class Entry, int kCount>
constexpr PermutationCopy<Entry, kCount> copyPermutation() {
  PermutationCopy<Entry, kCount> table{};
  for (int n = 0; n < kCount; ++n) table.entries[n] = static_cast<Entry>(kPermutation[n]);
  return table;
}

constexpr PermutationCopy<std::uint8_t, 512> kPermutationBytes =
    copyPermutation<std::uint8_t, 512>();
constexpr PermutationCopy<std::uint16_t, 256> kPermutationWords =
    copyPermutation<std::uint16_t, 256>();

}  // namespace
}  // namespace noise

#endif
