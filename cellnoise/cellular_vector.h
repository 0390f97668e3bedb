// The cellular search over vectors of lanes, one sample per lane, written
// once for every lane type T with double lanes (simd/lanes.h). Each variant
// unit instantiates evaluateBlock<T> with its own lane type and compiler
// flags; everything here has internal linkage, so no out-of-line copy built
// for one instruction set can stand in for another's.
//
// Each lane gives the bits of the plain cellularNoise: the same operations
// in the same order and precision, the same home cube, neighbour order and
// pruning test, the same merge with its tie rule. VECTOR_SEARCH.md tells
// which search a vector takes and why. The parts:
//   cellular_lane_tables.h          the generator's jumps and point counts;
//   cellular_neighbours.h           the neighbours, their stages, the visitor;
//   cellular_lane_samples.h         a vector's samples, home cubes, bounds;
//   cellular_lane_lists.h           the lanes' ranked lists and their merge;
//   cellular_lane_results.h         the results into the block;
//   cellular_cube_cache.h           the points of a block's cubes, made once;
//   cellular_lane_search.h          a list per lane: per-lane or shared cubes;
//   cellular_single_level_search.h  one level, sample by sample;
//   cellular_block_order.h          the order of a block's samples.
#ifndef NOISE_CELLNOISE_CELLULAR_VECTOR_H
#define NOISE_CELLNOISE_CELLULAR_VECTOR_H

#include <cstdint>

#include "cellnoise/cellular_block_order.h"
#include "cellnoise/cellular_cube_cache.h"
#include "cellnoise/cellular_lane_results.h"
#include "cellnoise/cellular_lane_samples.h"
#include "cellnoise/cellular_lane_search.h"
#include "cellnoise/cellular_lane_tables.h"
#include "cellnoise/cellular_single_level_search.h"
#include "cellnoise/cellular_variants.h"

// A function kept out of its callers.
#if defined(_MSC_VER) && !defined(__clang__)
#define NOISE_NEVER_INLINE __declspec(noinline)
#else
#define NOISE_NEVER_INLINE __attribute__((noinline))
#endif

