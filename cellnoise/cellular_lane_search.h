// The search of one vector of lanes with a ranked list per lane, from two
// levels on: the home cube, then each neighbour that some lane needs, in the
// plain search's order. A lane that the plain search would not send to a
// cube takes no candidate from it. The points of a cube come either made for
// the lanes (searchCubes, lanes in several home cubes) or from the block's
// cache (searchSharedCubes, lanes that share home cubes).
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

  // The cubes of one stage of the per-lane search, listed before any of
  // their points is made, and the points of the stage in search order: point
  // k of the run is point pointOf[k] of cube cubeOf[k]. A cube takes as
  // many points as the most any lane counts in it, so the points of a stage
  // are one loop with one exit, whichever counts its cubes hold.
  struct Run {
    static constexpr int kMostCubes = kNeighbourCount - kFacesEnd;  // edges and corners
    static constexpr int kRoom = kMostCubes * kMostCubePoints;
    static_assert(kMostCubes >= 1 + kFacesEnd, "the home cube and its faces fit a run");

    I hashes[kMostCubes];  // biased
    V counts[kMostCubes];  // 0 for the lanes left out
    V cubes[kMostCubes][3];
    V floors[kMostCubes];
    std::uint64_t tagBits[kMostCubes];
    std::uint8_t cubeOf[kRoom];
    std::uint8_t pointOf[kRoom];
    int cubeCount = 0;
    int pointCount = 0;
  };

  // Every lane makes the points of its own cubes. Each lane has its own home
  // cube, and the vector visits the union of the cubes its lanes need: the
  // home cube and the faces, then the edges and corners that some lane needs
  // by its list after the faces.
  //
  // No lane is left out of a cube by its own test: each candidate's squared
  // distance is raised to the cube's bound for that lane, which changes
  // nothing where the plain search visits the cube (rounding keeps every
  // point of a cube at least its bound away) and leaves the candidate no
  // nearer than the lane's last entry where the plain search skips the cube
  // (the bound is at least that entry). A cube stepped across the edge of the
  // 32-bit range has a huge bound where its points may lie near: raised,
  // they stay out as the plain search leaves them out.
  NOISE_ALWAYS_INLINE void searchCubes() {
    static_assert(kLevels > 1, "one level searches such vectors sample by sample");
    // A copy of the lists that the compiler keeps in registers.
    RankedLanes<T, kLevels> found = lists;
    const auto hashOf = [&](int n) NOISE_ALWAYS_INLINE_LAMBDA {
      return samples.homeHash + T::loadRepeated(kNeighbours.of[n].hashStep.lanes);
    };
    const V every = allLanes<T>();
    {
      Run run;
      listCube(&run, kHome, samples.homeHash, every, 0.0);
      for (int n = 0; n < kFacesEnd; ++n) {
        listCube(&run, kNeighbours.of[n], hashOf(n), every, samples.bounds[n]);
      }
      addRun<false>(run, &found);
    }
    const V afterFaces = found.last();
    Run run;
    for (int n = kFacesEnd; n < kNeighbourCount; ++n) {
      const V needs = afterFaces > samples.bounds[n];
      if (!T::none(needs)) listCube(&run, kNeighbours.of[n], hashOf(n), needs, samples.bounds[n]);
    }
    // The points of far cubes seldom beat any lane's last entry. Where the
    // lists of five levels do not fit the registers beside the arithmetic
    // (sixteen of them with SSE2 and AVX2), a merge costs more than leaving
    // it out; with AVX-512's thirty-two registers and mask registers it
    // costs less (a test before each merge: AVX-512 0.99 times as fast at
    // five levels on random input, AVX2 1.13, SSE2 1.28). With four lanes
    // or more, that test is mispredicted whenever a candidate enters, and
    // the candidates are sifted before any merge instead (AVX2 1.09 times
    // as fast again, AVX-512 at five levels 1.10 times as fast as merging
    // every candidate, at two to four levels 0.90 to 0.99); with two lanes
    // the test is mispredicted less often than the sifting costs (SSE2
    // 0.97 times as fast sifting).
    if constexpr (ComparesIntoMasks<T>::value && kLevels < 5) {
      addRun<false>(run, &found);
    } else if constexpr (T::kLanes > 2) {
      addFarRun(run, &found);
    } else {
      addRun<true>(run, &found);
    }
    lists = found;
  }

  // The cube `step` away from the home cube, whose biased hash is `hash`,
  // listed for the lanes in `lanes`, its candidates raised to `floor`.
  NOISE_ALWAYS_INLINE void listCube(Run* run, const Neighbour& step, I hash, V lanes, V floor) {
    const int cube = run->cubeCount++;
    const V counts = T::toReal(lookupTop8<T>(kBiasedPointCount.counts, hash)) & lanes;
    run->hashes[cube] = hash;
    run->counts[cube] = counts;
    run->cubes[cube][0] = samples.cubeX[step.x + 1];
    run->cubes[cube][1] = samples.cubeY[step.y + 1];
    run->cubes[cube][2] = samples.cubeZ[step.z + 1];
    run->floors[cube] = floor;
    run->tagBits[cube] = step.tagBits;
    alignas(64) double laneCounts[T::kLanes];
    T::store(laneCounts, counts);
    double most = laneCounts[0];
    for (int j = 1; j < T::kLanes; ++j) most = laneCounts[j] > most ? laneCounts[j] : most;
    // Every point the cube may hold, of which the next cube overwrites
    // those past the most any lane counts: no branch on the counts.
    const int at = run->pointCount;
    for (int point = 0; point < kMostCubePoints; ++point) {
      run->cubeOf[at + point] = static_cast<std::uint8_t>(cube);
      run->pointOf[at + point] = static_cast<std::uint8_t>(point);
    }
    run->pointCount = at + static_cast<int>(most);
  }

  // Point k of the run as a candidate of every lane, with its tag.
  NOISE_ALWAYS_INLINE void candidateOf(const Run& run, int k, V* candidate, V* pointTag) const {
    const int cube = run.cubeOf[k];
    const int point = run.pointOf[k];
    const I biasedHash = run.hashes[cube];
    const int first = 1 + kStatesPerPoint * point;  // the id's jump
    const I id = jumpStates<T>(biasedHash, first);
    const I stateX = jumpStates<T>(biasedHash, first + 1);
    const I stateY = jumpStates<T>(biasedHash, first + 2);
    const I stateZ = jumpStates<T>(biasedHash, first + 3);
    const V dx = samples.offset(stateX, run.cubes[cube][0], samples.sx);
    const V dy = samples.offset(stateY, run.cubes[cube][1], samples.sy);
    const V dz = samples.offset(stateZ, run.cubes[cube][2], samples.sz);
    const V squared = dx * dx + dy * dy + dz * dz;
    // The floor first, so that a NaN squared distance stays NaN; a lane
    // past its count takes a NaN (all bits set), which no list accepts.
    const V idle = V(static_cast<double>(point)) >= run.counts[cube];
    *candidate = max(run.floors[cube], squared) | idle;
    *pointTag = tag<T>(id, run.tagBits[cube]);
  }

  // The points of the run into the lists, in its order, each merged after
  // a test against the lanes' last entries where kTested.
  template <bool kTested>
  NOISE_ALWAYS_INLINE void addRun(const Run& run, RankedLanes<T, kLevels>* into) const {
    for (int k = 0; k < run.pointCount; ++k) {
      V candidate, pointTag;
      candidateOf(run, k, &candidate, &pointTag);
      if constexpr (kTested) {
        into->merge(candidate, pointTag);
      } else {
        into->insert(candidate, pointTag);
      }
    }
  }

  // The same for points that seldom beat any lane's last entry: every
  // candidate made first, then only those nearer than some lane's last
  // entry as the lists stand before the run merged, in their order. The
  // lists only shrink, so no candidate left out would have entered, and a
  // merged one that no longer beats any entry changes nothing. The merges
  // wait on no branch of their own: a test before each merge was
  // mispredicted whenever a candidate entered.
  NOISE_ALWAYS_INLINE void addFarRun(const Run& run, RankedLanes<T, kLevels>* into) const {
    V candidates[Run::kRoom];
    V tags[Run::kRoom];
    std::uint8_t near[Run::kRoom];
    int nearCount = 0;
    const V last = into->last();
    for (int k = 0; k < run.pointCount; ++k) {
      candidateOf(run, k, &candidates[k], &tags[k]);
      near[nearCount] = static_cast<std::uint8_t>(k);
      nearCount += T::none(last > candidates[k]) ? 0 : 1;
    }
    for (int j = 0; j < nearCount; ++j) into->insert(candidates[near[j]], tags[near[j]]);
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
      const CachedCube& cube =
          nearCube<T>(cache, n + 1, stepped(cx, step.x), stepped(cy, step.y), stepped(cz, step.z));
      // While the longer lists fill, through the home cube and the faces,
      // most points enter some lane, and the test of the last entry costs
      // more than the merge it saves (grid, levels 5: AVX2 1.05 times as
      // fast without it, AVX-512 1.12); the edges' and corners' points
      // seldom enter, and are tested first.
      if (kLevels > 1 && n < kFacesEnd) {
        addSharedCube<false>(cube, lanes, step.tagBits);
      } else {
        addSharedCube<true>(cube, lanes, step.tagBits);
      }
    };
    aroundHome(cache, cx, cy, cz);
    addSharedCube<false>(nearCube<T>(cache, 0, cx, cy, cz), group, kHome.tagBits);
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

  // The points of a cube of the block's cache, each spread over the lanes:
  // only the distances remain. Lanes left out of `active` see a NaN squared
  // distance. Each point is merged after a test against the lanes' last
  // entries where kTested.
  template <bool kTested>
  NOISE_ALWAYS_INLINE void addSharedCube(const CachedCube& cube, V active, std::uint64_t steps) {
    const V idle = active == 0.0;
    for (int point = 0; point < cube.count; ++point) {
      const V dx = cube.x[point] - samples.sx;
      const V dy = cube.y[point] - samples.sy;
      const V dz = cube.z[point] - samples.sz;
      const V squared = dx * dx + dy * dy + dz * dz;
      if constexpr (kTested) {
        lists.merge(squared | idle, tag<T>(I(cube.biasedIds[point]), steps));
      } else {
        lists.insert(squared | idle, tag<T>(I(cube.biasedIds[point]), steps));
      }
    }
  }
};

}  // namespace
}  // namespace noise

#endif
