// The one-level search of a vector whose lanes lie in different home cubes:
// each sample in turn, the points of each cube it visits across the lanes.
// Each lane keeps its own nearest candidate and the candidate's place in
// the search order, and the nearest of the lanes, of equal ones the first in
// that order, is the plain search's result. Any superset of the cubes the
// plain search visits gives that result, as long as each cube is skipped
// only by a bound against candidates of cubes before it: the lanes' minimum
// is taken after the home cube and after the faces, and every cube of a
// stage is tested against it, the tests of all samples of the vector at
// once.
#ifndef NOISE_CELLNOISE_CELLULAR_SINGLE_LEVEL_SEARCH_H
#define NOISE_CELLNOISE_CELLULAR_SINGLE_LEVEL_SEARCH_H

#include <cstdint>

#include "cellnoise/cellular_kernel.h"
#include "cellnoise/cellular_lane_results.h"
#include "cellnoise/cellular_lane_samples.h"
#include "cellnoise/cellular_lane_tables.h"
#include "cellnoise/cellular_neighbours.h"
#include "simd/target.h"

namespace noise {
namespace {

// Candidate c of cube n of the search (0 the home cube, 1 to
// kNeighbourCount the neighbours in order) has the place kCubeRoom * n + c
// in the search order; entry n of kSearchOrder holds the places of the
// cube's candidates.
struct SearchOrder {
  alignas(8 * kMostLanes) double places[kSearchedCubes][kCubeRoom];
};
constexpr SearchOrder searchOrder() {
  SearchOrder table{};
  for (int n = 0; n < kSearchedCubes; ++n) {
    for (int c = 0; c < kCubeRoom; ++c) table.places[n][c] = kCubeRoom * n + c;
  }
  return table;
}
constexpr SearchOrder kSearchOrder = searchOrder();
// A place after every candidate's.
constexpr double kPastLastPlace = kSearchedCubes * kCubeRoom;

// Entry [count][c] is 0 for a candidate c that the cube has and
// kAbsentSquared, beyond every list's reach, for one it lacks. Added to a
// squared distance, 0 changes nothing (a sum of squares is never -0).
constexpr double kAbsentSquared = 1e300;
struct Absent {
  alignas(8 * kMostLanes) double penalty[kMostCubePoints + 1][kCubeRoom];
};
constexpr Absent absent() {
  Absent table{};
  for (int count = 0; count <= kMostCubePoints; ++count) {
    for (int c = 0; c < kCubeRoom; ++c) table.penalty[count][c] = c < count ? 0.0 : kAbsentSquared;
  }
  return table;
}
constexpr Absent kAbsent = absent();

// The tests of one stage for the samples of a vector, side by side in one
// 64-bit word: kSampleBits bits per sample, one per neighbour of the stage.
constexpr int kSampleBits = 16;
constexpr int kWordSamples = 64 / kSampleBits;
static_assert(kMostStageNeighbours <= kSampleBits, "a stage's tests fit a sample's bits");

// Bit j of a mask of kWordSamples lanes moved to bit kSampleBits * j.
struct SpreadMasks {
  std::uint64_t spread[1 << kWordSamples];
};
constexpr SpreadMasks spreadMasks() {
  SpreadMasks table{};
  for (int bits = 0; bits < (1 << kWordSamples); ++bits) {
    for (int j = 0; j < kWordSamples; ++j) {
      table.spread[bits] |= std::uint64_t((bits >> j) & 1) << (kSampleBits * j);
    }
  }
  return table;
}
constexpr SpreadMasks kSpread = spreadMasks();

template <class T>
double smallest(typename T::Real lanes) {
  alignas(32) double values[T::kLanes];
  T::store(values, lanes);
  double least = values[0];
  for (int j = 1; j < T::kLanes; ++j) least = values[j] < least ? values[j] : least;
  return least;
}

// The points of one cube for one sample, across the lanes: each lane keeps
// the nearest of its candidates and that candidate's place, order being
// the cube's place in the search.
template <class T>
NOISE_ALWAYS_INLINE void addCubeAcrossLanes(std::uint32_t biasedHash, double cubeX, double cubeY,
                                            double cubeZ, const double* sample, int order,
                                            typename T::Real* squaredBest,
                                            typename T::Real* orderBest) {
  using V = typename T::Real;
  using I = typename T::Index;
  const std::int32_t count = kBiasedPointCount.counts[biasedHash >> 24];
  const I hash = biasedHash;
  const V cubeXv = cubeX, cubeYv = cubeY, cubeZv = cubeZ;
  const V sampleX = sample[0], sampleY = sample[1], sampleZ = sample[2];
  V squaredLeast = *squaredBest;
  V orderLeast = *orderBest;
  const auto add = [&](int p) NOISE_ALWAYS_INLINE_LAMBDA {
    const V dx = pointPosition<T>(pointStates<T>(hash, 1, p), cubeXv) - sampleX;
    const V dy = pointPosition<T>(pointStates<T>(hash, 2, p), cubeYv) - sampleY;
    const V dz = pointPosition<T>(pointStates<T>(hash, 3, p), cubeZv) - sampleZ;
    const V squared = dx * dx + dy * dy + dz * dz + T::load(kAbsent.penalty[count] + p);
    const V closer = squaredLeast > squared;
    squaredLeast = select(closer, squared, squaredLeast);
    orderLeast = select(closer, T::load(kSearchOrder.places[order] + p), orderLeast);
  };
  // The first vector of points is made also for an empty cube, whose lanes
  // are all absent: most cubes need that one vector only. (No count exceeds
  // kMostCubePoints; the bound says so to the compiler.)
  add(0);
  for (int p = T::kLanes; p < count && p < kMostCubePoints; p += T::kLanes) add(p);
  *squaredBest = squaredLeast;
  *orderBest = orderLeast;
}

template <class T>
NOISE_ALWAYS_INLINE void searchEachSample(const LaneSamples<T>& s, const Destination& to) {
  using V = typename T::Real;
  // The samples whose tests share one word.
  constexpr int kWordLanes = T::kLanes < kWordSamples ? T::kLanes : kWordSamples;
  alignas(32) double samples[T::kLanes][3];
  alignas(32) double cubes[3][3][T::kLanes];
  alignas(32) std::uint32_t hashes[T::kLanes];
  {
    alignas(32) double axis[3][T::kLanes];
    T::store(axis[0], s.sx);
    T::store(axis[1], s.sy);
    T::store(axis[2], s.sz);
    for (int j = 0; j < T::kLanes; ++j) {
      for (int a = 0; a < 3; ++a) samples[j][a] = axis[a][j];
    }
  }
  for (int c = 0; c < 3; ++c) {
    T::store(cubes[0][c], s.cubeX[c]);
    T::store(cubes[1][c], s.cubeY[c]);
    T::store(cubes[2][c], s.cubeZ[c]);
  }
  T::storeIndex(hashes, s.homeHash);

  V squaredBest[T::kLanes];
  V orderBest[T::kLanes];
  for (int j = 0; j < T::kLanes; ++j) {
    squaredBest[j] = kFarSquaredDistance;
    orderBest[j] = 0.0;
    addCubeAcrossLanes<T>(hashes[j], cubes[0][1][j], cubes[1][1][j], cubes[2][1][j], samples[j], 0,
                          &squaredBest[j], &orderBest[j]);
  }
  // Stage by stage, the cubes that each sample needs, the tests of all
  // samples in one word, taken sample by sample in search order. The edges
  // and the corners are both tested against the minimum after the faces: a
  // fresh minimum before the corners saves fewer visits than it costs. They
  // are two stages because a sample's bits of the word hold the twelve
  // edges, not all twenty edges and corners.
  V threshold = 0.0;
  for (const Stage& stage : kStages) {
    const bool corners = stage.first == kEdgesEnd;
    if (!corners) {
      alignas(32) double thresholds[T::kLanes];
      for (int j = 0; j < T::kLanes; ++j) thresholds[j] = smallest<T>(squaredBest[j]);
      threshold = T::load(thresholds);
    }
    int needs[kMostStageNeighbours];  // lane masks
    for (int n = stage.first; n < stage.end; ++n) {
      needs[n - stage.first] = T::bits(threshold > s.bounds[n]);
    }
    for (int first = 0; first < T::kLanes; first += kWordLanes) {
      std::uint64_t wanted = 0;
      for (int n = stage.first; n < stage.end; ++n) {
        const int lanes = T::kLanes > kWordLanes
                              ? (needs[n - stage.first] >> first) & ((1 << kWordLanes) - 1)
                              : needs[n - stage.first];
        wanted |= kSpread.spread[lanes] << (n - stage.first);
      }
      for (; wanted != 0; wanted &= wanted - 1) {
        const int bit = lowestSetBit(wanted);
        const int j = first + bit / kSampleBits;
        const int n = stage.first + bit % kSampleBits;
        const Neighbour& step = kNeighbours.of[n];
        addCubeAcrossLanes<T>(hashes[j] + step.hashStep.lanes[0], cubes[0][step.x + 1][j],
                              cubes[1][step.y + 1][j], cubes[2][step.z + 1][j], samples[j], n + 1,
                              &squaredBest[j], &orderBest[j]);
      }
    }
  }

  // The first nearest of each sample: the least squared distance, of equal
  // ones the least place.
  alignas(32) double squared[T::kLanes];
  alignas(32) double winnerCubes[3][T::kLanes];
  alignas(32) std::uint32_t ids[T::kLanes] = {};
  for (int j = 0; j < T::kLanes; ++j) {
    const double least = smallest<T>(squaredBest[j]);
    const V tied = squaredBest[j] == least;
    const double firstPlace = smallest<T>(select(tied, orderBest[j], V(kPastLastPlace)));
    const int place = static_cast<int>(firstPlace);
    const int cube = place / kCubeRoom;  // 0 the home cube
    const int point = place % kCubeRoom;
    const Neighbour& step = cube > 0 ? kNeighbours.of[cube - 1] : kHome;
    squared[j] = least;
    winnerCubes[0][j] = cubes[0][step.x + 1][j];
    winnerCubes[1][j] = cubes[1][step.y + 1][j];
    winnerCubes[2][j] = cubes[2][step.z + 1][j];
    const AffineStep& jump = kJumpSteps.steps[1 + kStatesPerPoint * point];
    ids[j] = jump.multiplier * (hashes[j] + step.hashStep.lanes[0]) + jump.increment;
  }
  storeEntry<T>(to, 0, s, T::load(squared), T::loadIndex(ids), T::load(winnerCubes[0]),
                T::load(winnerCubes[1]), T::load(winnerCubes[2]));
}

}  // namespace
}  // namespace noise

#endif
