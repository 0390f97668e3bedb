// The one-level search of a vector whose lanes lie in different home cubes:
// each sample in turn, the points of each cube it visits across the lanes.
// Each lane keeps its own nearest candidate and the candidate's place in
// the search order, and the nearest of the lanes, of equal ones the first in
// that order, is the plain search's result. Any superset of the cubes the
// plain search visits gives that result, as long as each cube is skipped
// only by a bound against candidates of cubes before it: the lanes' minimum
// is taken after the home cube and after the faces, and every cube of a
// stage is tested against it, the tests of all samples of the vector at
// once. A block's vectors are searched three at a time, each a step behind
// the next (SampleBySample), so that no loop branches on a test just made.
#ifndef NOISE_CELLNOISE_CELLULAR_SINGLE_LEVEL_SEARCH_H
#define NOISE_CELLNOISE_CELLULAR_SINGLE_LEVEL_SEARCH_H

#include <cstddef>
#include <cstdint>
#include <utility>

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

// Each searched cube by its place in the search, the home cube first: the
// step of its hash from the home cube's, and on each axis the row of its
// coordinate among a search's cube coordinates ([axis][step + 1], so row
// 3 * axis + step + 1). A table, so that a cube is found from its place
// in few operations and without a branch on where it lies.
struct SearchedCube {
  std::uint32_t hashStep;
  std::int32_t rows[3];
};
struct SearchedCubes {
  SearchedCube of[kSearchedCubes];
};
constexpr SearchedCube searchedCube(const Neighbour& step) {
  return {step.hashStep.lanes[0], {step.x + 1, 3 + step.y + 1, 6 + step.z + 1}};
}
constexpr SearchedCubes searchedCubes() {
  SearchedCubes table{};
  table.of[0] = searchedCube(kHome);
  for (int n = 0; n < kNeighbourCount; ++n) table.of[n + 1] = searchedCube(kNeighbours.of[n]);
  return table;
}
constexpr SearchedCubes kSearchedCubeTable = searchedCubes();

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

// The tests of one stage for a group of kWordSamples samples of a vector
// (all of them where it has fewer lanes), side by side in one 64-bit word:
// bit kWordSamples * m + j for neighbour m of the stage and sample j of the
// group. Taken from the lowest bit, each sample's cubes come in search
// order, and a cube's search need not wait for the one before it, which is
// another sample's.
constexpr int kWordSamples = 4;
static_assert(kWordSamples * kMostStageNeighbours <= 64, "a stage's tests fit a word");

// Entry j has lane j set, the others clear.
struct LaneMasks {
  alignas(8 * kMostLanes) std::uint64_t lane[kMostLanes][kMostLanes];
};
constexpr LaneMasks laneMasks() {
  LaneMasks table{};
  for (int j = 0; j < kMostLanes; ++j) table.lane[j][j] = ~std::uint64_t{0};
  return table;
}
constexpr LaneMasks kLaneMasks = laneMasks();

// The vector whose lane j is values[j], put together in registers: a vector
// load of values stored one by one would wait for the stores to complete,
// where the processor cannot forward them.
template <class T>
NOISE_ALWAYS_INLINE typename T::Real fromEachLane(const double* values) {
  using V = typename T::Real;
  V lanes = values[0];
  for (int j = 1; j < T::kLanes; ++j) {
    lanes = select(T::asReal(T::loadWide(kLaneMasks.lane[j])), V(values[j]), lanes);
  }
  return lanes;
}

template <class T>
double smallest(typename T::Real lanes) {
  alignas(32) double values[T::kLanes];
  T::store(values, lanes);
  double least = values[0];
  for (int j = 1; j < T::kLanes; ++j) least = values[j] < least ? values[j] : least;
  return least;
}

// One vector's search, sample by sample, in three steps: the home cubes,
// the faces, then the edges and the corners with the results. Each step's
// tests are taken into words at the end of the step before, so that the
// branches of a step's loops depend on nothing made in that step. The
// points of a cube for one sample lie across the lanes: each lane keeps the
// nearest of its candidates and that candidate's place.
template <class T>
struct EachSampleSearch {
  using V = typename T::Real;
  using I = typename T::Index;
  // The samples whose tests share one word, and the words of a stage.
  static constexpr int kWordLanes = T::kLanes < kWordSamples ? T::kLanes : kWordSamples;
  static constexpr int kWords = T::kLanes / kWordLanes;

  // Of the samples, what the later steps read: the scaled samples and the
  // bounds of the edges and the corners (copied field by field: a copy of
  // the whole took as long as the search of a cube).
  LaneSamples<T> s;
  Destination to;
  alignas(32) double samples[T::kLanes][3];
  alignas(32) double cubes[3][3][T::kLanes];
  alignas(32) std::uint32_t hashes[T::kLanes];
  V squaredBest[T::kLanes];
  V orderBest[T::kLanes];
  std::uint64_t wanted[3][kWords];  // by stage, the cubes each sample needs