namespace noise {
namespace {

// The per-lane search and its stores, a function of its own: inlined into
// searchVector, whose other searches need other registers, it ran 7 %
// slower with SSE2 on random input at five levels (the same instructions,
// more of its values kept on the stack).
template <class T, int kLevels>
NOISE_NEVER_INLINE void searchCubesApart(LaneSearch<T, kLevels>* search, const Destination& to) {
  search->searchCubes();
  storeLists<T, kLevels>(to, search->samples, search->lists);
}

// The lanes of a vector from lane 0 on that lie in lane 0's home cube, and
// that cube (its coordinates as doubles).
struct HomeRun {
  double x, y, z;
  int lanes;      // up to the first lane outside it, or all of them
  bool searched;  // false: left for a vector taken with the lanes before
};

// One vector: the samples at xs, ys and zs, their results to `to` (at one
// level, of a vector in several home cubes, once sampleBySample finishes). Where
// `before` is the run of the block's previous vector, whole, and lane 0
// lies in its home cube, a vector whose lanes do not all lie there is left
// unsearched: the caller takes the lanes of that run with the ones before
// them, a vector in one home cube (an image's vector across a face).
template <class T, int kLevels>
HomeRun searchVector(const double* xs, const double* ys, const double* zs, const Destination& to,
                     CubeCache* cache, SampleBySample<T>* sampleBySample, const HomeRun* before) {
  using V = typename T::Real;
  LaneSearch<T, kLevels> search;
  search.cache = cache;
  LaneSamples<T>& samples = search.samples;
  samples.prepare(xs, ys, zs);
  search.lists.clear();

  // The lanes of lane 0's home cube, and of the first lane outside it.
  alignas(32) double home[3][T::kLanes];
  T::store(home[0], samples.cubeX[1]);
  T::store(home[1], samples.cubeY[1]);
  T::store(home[2], samples.cubeZ[1]);
  const auto sameCubeAs = [&](int lane) {
    return (samples.cubeX[1] == home[0][lane]) & (samples.cubeY[1] == home[1][lane]) &
           (samples.cubeZ[1] == home[2][lane]);
  };
  const auto searchGroup = [&](V group, int lane) {
    search.searchSharedCubes(group, static_cast<std::int32_t>(home[0][lane]),
                             static_cast<std::int32_t>(home[1][lane]),
                             static_cast<std::int32_t>(home[2][lane]));
  };
  const V first = sameCubeAs(0);
  const int firstBits = T::bits(first);
  constexpr int kAllBits = (1 << T::kLanes) - 1;
  // The lowest lane outside lane 0's home cube: kLanes where there is none.
  const int lanes = lowestSetBit(~static_cast<std::uint64_t>(firstBits));
  HomeRun run = {home[0][0], home[1][0], home[2][0], lanes, true};
  const auto store = [&]() NOISE_ALWAYS_INLINE_LAMBDA {
    storeLists<T, kLevels>(to, samples, search.lists);
  };
  if (firstBits == kAllBits) {
    cache->prepare();
    if constexpr (kLevels > 1) samples.formBounds();
    searchGroup(first, 0);
    store();
    return run;
  }
  if (before != nullptr && before->x == run.x && before->y == run.y && before->z == run.z) {
    run.searched = false;
    return run;
  }
  samples.formBounds();
  if constexpr (kLevels == 1) {
    sampleBySample->add(samples, to);
  } else {
    const V second = sameCubeAs(run.lanes);
    if (T::kLanes > 2 && (firstBits | T::bits(second)) == kAllBits) {
      cache->prepare();
      searchGroup(first, 0);
      searchGroup(second, run.lanes);
      store();
    } else {
      searchCubesApart(&search, to);
    }
  }
  return run;
}

template <class T, int kLevels>
void evaluateLevels(const double* xs, const double* ys, const double* zs, std::int32_t count,
                    CellularBlock* block) {
  constexpr int kLanes = T::kLanes;
  const std::int32_t vectorCount = count - count % kLanes;
  BlockOrder order;
  orderBlock<T, kLevels>(xs, ys, zs, vectorCount, &order);
  CubeCache cache;
  SampleBySample<T> sampleBySample;
  // In order, a vector may start anywhere and take a sample twice (its
  // results stored twice, the same): where a run of samples in one home
  // cube ends inside a vector, the run's last samples are taken with the
  // ones before them, and the next vector starts after the run; the block's
  // last vector ends at its last sample. Sorted, the vectors follow one
  // another and the samples after the last whole one go one at a time. One
  // call of searchVector, which is inlined.
  const std::int32_t end = order.inOrder ? count : vectorCount;
  HomeRun before = {0.0, 0.0, 0.0, 0, true};
  std::int32_t i = 0;  // the samples before it are taken
  int carried = 0;     // lanes left unsearched at i, to take with the samples before them
  for (;;) {
    std::int32_t first = i;
    const HomeRun* chain = nullptr;
    if (carried > 0) {
      first = i + carried - kLanes;
    } else if (i + kLanes <= end) {
      if (order.inOrder && before.lanes == kLanes) chain = &before;
    } else if (order.inOrder && i < count && count >= kLanes) {
      first = count - kLanes;
    } else {
      break;
    }
    const Destination to = {order.slots + first, order.inOrder, block};
    const HomeRun run = searchVector<T, kLevels>(order.x + first, order.y + first, order.z + first,
                                                 to, &cache, &sampleBySample, chain);
    if (carried > 0) {
      i += carried;  // those lanes lay in before's home cube
      carried = 0;
    } else if (!run.searched) {
      carried = run.lanes;
    } else if (first == i) {
      before = run;
      i += kLanes;
    } else {
      i = count;  // the last vector
    }
  }
  sampleBySample.finish();
  for (; i < count; ++i) cellularNoiseIntoBlock(xs, ys, zs, i, kLevels, block);
}

template <class T>
void evaluateBlock(const double* xs, const double* ys, const double* zs, std::int32_t count,
                   std::int32_t levels, CellularBlock* block) {
  static_assert(T::kLanes <= kMostLanes && kCubeRoom % T::kLanes == 0,
                "a variant's lanes fill the repeated constants and a cube's room");
  switch (levels) {
    case 1: evaluateLevels<T, 1>(xs, ys, zs, count, block); break;
    case 2: evaluateLevels<T, 2>(xs, ys, zs, count, block); break;
    case 3: evaluateLevels<T, 3>(xs, ys, zs, count, block); break;
    case 4: evaluateLevels<T, 4>(xs, ys, zs, count, block); break;
    default: evaluateLevels<T, 5>(xs, ys, zs, count, block); break;
  }
}

}  // namespace
}  // namespace noise

#endif
