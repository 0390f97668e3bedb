// The operations that only the cellular search needs, written once on the
// vocabulary of the lane types (simd/lanes.h) for every lane type T with
// double lanes.
//
// A tag is a Real whose bits are a 64-bit integer: a point's biased id in
// the low 32 bits, the neighbour step that found it above them, so that
// the ranked lists carry it through the same blends as the distances.
#ifndef NOISE_CELLNOISE_CELLULAR_LANES_H
#define NOISE_CELLNOISE_CELLULAR_LANES_H

#include <cstdint>
#include <type_traits>

#include "simd/lanes.h"

namespace noise {
namespace {

// The 32-bit lanes zero-extended into the 64-bit lanes, or-ed with bits.
template <class T>
NOISE_ALWAYS_INLINE typename T::Real tag(typename T::Index low, std::uint64_t bits) {
  return T::asReal(T::widen(low) | typename T::Wide(bits));
}

// The low 32 bits of each tag.
template <class T>
NOISE_ALWAYS_INLINE typename T::Index lowWords(typename T::Real tag) {
  return T::narrow(T::asWide(tag));
}

// (tag & field) == value per 64-bit lane, as a mask.
template <class T>
NOISE_ALWAYS_INLINE typename T::Real fieldEquals(typename T::Real tag, std::uint64_t field, std::uint64_t value) {
  using Wide = typename T::Wide;
  return T::asReal((T::asWide(tag) & Wide(field)) == Wide(value));
}

// table[index >> 24] per lane.
template <class T>
NOISE_ALWAYS_INLINE typename T::Index lookupTop8(const std::int32_t* table, typename T::Index index) {
  return T::gather(table, shiftRight<24>(index));
}

// True when every lane equals lane 0 (never for NaN).
template <class T>
NOISE_ALWAYS_INLINE bool uniform(typename T::Real v) {
  return T::all(v == T::firstLane(v));
}

// select(a > b, yes, no), in one step where the lane type compares into a
// mask register and blends by it (T::selectWhereGreater): the mask need not
// pass through a vector.
template <class T, class = void>
struct ComparesIntoMasks : std::false_type {};
template <class T>
struct ComparesIntoMasks<T, std::void_t<decltype(&T::selectWhereGreater)>> : std::true_type {};

template <class T>
NOISE_ALWAYS_INLINE typename T::Real selectWhereGreater(typename T::Real a, typename T::Real b, typename T::Real yes,
                                    typename T::Real no) {
  if constexpr (ComparesIntoMasks<T>::value) {
    return T::selectWhereGreater(a, b, yes, no);
  } else {
    return select(a > b, yes, no);
  }
}

// A mask with every lane set.
template <class T>
NOISE_ALWAYS_INLINE typename T::Real allLanes() {
  return T::setBits(~std::uint64_t{0});
}

}  // namespace
}  // namespace noise

#endif
