// The search of one vector of lanes with a ranked list per lane, from two
// levels on and for vectors whose lanes share home cubes: the home cube,
// then each neighbour that some lane needs, in the plain search's order and
// by its test. A lane that the plain search would not send to a cube sees
// no candidate from it. The points of a cube come either made for the lanes
// (searchCubes) or from the block's cache (searchSharedCubes).
#ifndef NOISE_CELLNOISE_CELLULAR_LANE_SEARCH_H
#define NOISE_CELLNOISE_CELLULAR_LANE_SEARCH_H

#include <cstdint>

#include "cellnoise/cellular_cube_cache.h"
#include "cellnoise/cellular_lane_lists.h"
#include "cellnoise/cellular_lane_samples.h"
#include "cellnoise/cellular_lane_tables.h"
#include "cellnoise/cellular_lanes.h"
#include "cellnoise/cellular_neighbours.h"
#include "simd/target.h"

namespace noise {
namespace {

template <class T, int kLevels>
struct LaneSearch {
  using V = typename T::Real;
  using I = typename T::Index;

  LaneSamples<T> samples;
  RankedLanes<T, kLevels> lists;
  CubeCache* cache;  // the block's cubes

  // Every lane makes the points of its own cubes. Each lane has its own home
  // cube, and the vector visits the union of the cubes its lanes need.
  NOISE_ALWAYS_INLINE void searchCubes() {
    static_assert(kLevels > 1, "one level searches such vectors sample by sample");
    const auto add = [&](const Neighbour& step, I hash, V lanes) NOISE_ALWAYS_INLINE_LAMBDA {
      addCube(hash, samples.cubeX[step.x + 1], samples.cubeY[step.y + 1], samples.cubeZ[step.z + 1],
              lanes, step.tagBits);
    };
    add(kHome, samples.homeHash, allLanes<T>());
    visitNeighbours<T, kLevels>(
        [&](int n) NOISE_ALWAYS_INLINE_LAMBDA { return lists.last() > samples.bounds[n]; },
        [&](int n, V lanes) NOISE_ALWAYS_INLINE_LAMBDA {
          const Neighbour& step = kNeighbours.of[n];
          add(step, samples.homeHash + T::loadRepeated(step.hashStep.lanes), lanes);
        });
  }

  // The lanes of `group`, whose home cube is (cx, cy, cz), with the points
  // of the block's cache; the other lanes see no candidate.
  NOISE_ALWAYS_INLINE void searchSharedCubes(V group, std::int32_t cx, std::int32_t cy,
                                             std::int32_t cz) {
    // 32-bit wrap-around, as the plain search steps.
    const auto stepped = [](std::int32_t c, int step) {
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(c) + std::uint32_t(step));
    };
    const auto add = [&](const Neighbour& step, V lanes) NOISE_ALWAYS_INLINE_LAMBDA {
      addSharedCube(stepped(cx, step.x), stepped(cy, step.y), stepped(cz, step.z), lanes,
                    step.tagBits);
    };
    add(kHome, group);
    visitNeighbours<T, kLevels>(
        [&](int n)
            NOISE_ALWAYS_INLINE_LAMBDA { return group & (lists.last() > samples.bounds[n]); },
        [&](int n, V lanes) NOISE_ALWAYS_INLINE_LAMBDA { add(kNeighbours.of[n], lanes); });
  }

  // The points of one cube, made for the lanes set in `active`. Inlined
  // into its callers, so that the lists stay in registers.
  NOISE_ALWAYS_INLINE void addCube(I biasedHash, V cubeX, V cubeY, V cubeZ, V active,
                                   std::uint64_t steps) {
    // Lanes left out count no points.
    const V counts = T::toReal(lookupTop8<T>(kBiasedPointCount.counts, biasedHash)) & active;
    V pointIndex = 0.0;
    for (int point = 0; point < kMostCubePoints; ++point, pointIndex = pointIndex + 1.0) {
      const V idle = pointIndex >= counts;
      if (T::all(idle)) break;
      const int first = 1 + kStatesPerPoint * point;  // the id's jump
      const I id = jumpStates<T>(biasedHash, first);
      const I stateX = jumpStates<T>(biasedHash, first + 1);
      const I stateY = jumpStates<T>(biasedHash, first + 2);
      const I stateZ = jumpStates<T>(biasedHash, first + 3);
      const V dx = samples.offset(stateX, cubeX, samples.sx);
      const V dy = samples.offset(stateY, cubeY, samples.sy);
      const V dz = samples.offset(stateZ, cubeZ, samples.sz);
      const V squared = dx * dx + dy * dy + dz * dz;
      // An idle lane's squared distance becomes a NaN (all bits set).
      lists.merge(squared | idle, tag<T>(id, steps));
    }
  }

  // The points of cube (cx, cy, cz) from the block's cache, each spread over
  // the lanes: only the distances remain. Lanes left out of `active` see a
  // NaN squared distance.
  NOISE_ALWAYS_INLINE void addSharedCube(std::int32_t cx, std::int32_t cy, std::int32_t cz,
                                         V active, std::uint64_t steps) {
    const CachedCube& cube = findCube<T>(cache, cx, cy, cz);
    const V idle = active == 0.0;
    for (int point = 0; point < cube.count; ++point) {
      const V dx = cube.x[point] - samples.sx;
      const V dy = cube.y[point] - samples.sy;
      const V dz = cube.z[point] - samples.sz;
      const V squared = dx * dx + dy * dy + dz * dz;
      lists.merge(squared | idle, tag<T>(I(cube.biasedIds[point]), steps));
    }
  }
};

}  // namespace
}  // namespace noise

#endif