  // The point count of searched cube `place` of sample j.
  NOISE_ALWAYS_INLINE std::int32_t countOf(int place, int j) const {
    return kBiasedPointCount.counts[(hashes[j] + kSearchedCubeTable.of[place].hashStep) >> 24];
  }

  // Points p to p + kLanes - 1 of searched cube `place` of sample j, across
  // the lanes. A lane's candidates come in search order, so of equal ones
  // the first stays.
  NOISE_ALWAYS_INLINE void addPoints(int place, int j, int p, std::int32_t count) {
    const SearchedCube& cube = kSearchedCubeTable.of[place];
    const I hash = hashes[j] + cube.hashStep;
    const double* coordinates = cubes[0][0] + j;
    const double* sample = samples[j];
    const V dx =
        pointPosition<T>(pointStates<T>(hash, 1, p), V(coordinates[T::kLanes * cube.rows[0]])) -
        V(sample[0]);
    const V dy =
        pointPosition<T>(pointStates<T>(hash, 2, p), V(coordinates[T::kLanes * cube.rows[1]])) -
        V(sample[1]);
    const V dz =
        pointPosition<T>(pointStates<T>(hash, 3, p), V(coordinates[T::kLanes * cube.rows[2]])) -
        V(sample[2]);
    const V squared = dx * dx + dy * dy + dz * dz + T::load(kAbsent.penalty[count] + p);
    const V places = T::load(kSearchOrder.places[place] + p);
    const V closer = squaredBest[j] > squared;
    squaredBest[j] = select(closer, squared, squaredBest[j]);
    orderBest[j] = select(closer, places, orderBest[j]);
  }

  NOISE_ALWAYS_INLINE void searchHomes(const LaneSamples<T>& samplesIn, const Destination& toIn) {
    s.sx = samplesIn.sx;
    s.sy = samplesIn.sy;
    s.sz = samplesIn.sz;
    for (int n = kFacesEnd; n < kNeighbourCount; ++n) s.bounds[n] = samplesIn.bounds[n];
    to = toIn;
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
      T::store(cubes[0][c], samplesIn.cubeX[c]);
      T::store(cubes[1][c], samplesIn.cubeY[c]);
      T::store(cubes[2][c], samplesIn.cubeZ[c]);
    }
    T::storeIndex(hashes, samplesIn.homeHash);
    for (int j = 0; j < T::kLanes; ++j) {
      squaredBest[j] = kFarSquaredDistance;
      orderBest[j] = 0.0;
    }
  }

  // The words of stage `first` and of the stages up to the next threshold,
  // against each sample's nearest so far. The edges and the corners are
  // both tested against the minimum after the faces: a fresh minimum before
  // the corners saves fewer visits than it costs. They are two stages
  // because a word holds the tests of the twelve edges, not of all twenty
  // edges and corners.
  NOISE_ALWAYS_INLINE void takeTests(int first, const V* bounds) {
    alignas(32) double thresholds[T::kLanes];
    for (int j = 0; j < T::kLanes; ++j) thresholds[j] = smallest<T>(squaredBest[j]);
    const V threshold = fromEachLane<T>(thresholds);
    if (first == 0) {
      testStage<0>(threshold, bounds, std::make_index_sequence<kFacesEnd>());
    } else {
      testStage<1>(threshold, bounds, std::make_index_sequence<kEdgesEnd - kFacesEnd>());
      testStage<2>(threshold, bounds, std::make_index_sequence<kNeighbourCount - kEdgesEnd>());
    }
  }

  // The word of stage k, written out neighbour by neighbour.
  template <int k, std::size_t... kM>
  NOISE_ALWAYS_INLINE void testStage(V threshold, const V* bounds, std::index_sequence<kM...>) {
    for (int w = 0; w < kWords; ++w) {
      const auto group = [&](int m) NOISE_ALWAYS_INLINE_LAMBDA {
        const int lanes = T::bits(threshold > bounds[kStages[k].first + m]);
        return std::uint64_t((lanes >> (w * kWordLanes)) & ((1 << kWordLanes) - 1))
               << (kWordLanes * m);
      };
      wanted[k][w] = (group(kM) | ...);
    }
  }

  // The first nearest of each sample: the least squared distance, of equal
  // ones the least place.
  NOISE_ALWAYS_INLINE void store() const {
    alignas(32) double squared[T::kLanes];
    alignas(32) double winnerCubes[3][T::kLanes];
    // The biased ids read as signed, which doubles hold exactly and the
    // truncation gives back: so they too are put together in registers.
    alignas(32) double ids[T::kLanes];
    for (int j = 0; j < T::kLanes; ++j) {
      const double least = smallest<T>(squaredBest[j]);
      const V tied = squaredBest[j] == least;
      const double firstPlace = smallest<T>(select(tied, orderBest[j], V(kPastLastPlace)));
      const unsigned place = static_cast<unsigned>(firstPlace);
      const unsigned point = place % kCubeRoom;
      const SearchedCube& cube = kSearchedCubeTable.of[place / kCubeRoom];
      const double* coordinates = cubes[0][0] + j;
      squared[j] = least;
      for (int a = 0; a < 3; ++a) {
        winnerCubes[a][j] = coordinates[T::kLanes * cube.rows[a]];
      }
      const AffineStep& jump = kJumpSteps.steps[1 + kStatesPerPoint * point];
      const std::uint32_t id = jump.multiplier * (hashes[j] + cube.hashStep) + jump.increment;
      ids[j] = static_cast<std::int32_t>(id);
    }
    storeEntry<T>(to, 0, s, fromEachLane<T>(squared), T::truncate(fromEachLane<T>(ids)),
                  fromEachLane<T>(winnerCubes[0]), fromEachLane<T>(winnerCubes[1]),
                  fromEachLane<T>(winnerCubes[2]));
  }
};

