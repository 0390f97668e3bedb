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

// Entry m: the edges and corners, a bit each by place in the search order,
// all of whose faces lie in m (a bit per face, by faceOf).
struct BeyondFaces {
  std::uint32_t of[1 << kFaceCount];
};
constexpr BeyondFaces beyondFaces() {
  BeyondFaces table{};
  for (int faces = 0; faces < (1 << kFaceCount); ++faces) {
    for (int n = kFacesEnd; n < kNeighbourCount; ++n) {
      bool inside = true;
      for (int face : kNeighbourFaces.of[n].faces) {
        inside = inside && (face == kNoFace || (faces >> face & 1) != 0);
      }
      if (inside) table.of[faces] |= 1u << n;
    }
  }
  return table;
}
constexpr BeyondFaces kBeyondFaces = beyondFaces();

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
    const auto visit = [&](int n, V lanes) NOISE_ALWAYS_INLINE_LAMBDA {
      const Neighbour& step = kNeighbours.of[n];
      addSharedCube(nearCube<T>(cache, n + 1, stepped(cx, step.x), stepped(cy, step.y),
                                stepped(cz, step.z)),
                    lanes, step.tagBits);
    };
    aroundHome(cache, cx, cy, cz);
    addSharedCube(nearCube<T>(cache, 0, cx, cy, cz), group, kHome.tagBits);
    if constexpr (kLevels == 1) {
      // One list shrinks fast: the faces as they come, then only the edges
      // and corners all of whose faces some lane needed, each tested as it
      // comes. A face that no lane needs stays so, and a neighbour's bound
      // is at least each of its faces'.
      std::uint32_t facesNeeded = 0;
      for (int n = 0; n < kFacesEnd; ++n) {
        const int face = kNeighbourFaces.of[n].faces[0];
        const V lanes = group & (lists.last() > samples.faces[face]);
        if (T::none(lanes)) continue;
        facesNeeded |= 1u << face;
        visit(n, lanes);
      }
      for (std::uint32_t left = kBeyondFaces.of[facesNeeded]; left != 0; left &= left - 1) {
        const int n = lowestSetBit(left);
        const V lanes = group & (lists.last() > samples.bound(n));
        if (!T::none(lanes)) visit(n, lanes);
      }
    } else {
      visitNeighbours<T, kLevels>(
          [&](int n)
              NOISE_ALWAYS_INLINE_LAMBDA { return group & (lists.last() > samples.bounds[n]); },
          visit);
    }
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

  // The points of a cube of the block's cache, each spread over the lanes:
  // only the distances remain. Lanes left out of `active` see a NaN squared
  // distance.
  NOISE_ALWAYS_INLINE void addSharedCube(const CachedCube& cube, V active, std::uint64_t steps) {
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
