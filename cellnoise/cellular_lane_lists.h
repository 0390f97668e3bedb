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
    // Once the lists are full most candidates are too far for every lane;
    // with one level the blends cost less than the test.
    if (kLevels > 1 && T::none(distances[kLevels - 1] > squared)) return;
    insert(squared, tag);
  }

  // The same merge without the test: where the lanes' candidates are nearer
  // than their last entries at random, its branch would be mispredicted
  // more often than the steps it saves cost.
  //
  // The lists are sorted, so the entries farther than the candidate are a
  // tail: entry k moves to k + 1 where entry k is farther, and the candidate
  // lands on the first farther entry, behind every equal one. The distances
  // take those values as a minimum and a maximum (a NaN candidate leaves
  // them as they are), two steps on from the merge before where blends by
  // the comparisons would take three; the tags follow by the comparisons.
  // The levels are written out by the compiler (a loop over them would keep
  // the lists in memory).
  NOISE_ALWAYS_INLINE void insert(V squared, V tag) {
    shiftLevels(squared, tag, std::make_index_sequence<kLevels - 1>());
    tags[0] = selectWhereGreater<T>(distances[0], squared, tag, tags[0]);
    distances[0] = min(squared, distances[0]);
  }

  // Entry kK: entry kK - 1 where that is farther than the candidate, else
  // the candidate where entry kK is farther, else entry kK.
  template <int kK>
  NOISE_ALWAYS_INLINE void shiftLevel(V squared, V tag) {
    tags[kK] =
        selectWhereGreater<T>(distances[kK], squared,
                              selectWhereGreater<T>(distances[kK - 1], squared, tags[kK - 1], tag),
                              tags[kK]);
    distances[kK] = max(distances[kK - 1], min(squared, distances[kK]));
  }
  // Levels kLevels - 1 down to 1, each before the level below it changes.
  template <std::size_t... kK>
  NOISE_ALWAYS_INLINE void shiftLevels([[maybe_unused]] V squared, [[maybe_unused]] V tag,
                                       std::index_sequence<kK...>) {
    (shiftLevel<kLevels - 1 - static_cast<int>(kK)>(squared, tag), ...);
  }
};

}  // namespace
}  // namespace noise

#endif
