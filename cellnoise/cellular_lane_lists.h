// The ranked lists of one vector of lanes, each lane's as the plain search
// keeps them: squared distances, non-decreasing, and in place of ids and
// offsets a tag per entry (cellular_lanes.h), from which the id and the
// offset are made again once the search ends.
#ifndef NOISE_CELLNOISE_CELLULAR_LANE_LISTS_H
#define NOISE_CELLNOISE_CELLULAR_LANE_LISTS_H

#include <cstddef>
#include <utility>

#include "cellnoise/cellular_kernel.h"
#include "cellnoise/cellular_lane_tables.h"
#include "cellnoise/cellular_lanes.h"
#include "simd/target.h"

namespace noise {
namespace {

template <class T, int kLevels>
struct RankedLanes {
  using V = typename T::Real;
  using I = typename T::Index;

  V distances[kLevels];
  V tags[kLevels];

  // An entry no point fills keeps the far distance and a tag whose id comes
  // out as 0.
  void clear() {
    const V emptyTag = tag<T>(I(kBias), 0);
    for (int k = 0; k < kLevels; ++k) {
      distances[k] = kFarSquaredDistance;
      tags[k] = emptyTag;
    }
  }

  const V& last() const { return distances[kLevels - 1]; }

  // Merges one candidate into every lane's lists, as the plain search
  // merges it. A lane whose squared distance is NaN takes nothing: no
  // comparison accepts it.
  void merge(V squared, V tag) {
    if constexpr (kLevels == 1) {
      // The distance through one operation: each merge waits for the last.
      tags[0] = select(distances[0] > squared, tag, tags[0]);
      distances[0] = lesser(squared, distances[0]);
      return;
    }
    V greater[kLevels];
    greater[kLevels - 1] = distances[kLevels - 1] > squared;
    // Once the lists are full most candidates are too far for every lane;
    // with one level the blends cost less than the test.
    if (kLevels > 1 && T::none(greater[kLevels - 1])) return;
    compareLevels(squared, greater, std::make_index_sequence<kLevels - 1>());
    // The lists are sorted, so the entries farther than the candidate are a
    // tail: entry k moves to k + 1 where entry k is farther, and the
    // candidate lands on the first farther entry, behind every equal one.
    shiftLevels(squared, tag, greater, std::make_index_sequence<kLevels - 1>());
    distances[0] = select(greater[0], squared, distances[0]);
    tags[0] = select(greater[0], tag, tags[0]);
  }

  // The merge's steps level by level, written out by the compiler (a loop
  // over the levels would keep the lists in memory).
  template <std::size_t... kK>
  NOISE_ALWAYS_INLINE void compareLevels([[maybe_unused]] V squared, [[maybe_unused]] V* greater,
                                         std::index_sequence<kK...>) const {
    ((greater[kK] = distances[kK] > squared), ...);
  }
  template <int kK>
  NOISE_ALWAYS_INLINE void shiftLevel(V squared, V tag, const V* greater) {
    distances[kK] =
        select(greater[kK], select(greater[kK - 1], distances[kK - 1], squared), distances[kK]);
    tags[kK] = select(greater[kK], select(greater[kK - 1], tags[kK - 1], tag), tags[kK]);
  }
  // Levels kLevels - 1 down to 1.
  template <std::size_t... kK>
  NOISE_ALWAYS_INLINE void shiftLevels([[maybe_unused]] V squared, [[maybe_unused]] V tag,
                                       [[maybe_unused]] const V* greater,
                                       std::index_sequence<kK...>) {
    (shiftLevel<kLevels - 1 - static_cast<int>(kK)>(squared, tag, greater), ...);
  }
};

}  // namespace
}  // namespace noise

#endif
