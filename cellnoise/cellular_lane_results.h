// The results of one vector of lanes into the block (cellular_variants.h):
// each entry as cellularNoise gives it, the square root of the squared
// distance times kInverseDensityAdjustment, the unbiased id and the offset
// made again from the id and the point's cube.
#ifndef NOISE_CELLNOISE_CELLULAR_LANE_RESULTS_H
#define NOISE_CELLNOISE_CELLULAR_LANE_RESULTS_H

#include <cstdint>

#include "cellnoise/cellular_kernel.h"
#include "cellnoise/cellular_lane_lists.h"
#include "cellnoise/cellular_lane_samples.h"
#include "cellnoise/cellular_lane_tables.h"
#include "cellnoise/cellular_lanes.h"
#include "cellnoise/cellular_neighbours.h"
#include "cellnoise/cellular_variants.h"
#include "simd/result_nan.h"
#include "simd/target.h"

namespace noise {
namespace {

// Where a vector's results go: lane j's to block index slots[j].
struct Destination {
  const std::int32_t* slots;
  bool inOrder;  // the indices follow each other from slots[0]
  CellularBlock* block;
};

// Lane j's value into plane[slots[j]]: one vector store where the samples
// kept their order.
template <class T>
NOISE_ALWAYS_INLINE void scatter(const Destination& to, double* plane, typename T::Real values) {
  if (to.inOrder) {
    T::store(plane + to.slots[0], values);
    return;
  }
  alignas(32) double lanes[T::kLanes];
  T::store(lanes, values);
  for (int j = 0; j < T::kLanes; ++j) plane[to.slots[j]] = lanes[j];
}

// Lane j's id into ids[slots[j]], as scatter does for doubles.
template <class T>
NOISE_ALWAYS_INLINE void scatterIds(const Destination& to, std::uint32_t* ids,
                                    typename T::Index unbiased) {
  if (to.inOrder) {
    T::storeIndex(ids + to.slots[0], unbiased);
  } else {
    alignas(32) std::uint32_t lanes[T::kLanes];
    T::storeIndex(lanes, unbiased);
    for (int j = 0; j < T::kLanes; ++j) ids[to.slots[j]] = lanes[j];
  }
}

// Entry k of the lanes' results from the squared distance, the biased id
// and the cube of the point. Inlined into the searches, as the stores of
// their results.
template <class T>
NOISE_ALWAYS_INLINE void storeEntry(const Destination& to, int k, const LaneSamples<T>& samples,
                                    typename T::Real squared, typename T::Index biasedId,
                                    typename T::Real pointCubeX, typename T::Real pointCubeY,
                                    typename T::Real pointCubeZ) {
  using V = typename T::Real;
  using I = typename T::Index;
  const V unfilled = squared == kFarSquaredDistance;
  // An entry no point fills keeps the far distance, id 0 and NaN offsets.
  const I id = lowWords<T>(select(unfilled, tag<T>(I(kBias), 0), tag<T>(biasedId, 0)));
  const I stateX = nextStates<T>(id);
  const I stateY = nextStates<T>(stateX);
  const I stateZ = nextStates<T>(stateY);
  const V notANumber = T::setBits(kResultNaNBits);
  const V inverse = kInverseDensityAdjustment;
  const V dx = select(unfilled, notANumber, samples.offset(stateX, pointCubeX, samples.sx));
  const V dy = select(unfilled, notANumber, samples.offset(stateY, pointCubeY, samples.sy));
  const V dz = select(unfilled, notANumber, samples.offset(stateZ, pointCubeZ, samples.sz));
  CellularBlock* block = to.block;
  scatter<T>(to, block->distances[k], sqrt(squared) * inverse);
  const I unbiased = id ^ I(kBias);
  scatterIds<T>(to, block->featureIds[k], unbiased);
  scatter<T>(to, block->offsetX[k], dx * inverse);
  scatter<T>(to, block->offsetY[k], dy * inverse);
  scatter<T>(to, block->offsetZ[k], dz * inverse);
}

// Entry k as storeEntry stores it, where every lane's entry holds a point.
template <class T>
NOISE_ALWAYS_INLINE void storeFilledEntry(const Destination& to, int k,
                                          const LaneSamples<T>& samples, typename T::Real squared,
                                          typename T::Index biasedId, typename T::Real pointCubeX,
                                          typename T::Real pointCubeY,
                                          typename T::Real pointCubeZ) {
  using V = typename T::Real;
  using I = typename T::Index;
  const I stateX = nextStates<T>(biasedId);
  const I stateY = nextStates<T>(stateX);
  const I stateZ = nextStates<T>(stateY);
  const V inverse = kInverseDensityAdjustment;
  CellularBlock* block = to.block;
  scatter<T>(to, block->distances[k], sqrt(squared) * inverse);
  const I unbiased = biasedId ^ I(kBias);
  scatterIds<T>(to, block->featureIds[k], unbiased);
  scatter<T>(to, block->offsetX[k], samples.offset(stateX, pointCubeX, samples.sx) * inverse);
  scatter<T>(to, block->offsetY[k], samples.offset(stateY, pointCubeY, samples.sy) * inverse);
  scatter<T>(to, block->offsetZ[k], samples.offset(stateZ, pointCubeZ, samples.sz) * inverse);
}

// The coordinate on one axis of the cube that found a tag's point: the home
// cube's, or the one below or above it by the tag's step on that axis.
template <class T>
typename T::Real cubeOfTag(typename T::Real tag, int axis, const typename T::Real cube[3]) {
  using V = typename T::Real;
  const V minus = fieldEquals<T>(tag, axisField(axis), axisValue(axis, -1));
  const V plus = fieldEquals<T>(tag, axisField(axis), axisValue(axis, 1));
  return select(plus, cube[2], select(minus, cube[0], cube[1]));
}

// Every entry of the lanes' ranked lists. Unfilled entries end a list, so
// where the last entries hold points, all do (every vector of an image).
template <class T, int kLevels>
NOISE_ALWAYS_INLINE void storeLists(const Destination& to, const LaneSamples<T>& samples,
                                    const RankedLanes<T, kLevels>& lists) {
  const auto storeEach = [&](auto store) NOISE_ALWAYS_INLINE_LAMBDA {
    for (int k = 0; k < kLevels; ++k) {
      const typename T::Real tag = lists.tags[k];
      store(k, lists.distances[k], lowWords<T>(tag), cubeOfTag<T>(tag, 0, samples.cubeX),
            cubeOfTag<T>(tag, 1, samples.cubeY), cubeOfTag<T>(tag, 2, samples.cubeZ));
    }
  };
  if (T::none(lists.last() == kFarSquaredDistance)) {
    storeEach([&](int k, auto... entry)
                  NOISE_ALWAYS_INLINE_LAMBDA { storeFilledEntry<T>(to, k, samples, entry...); });
  } else {
    storeEach([&](int k, auto... entry)
                  NOISE_ALWAYS_INLINE_LAMBDA { storeEntry<T>(to, k, samples, entry...); });
  }
}

}  // namespace
}  // namespace noise

#endif
