// The feature points of the cubes of one block, made once and shared by the
// vectors whose lanes lie in one home cube (cellular_lane_search.h): those
// lanes need the same cubes, so each point is made once per block and then
// spread over the lanes, which spend their work on distances.
#ifndef NOISE_CELLNOISE_CELLULAR_CUBE_CACHE_H
#define NOISE_CELLNOISE_CELLULAR_CUBE_CACHE_H

#include <cstdint>

#include "cellnoise/cellular_kernel.h"
#include "cellnoise/cellular_lane_tables.h"
#include "cellnoise/cellular_neighbours.h"
#include "simd/target.h"

namespace noise {
namespace {

// The points of one cube. A point is kept by its position in scaled space,
// (t + 0.5) * 2^-32 + double(c) on each axis, which is the same for every
// sample: the scalar offset ((t + 0.5) * 2^-32 + c) - s rounds that same
// sum before it subtracts. Ids are kept biased, as the tags hold them.
struct alignas(4 * kMostLanes) CachedCube {
  double x[kCubeRoom];
  double y[kCubeRoom];
  double z[kCubeRoom];
  std::uint32_t biasedIds[kCubeRoom];
  std::int32_t cx, cy, cz;
  std::int32_t count;
};

// The cubes of one block, each in the slot named by the low bits of its
// coordinates on each axis: samples that move slowly through space find most
// of their cubes already made. Only the block's call owns it.
struct CubeCache {
  static constexpr int kSlotBits = 2;  // per axis
  static constexpr std::uint32_t kAxisSlots = 1u << kSlotBits;
  static constexpr int kSlots = 1 << (3 * kSlotBits);
  CachedCube slots[kSlots];
  bool ready = false;  // cleared once, when a block first shares a cube

  // The cubes around the home cube that a search last asked for, by place
  // in the search order (0 the home cube, n + 1 neighbour n), each kept
  // once asked for: vectors of an image ask for the same cubes, vector
  // after vector, and a place skips the slot's key. The 27 cubes around one
  // home cube lie in distinct slots (three coordinates in a row differ in
  // their low two bits), so none is made over another while the home cube
  // stays; another home cube forgets them all.
  std::int32_t nearX = 0, nearY = 0, nearZ = 0;
  std::uint32_t nearKnown = 0;  // bit p: near[p] is kept
  const CachedCube* near[kSearchedCubes];

  // A slot's key starts out with x bits other than the slot's own, which no
  // cube that maps to it has.
  void prepare() {
    if (ready) return;
    for (int slot = 0; slot < kSlots; ++slot) slots[slot].cx = (slot % kAxisSlots) ^ 1;
    ready = true;
  }
  static int slotOf(std::int32_t cx, std::int32_t cy, std::int32_t cz) {
    const auto low = [](std::int32_t c) { return static_cast<std::uint32_t>(c) % kAxisSlots; };
    return static_cast<int>(low(cx) | (low(cy) << kSlotBits) | (low(cz) << (2 * kSlotBits)));
  }
};

// The points of cube (cx, cy, cz), whole vectors of lanes T at a time:
// lanes past the count are made too and never read.
template <class T>
void makeCube(std::int32_t cx, std::int32_t cy, std::int32_t cz, CachedCube* cube) {
  using V = typename T::Real;
  using I = typename T::Index;
  // The plain kernel's own, out of line: once per cube made.
  const std::uint32_t hash = cubeHash(cx, cy, cz);
  cube->cx = cx;
  cube->cy = cy;
  cube->cz = cz;
  cube->count = kBiasedPointCount.counts[(hash ^ kBias) >> 24];
  const I biasedHash = hash ^ kBias;
  const V cubeX = static_cast<double>(cx);
  const V cubeY = static_cast<double>(cy);
  const V cubeZ = static_cast<double>(cz);
  for (int p = 0; p < cube->count; p += T::kLanes) {
    T::storeIndex(cube->biasedIds + p, pointStates<T>(biasedHash, 0, p));
    T::store(cube->x + p, pointPosition<T>(pointStates<T>(biasedHash, 1, p), cubeX));
    T::store(cube->y + p, pointPosition<T>(pointStates<T>(biasedHash, 2, p), cubeY));
    T::store(cube->z + p, pointPosition<T>(pointStates<T>(biasedHash, 3, p), cubeZ));
  }
}

// Cube (cx, cy, cz) from the cache, made first where its slot holds another.
// Inlined, so that a search keeps its lists in registers while the cubes it
// asks for are already made.
template <class T>
NOISE_ALWAYS_INLINE const CachedCube& findCube(CubeCache* cache, std::int32_t cx, std::int32_t cy,
                                               std::int32_t cz) {
  CachedCube& cube = cache->slots[CubeCache::slotOf(cx, cy, cz)];
  if (cube.cx != cx || cube.cy != cy || cube.cz != cz) makeCube<T>(cx, cy, cz, &cube);
  return cube;
}

// The searches that follow ask for the cubes around (cx, cy, cz).
inline void aroundHome(CubeCache* cache, std::int32_t cx, std::int32_t cy, std::int32_t cz) {
  if (cx == cache->nearX && cy == cache->nearY && cz == cache->nearZ) return;
  cache->nearX = cx;
  cache->nearY = cy;
  cache->nearZ = cz;
  cache->nearKnown = 0;
}

// The cube at `place` of the search around the home cube of aroundHome,
// whose coordinates are (cx, cy, cz).
template <class T>
NOISE_ALWAYS_INLINE const CachedCube& nearCube(CubeCache* cache, int place, std::int32_t cx,
                                               std::int32_t cy, std::int32_t cz) {
  if ((cache->nearKnown >> place & 1u) == 0) {
    cache->near[place] = &findCube<T>(cache, cx, cy, cz);
    cache->nearKnown |= 1u << place;
  }
  return *cache->near[place];
}

}  // namespace
}  // namespace noise

#endif