// The vectors of a block searched sample by sample, three at a time, each
// a step behind the one after it: while one vector's home cubes are
// searched, the vector before it searches its faces and the one before
// that the rest. A step's loops then branch on words made a step before,
// long ready, and a mispredicted exit no longer waits for the arithmetic
// of the step that feeds it. The three steps' cubes are searched before any
// of their tests are taken.
template <class T>
class SampleBySample {
 public:
  NOISE_ALWAYS_INLINE void add(const LaneSamples<T>& samples, const Destination& to) {
    EachSampleSearch<T>* fresh = inFlight_[2];  // free: its search ended
    inFlight_[2] = inFlight_[1];
    inFlight_[1] = inFlight_[0];
    inFlight_[0] = fresh;
    fresh->searchHomes(samples, to);
    for (int j = 0; j < T::kLanes; ++j) searchCube(fresh, 0, j);
    if (count_ >= 1) searchStage(inFlight_[1], 0);
    if (count_ >= 2) {
      searchStage(inFlight_[2], 1);
      searchStage(inFlight_[2], 2);
    }
    fresh->takeTests(0, samples.bounds);
    if (count_ >= 1) inFlight_[1]->takeTests(1, inFlight_[1]->s.bounds);
    if (count_ >= 2) inFlight_[2]->store();
    ++count_;
  }

  // The searches still in flight, to their end.
  void finish() {
    if (count_ >= 2) {
      searchStage(inFlight_[1], 1);
      searchStage(inFlight_[1], 2);
    }
    if (count_ >= 1) searchStage(inFlight_[0], 0);
    if (count_ >= 2) inFlight_[1]->store();
    if (count_ >= 1) {
      inFlight_[0]->takeTests(1, inFlight_[0]->s.bounds);
      searchStage(inFlight_[0], 1);
      searchStage(inFlight_[0], 2);
      inFlight_[0]->store();
    }
    count_ = 0;
  }

 private:
  // Searched cube `place` of sample j of a search: its first vector of
  // points now (made also for an empty cube, whose lanes are all absent:
  // most cubes need that one vector only), then the others.
  NOISE_ALWAYS_INLINE void searchCube(EachSampleSearch<T>* search, int place, int j) {
    const std::int32_t count = search->countOf(place, j);
    search->addPoints(place, j, 0, count);
    // (No count exceeds kMostCubePoints; the bound says so to the compiler.)
    for (int p = T::kLanes; p < count && p < kMostCubePoints; p += T::kLanes) {
      search->addPoints(place, j, p, count);
    }
  }

  // The cubes of stage k that each sample of a search needs, each sample's
  // in search order.
  NOISE_ALWAYS_INLINE void searchStage(EachSampleSearch<T>* search, int k) {
    constexpr int kWordLanes = EachSampleSearch<T>::kWordLanes;
    const Stage& stage = kStages[k];
    for (int w = 0; w < EachSampleSearch<T>::kWords; ++w) {
      for (std::uint64_t word = search->wanted[k][w]; word != 0; word &= word - 1) {
        const int bit = lowestSetBit(word);
        const int n = stage.first + bit / kWordLanes;
        searchCube(search, n + 1, w * kWordLanes + bit % kWordLanes);
      }
    }
  }

  EachSampleSearch<T> searches_[3];
  EachSampleSearch<T>* inFlight_[3] = {&searches_[0], &searches_[1], &searches_[2]};
  int count_ = 0;
};

}  // namespace
}  // namespace noise

#endif
