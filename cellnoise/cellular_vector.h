// The cellular search over a vector of lanes, one sample per lane, written
// once for every instruction set. Only the variant sources include this
// header, each with its own lane type T (sse2::Double2, avx2::Double4,
// avx512::Double8 or neon::Double2, simd/lanes_*.h) and its own compiler
// flags; everything here has internal linkage, so each
// variant carries its own copy built for its own instruction set and no
// out-of-line copy built for a wider set can be shared with a narrower one.
//
// Each lane follows the scalar cellularNoise exactly: the same operations in
// the same order and precision, the same home cube, the same neighbour order
// and pruning test, the same merge with its tie rule. A cube that the scalar
// search would skip for a sample is not searched for that lane: the vector
// visits a cube when any lane needs it, and the other lanes see no candidate
// from it. Only the ranked lists differ in form: they hold squared distances
// and, in place of ids and offsets, a tag per entry (the point's biased
// generator state and the neighbour step that found it), from which the id
// and the offset are rebuilt by the same operations once the search ends.
// Lanes with the same home cube need the same cubes: their points are made
// once per block into a small cache and each point is spread over the lanes,
// so that the lanes spend their work on distances. A vector whose lanes lie
// in one home cube is searched so; one whose lanes lie in two (an image's
// vector across a cube face) is searched so for each group of lanes in turn,
// the other group's lanes seeing no candidate, where that costs less than
// making the points per lane (more than two lanes, more than one level).
// At one level the other vectors take their samples one at a time, the
// points of each cube across the lanes, and keep per lane the nearest
// candidate and its place in the search order: extra cubes cannot change
// the first nearest in that order, so a sample may visit a few more cubes
// than the plain search (each tested against candidates of cubes before
// it), and the tests of all samples of a vector are made at once.
//
// T provides kLanes lanes of doubles (Real, also used for masks and 64-bit
// tags), as many 32-bit integer lanes (Index) in the layout T chooses, and
// the operations named below; nothing here calls a library function.
#ifndef NOISE_CELLNOISE_CELLULAR_VECTOR_H
#define NOISE_CELLNOISE_CELLULAR_VECTOR_H

#include <cstddef>
#include <cstdint>
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif
#include <utility>

#include "cellnoise/cellular_lanes.h"
#include "cellnoise/cellular_tables.h"
#include "cellnoise/cellular_variants.h"
#include "simd/result_nan.h"
#include "simd/target.h"

// A lambda inlined into its caller.
#if defined(_MSC_VER) && !defined(__clang__)
#define NOISE_ALWAYS_INLINE_LAMBDA
#else
#define NOISE_ALWAYS_INLINE_LAMBDA __attribute__((always_inline))
#endif

namespace noise {
namespace {

// Generator states are carried with their top bit flipped (s + 2^31 modulo
// 2^32). nextState keeps that form: kStateMultiplier is odd, so
// kStateMultiplier * 2^31 is 2^31 modulo 2^32 and the two biases cancel. A
// biased state read as a signed integer is s - 2^31, which converts exactly
// to double, and adding 2^31 + 0.5 exactly gives double(s) + 0.5: one
// conversion and one addition with the same result as the scalar steps.
constexpr std::uint32_t kBias = 0x80000000u;
constexpr double kBiasedFractionOffset = 2147483648.5;  // 2^31 + 0.5

// The point count indexed by the top byte of a biased hash.
struct PointCounts {
  std::int32_t counts[256];
};
constexpr PointCounts biasedPointCounts() {
  PointCounts table{};
  for (int i = 0; i < 256; ++i) table.counts[i] = kCubePointCount[i ^ 0x80];
  return table;
}
constexpr PointCounts kBiasedPointCount = biasedPointCounts();

// nextState applied k times is again an affine map, s -> a_k * s + b_k
// modulo 2^32. With it every generator state of a cube follows from the hash
// in one step, so the states of a point need not wait for one another.
struct AffineStep {
  std::uint32_t multiplier;
  std::uint32_t increment;
};
// nextState applied `steps` times.
constexpr AffineStep jumpStep(int steps) {
  AffineStep step{1u, 0u};
  for (int k = 0; k < steps; ++k) {
    step = {kStateMultiplier * step.multiplier,
            kStateMultiplier * step.increment + kStateIncrement};
  }
  return step;
}
struct AffineSteps {
  AffineStep steps[21];
};
constexpr AffineSteps jumpSteps() {
  AffineSteps table{};
  for (int k = 0; k < 21; ++k) table.steps[k] = jumpStep(k);
  return table;
}
// Entry k is nextState applied k times; a cube of up to 5 points needs 1 to 20.
constexpr AffineSteps kJumpSteps = jumpSteps();

// The most lanes a variant may run.
constexpr int kMostLanes = 8;

// A 32-bit constant repeated in eight lanes, so that a vector of it is one
// aligned load, whichever lanes a variant uses.
struct alignas(32) Repeated32 {
  std::uint32_t lanes[kMostLanes];
};
constexpr Repeated32 repeated(std::uint32_t value) {
  Repeated32 repeat{};
  for (std::uint32_t& lane : repeat.lanes) lane = value;
  return repeat;
}

struct RepeatedJump {
  Repeated32 multiplier;
  Repeated32 increment;
};
struct RepeatedJumps {
  RepeatedJump jumps[21];
};
constexpr RepeatedJumps repeatedJumps() {
  RepeatedJumps table{};
  for (int k = 0; k < 21; ++k) {
    table.jumps[k] = {repeated(kJumpSteps.steps[k].multiplier),
                      repeated(kJumpSteps.steps[k].increment)};
  }
  return table;
}
constexpr RepeatedJumps kRepeatedJumps = repeatedJumps();

// Room for the points of one cube: five, rounded up to whole vectors of two,
// four or eight lanes.
constexpr int kCubeRoom = 8;

// Point p's id is the hash stepped 1 + 4p times and its x, y and z the three
// states after it: entry [state][p] is the jump 1 + 4p + state, state 0 for
// the id and 1 to 3 for the coordinates, so that the points of one cube are
// made side by side, one per lane.
struct PointJumps {
  alignas(32) std::uint32_t multiplier[4][kCubeRoom];
  alignas(32) std::uint32_t increment[4][kCubeRoom];
};
constexpr PointJumps pointJumps() {
  PointJumps table{};
  for (int state = 0; state < 4; ++state) {
    for (int point = 0; point < kCubeRoom; ++point) {
      const AffineStep step = jumpStep(1 + 4 * point + state);
      table.multiplier[state][point] = step.multiplier;
      table.increment[state][point] = step.increment;
    }
  }
  return table;
}
constexpr PointJumps kPointJumps = pointJumps();

// Candidate c of cube n of the search (0 the home cube, 1 to 26 the
// neighbours in order) has the place 8 n + c in the search order; entry n of
// kSearchOrder holds the places of the cube's candidates.
struct SearchOrder {
  alignas(32) double places[27][kCubeRoom];
};
constexpr SearchOrder searchOrder() {
  SearchOrder table{};
  for (int n = 0; n < 27; ++n) {
    for (int c = 0; c < kCubeRoom; ++c) table.places[n][c] = 8 * n + c;
  }
  return table;
}
constexpr SearchOrder kSearchOrder = searchOrder();

// Entry [count][c] is 0 for a candidate c that the cube has and a squared
// distance beyond every list's reach for one it lacks. Added to a squared
// distance, 0 changes nothing (a sum of squares is never -0).
struct Absent {
  alignas(32) double penalty[6][kCubeRoom];
};
constexpr Absent absent() {
  Absent table{};
  for (int count = 0; count < 6; ++count) {
    for (int c = 0; c < kCubeRoom; ++c) table.penalty[count][c] = c < count ? 0.0 : 1e300;
  }
  return table;
}
constexpr Absent kAbsent = absent();

// The index of the lowest set bit of a nonzero mask.
inline int lowestSetBit(std::uint64_t bits) {
#if defined(_MSC_VER) && !defined(__clang__)
  unsigned long index;
  _BitScanForward64(&index, bits);
  return static_cast<int>(index);
#else
  return __builtin_ctzll(bits);
#endif
}

// The feature points of one cube, made once per block. A point is kept by
// its position in scaled space, (t + 0.5) * 2^-32 + double(c) on each axis,
// which is the same for every sample: the scalar offset
// ((t + 0.5) * 2^-32 + c) - s rounds that same sum before it subtracts.
// Ids are kept biased, as the tags hold them.
struct alignas(32) CachedCube {
  double x[kCubeRoom];
  double y[kCubeRoom];
  double z[kCubeRoom];
  std::uint32_t biasedIds[kCubeRoom];
  std::int32_t cx, cy, cz;
  std::int32_t count;
};

// The cubes of one block, each in the slot named by the low two bits of its
// coordinates on each axis: samples that move slowly through space find most
// of their cubes already made. Only the block's call owns it.
struct CubeCache {
  static constexpr int kSlots = 64;
  CachedCube slots[kSlots];
  bool ready = false;  // cleared once, when a block first shares a cube

  // A slot's key starts out with x bits other than the slot's own, which no
  // cube that maps to it has.
  void prepare() {
    if (ready) return;
    for (int slot = 0; slot < kSlots; ++slot) slots[slot].cx = (slot & 3) ^ 1;
    ready = true;
  }
  static int slotOf(std::int32_t cx, std::int32_t cy, std::int32_t cz) {
    return static_cast<int>((static_cast<std::uint32_t>(cx) & 3u) |
                            ((static_cast<std::uint32_t>(cy) & 3u) << 2) |
                            ((static_cast<std::uint32_t>(cz) & 3u) << 4));
  }
};

template <class T>
struct CubeMaker {
  using V = typename T::Real;
  using I = typename T::Index;

  // State `state` of the points p to p + kLanes - 1.
  static I jump(I biasedHash, int state, int p) {
    return (biasedHash * T::loadIndex(kPointJumps.multiplier[state] + p)) +
           T::loadIndex(kPointJumps.increment[state] + p);
  }

  // (double(t) + 0.5) * 2^-32 + cube, in that order.
  static V position(I biasedState, V cube) {
    const V fraction = (T::toReal(biasedState) + V(kBiasedFractionOffset)) * V(kFractionScale);
    return fraction + cube;
  }

  // The points of cube (cx, cy, cz), whole vectors at a time: lanes past the
  // count are made too and never read.
  static void make(std::int32_t cx, std::int32_t cy, std::int32_t cz, CachedCube* cube) {
    // The plain kernel's own, out of line: once per cube made.
    const std::uint32_t hash = cubeHash(cx, cy, cz);
    cube->cx = cx;
    cube->cy = cy;
    cube->cz = cz;
    // Not kCubePointCount: its std::array operator[] is an inline function,
    // which no variant unit may compile for its instruction set.
    cube->count = kBiasedPointCount.counts[(hash ^ kBias) >> 24];
    const I biasedHash = I(hash ^ kBias);
    const V cubeX = V(static_cast<double>(cx));
    const V cubeY = V(static_cast<double>(cy));
    const V cubeZ = V(static_cast<double>(cz));
    for (int p = 0; p < cube->count; p += T::kLanes) {
      T::storeIndex(cube->biasedIds + p, jump(biasedHash, 0, p));
      T::store(cube->x + p, position(jump(biasedHash, 1, p), cubeX));
      T::store(cube->y + p, position(jump(biasedHash, 2, p), cubeY));
      T::store(cube->z + p, position(jump(biasedHash, 3, p), cubeZ));
    }
  }

  // Inlined, so that a search keeps its lists in registers while the cubes
  // it asks for are already made.
  NOISE_ALWAYS_INLINE static const CachedCube& find(CubeCache* cache, std::int32_t cx,
                                                    std::int32_t cy, std::int32_t cz) {
    CachedCube& cube = cache->slots[CubeCache::slotOf(cx, cy, cz)];
    if (cube.cx != cx || cube.cy != cy || cube.cz != cz) make(cx, cy, cz, &cube);
    return cube;
  }
};

// cubeHash is linear modulo 2^32, and cube coordinates wrap modulo 2^32 as
// well, so a neighbour's hash is the home cube's plus a constant.
constexpr std::uint32_t hashStep(int ox, int oy, int oz) {
  return static_cast<std::uint32_t>(ox) * kHashMultiplierX +
         static_cast<std::uint32_t>(oy) * kHashMultiplierY +
         static_cast<std::uint32_t>(oz) * kHashMultiplierZ;
}

// A tag holds the biased state of a point's id in its low 32 bits and, in
// bits 32 to 37, the neighbour step that found it: two bits per axis, 0 for
// -1, 1 for 0 and 2 for +1.
constexpr std::uint64_t stepBits(int ox, int oy, int oz) {
  return (std::uint64_t(ox + 1) << 32) | (std::uint64_t(oy + 1) << 34) |
         (std::uint64_t(oz + 1) << 36);
}
constexpr std::uint64_t axisField(int axis) { return std::uint64_t(3) << (32 + 2 * axis); }
constexpr std::uint64_t axisValue(int axis, int step) {
  return std::uint64_t(step + 1) << (32 + 2 * axis);
}

// The 26 neighbours of the home cube in the scalar search's order
// (kNeighbourSteps), with what the vector search needs of each.
struct Neighbour {
  Repeated32 hashStep;
  int x, y, z;
  std::uint64_t tagBits;
};
constexpr Neighbour neighbour(int x, int y, int z) {
  return {repeated(hashStep(x, y, z)), x, y, z, stepBits(x, y, z)};
}
struct Neighbours {
  Neighbour of[26];
};
constexpr Neighbours neighbours() {
  Neighbours table{};
  for (int n = 0; n < 26; ++n) {
    const CubeStep& step = kNeighbourSteps[n];
    table.of[n] = neighbour(step.x, step.y, step.z);
  }
  return table;
}
constexpr Neighbours kNeighbours = neighbours();

template <class T>
struct V3 {
  typename T::Real v[3];
};

template <class T, int kLevels>
struct LaneSearch {
  using V = typename T::Real;
  using I = typename T::Index;

  V sx, sy, sz;                    // the scaled samples
  V cubeX[3], cubeY[3], cubeZ[3];  // double(c - 1), double(c), double(c + 1), wrapped
  I homeHash;                      // biased
  V lowerX, lowerY, lowerZ;        // L = f * f
  V upperX, upperY, upperZ;        // H = (1 - f) * (1 - f)
  V distances[kLevels];            // squared, non-decreasing
  V tags[kLevels];
  CubeCache* cache;  // the block's cubes
  bool inOrder;      // slots run on by one from slots[0]

  static I next(I state) { return (state * I(kStateMultiplier)) + I(kStateIncrement); }

  // nextState applied `steps` times.
  static I jump(I state, int steps) {
    return (state * T::loadRepeated(kRepeatedJumps.jumps[steps].multiplier.lanes)) +
           T::loadRepeated(kRepeatedJumps.jumps[steps].increment.lanes);
  }

  // ((double(s) + 0.5) * 2^-32 + cube) - sample, in that order.
  static V offset(I biasedState, V cube, V sample) {
    return CubeMaker<T>::position(biasedState, cube) - sample;
  }

  // Lanes whose inactive mask is set see a NaN squared distance, which no
  // comparison accepts.
  void merge(V squared, V tag) {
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
    ((greater[kK] = (distances[kK] > squared)), ...);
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

  // The points of one cube, for the lanes set in `active` (all bits of a lane).
  // Inlined into its callers, so that the lists stay in registers.
  NOISE_ALWAYS_INLINE void addCube(I biasedHash, V cubeXd, V cubeYd, V cubeZd, V active,
                                   std::uint64_t steps) {
    // Lanes left out count no points.
    const V counts = T::toReal(lookupTop8<T>(kBiasedPointCount.counts, biasedHash)) & active;
    // Point p's id is the hash stepped 1 + 4p times; its coordinates take
    // the three states after it.
    V pointIndex = V(0.0);
    for (int point = 0; point < 5; ++point, pointIndex = (pointIndex + V(1.0))) {
      const V idle = (pointIndex >= counts);
      if (T::all(idle)) break;
      const I id = jump(biasedHash, 1 + 4 * point);
      const I stateX = jump(biasedHash, 2 + 4 * point);
      const I stateY = jump(biasedHash, 3 + 4 * point);
      const I stateZ = jump(biasedHash, 4 + 4 * point);
      const V dx = offset(stateX, cubeXd, sx);
      const V dy = offset(stateY, cubeYd, sy);
      const V dz = offset(stateZ, cubeZd, sz);
      const V squared = ((dx * dx) + (dy * dy)) + (dz * dz);
      merge((squared | idle), tag<T>(id, steps));
    }
  }

  // The points of cube (cx, cy, cz) from the block's cache, each spread over
  // the lanes: only the distances remain. Lanes left out of `active` see a
  // NaN squared distance.
  NOISE_ALWAYS_INLINE void addSharedCube(std::int32_t cx, std::int32_t cy, std::int32_t cz,
                                         V active, std::uint64_t steps) {
    const CachedCube& cube = CubeMaker<T>::find(cache, cx, cy, cz);
    const V idle = active == V(0.0);
    for (int point = 0; point < cube.count; ++point) {
      const V dx = V(cube.x[point]) - sx;
      const V dy = V(cube.y[point]) - sy;
      const V dz = V(cube.z[point]) - sz;
      const V squared = ((dx * dx) + (dy * dy)) + (dz * dz);
      merge((squared | idle), tag<T>(I(cube.biasedIds[point]), steps));
    }
  }

  static V rebuildCube(V tag, int axis, const V cube[3]) {
    const V minus = fieldEquals<T>(tag, axisField(axis), axisValue(axis, -1));
    const V plus = fieldEquals<T>(tag, axisField(axis), axisValue(axis, 1));
    return select(plus, cube[2], select(minus, cube[0], cube[1]));
  }

  // The face bound of one axis of a neighbour: L below, H above.
  template <int kStep>
  static V face(V lower, V upper) {
    return kStep < 0 ? lower : upper;
  }

  // The bound of a neighbour, summed as the scalar search sums it: the face
  // bounds of the axes it steps along, in x, y, z order (two terms plainly,
  // three as (x + y) + z).
  template <int kX, int kY, int kZ>
  NOISE_ALWAYS_INLINE V bound() const {
    static_assert(kX != 0 || kY != 0 || kZ != 0, "the home cube has no bound");
    if constexpr (kX == 0 && kY == 0) {
      return face<kZ>(lowerZ, upperZ);
    } else if constexpr (kX == 0) {
      const V y = face<kY>(lowerY, upperY);
      return kZ == 0 ? y : (y + face<kZ>(lowerZ, upperZ));
    } else {
      V sum = face<kX>(lowerX, upperX);
      if constexpr (kY != 0) sum = sum + face<kY>(lowerY, upperY);
      if constexpr (kZ != 0) sum = sum + face<kZ>(lowerZ, upperZ);
      return sum;
    }
  }

  // Every neighbour's bound, in kNeighbourSteps' order.
  template <std::size_t... kN>
  NOISE_ALWAYS_INLINE void formBounds(V* bounds, std::index_sequence<kN...>) const {
    ((bounds[kN] = bound<kNeighbourSteps[kN].x, kNeighbourSteps[kN].y, kNeighbourSteps[kN].z>()),
     ...);
  }

  // The home cube, then each neighbour that some lane needs, each cube's
  // points made for the lanes.
  NOISE_ALWAYS_INLINE void searchCubes(const V bounds[26]) {
    addCube(homeHash, cubeX[1], cubeY[1], cubeZ[1], allLanes<T>(), stepBits(0, 0, 0));
    const auto visit = [&](int n) NOISE_ALWAYS_INLINE_LAMBDA {
      // The last entry is read anew: it only shrinks as cubes add points.
      const V active = distances[kLevels - 1] > bounds[n];
      if (T::none(active)) return;
      const Neighbour& step = kNeighbours.of[n];
      addCube((homeHash + T::loadRepeated(step.hashStep.lanes)), cubeX[step.x + 1],
              cubeY[step.y + 1], cubeZ[step.z + 1], active, step.tagBits);
    };
    // At one level the lists shrink fast, and the tests as they come skip
    // more than a word of the cubes still needed saves.
    if (kLevels == 1) {
      for (int n = 0; n < 26; ++n) visit(n);
      return;
    }
    for (int n = 0; n < 6; ++n) visit(n);
    for (std::uint32_t left = neededAfterFaces(bounds, allLanes<T>()); left != 0;
         left &= left - 1) {
      visit(lowestSetBit(left));
    }
  }

  // The edges and corners that some lane of `group` needs by the lists as
  // they stand after the faces: the lists only shrink, so the cubes that a
  // test against them later accepts are among these, and only these are
  // tested again.
  NOISE_ALWAYS_INLINE std::uint32_t neededAfterFaces(const V bounds[26], V group) const {
    std::uint32_t needed = 0;
    for (int n = 6; n < 26; ++n) {
      const bool some = !T::none((group & (distances[kLevels - 1] > bounds[n])));
      needed |= static_cast<std::uint32_t>(some) << n;
    }
    return needed;
  }

  // The same search for the lanes of `group`, whose home cube is (cx, cy,
  // cz), with the points of the block's cache. Each lane of the group visits
  // the cubes in the same order and by the same test as on its own; the
  // other lanes see no candidate.
  NOISE_ALWAYS_INLINE void searchSharedCubes(const V bounds[26], V group, std::int32_t cx,
                                             std::int32_t cy, std::int32_t cz) {
    addSharedCube(cx, cy, cz, group, stepBits(0, 0, 0));
    const auto visit = [&](int n) NOISE_ALWAYS_INLINE_LAMBDA {
      const V active = group & (distances[kLevels - 1] > bounds[n]);
      if (T::none(active)) return;
      const Neighbour& step = kNeighbours.of[n];
      // 32-bit wrap-around, as the plain search steps.
      addSharedCube(
          static_cast<std::int32_t>(static_cast<std::uint32_t>(cx) + std::uint32_t(step.x)),
          static_cast<std::int32_t>(static_cast<std::uint32_t>(cy) + std::uint32_t(step.y)),
          static_cast<std::int32_t>(static_cast<std::uint32_t>(cz) + std::uint32_t(step.z)), active,
          step.tagBits);
    };
    // At one level the lists shrink fast, and the tests as they come skip
    // more than a word of the cubes still needed saves.
    if (kLevels == 1) {
      for (int n = 0; n < 26; ++n) visit(n);
      return;
    }
    for (int n = 0; n < 6; ++n) visit(n);
    for (std::uint32_t left = neededAfterFaces(bounds, group); left != 0; left &= left - 1) {
      visit(lowestSetBit(left));
    }
  }

  // At one level, a vector whose lanes lie in different home cubes: each
  // sample in turn, the points of each cube it visits across the lanes, each
  // lane keeping its own nearest candidate and the candidate's place in the
  // search order (8 * cube order + point). Any superset of the cubes the
  // plain search visits gives its result, the first nearest in that order,
  // as long as each cube is skipped only by a bound against candidates of
  // cubes before it: the lanes' minimum is taken after the home cube, after
  // the faces and after the edges, and every cube of a stage is tested
  // against it, the stages' masks for all samples at once.
  struct Nearest {
    V squared[T::kLanes];  // per sample, per lane
    V order[T::kLanes];
  };

  NOISE_ALWAYS_INLINE static void addCubeAcrossLanes(std::uint32_t biasedHash, const double* cubeXd,
                                                     const double* cubeYd, const double* cubeZd,
                                                     const double* sample, int order,
                                                     V* squaredBest, V* orderBest) {
    const std::int32_t count = kBiasedPointCount.counts[biasedHash >> 24];
    const I hash = I(biasedHash);
    const V cubeXv = V(*cubeXd);
    const V cubeYv = V(*cubeYd);
    const V cubeZv = V(*cubeZd);
    const V sampleX = V(sample[0]);
    const V sampleY = V(sample[1]);
    const V sampleZ = V(sample[2]);
    V squaredLeast = *squaredBest;
    V orderLeast = *orderBest;
    const auto add = [&](int p) {
      const V dx = CubeMaker<T>::position(CubeMaker<T>::jump(hash, 1, p), cubeXv) - sampleX;
      const V dy = CubeMaker<T>::position(CubeMaker<T>::jump(hash, 2, p), cubeYv) - sampleY;
      const V dz = CubeMaker<T>::position(CubeMaker<T>::jump(hash, 3, p), cubeZv) - sampleZ;
      const V squared = (((dx * dx) + (dy * dy)) + (dz * dz)) + T::load(kAbsent.penalty[count] + p);
      const V closer = squaredLeast > squared;
      squaredLeast = select(closer, squared, squaredLeast);
      orderLeast = select(closer, T::load(kSearchOrder.places[order] + p), orderLeast);
    };
    // The first vector of points is made also for an empty cube, whose
    // lanes are all absent: most cubes need that one vector only.
    add(0);
    for (int p = T::kLanes; p < count; p += T::kLanes) add(p);
    *squaredBest = squaredLeast;
    *orderBest = orderLeast;
  }

  static double smallest(V lanes) {
    alignas(32) double values[T::kLanes];
    T::store(values, lanes);
    double least = values[0];
    for (int j = 1; j < T::kLanes; ++j) least = values[j] < least ? values[j] : least;
    return least;
  }

  // Bit j of a lane mask moved to bit 16 j: the masks of the samples of a
  // vector side by side in one word, 16 bits each.
  struct SpreadMasks {
    std::uint64_t spread[16];
  };
  static constexpr SpreadMasks spreadMasks() {
    SpreadMasks table{};
    for (int bits = 0; bits < 16; ++bits) {
      for (int j = 0; j < 4; ++j) table.spread[bits] |= std::uint64_t((bits >> j) & 1) << (16 * j);
    }
    return table;
  }

  NOISE_ALWAYS_INLINE void searchEachSample(const V bounds[26], const std::int32_t* slots,
                                            CellularBlock* block) {
    static constexpr SpreadMasks kSpread = spreadMasks();
    // The samples whose masks share one word: four of 16 bits.
    constexpr int kWordLanes = T::kLanes < 4 ? T::kLanes : 4;
    alignas(32) double samples[T::kLanes][3];
    alignas(32) double cubes[3][3][T::kLanes];
    alignas(32) std::uint32_t hashes[T::kLanes];
    {
      alignas(32) double axis[3][T::kLanes];
      T::store(axis[0], sx);
      T::store(axis[1], sy);
      T::store(axis[2], sz);
      for (int j = 0; j < T::kLanes; ++j) {
        for (int a = 0; a < 3; ++a) samples[j][a] = axis[a][j];
      }
    }
    for (int c = 0; c < 3; ++c) {
      T::store(cubes[0][c], cubeX[c]);
      T::store(cubes[1][c], cubeY[c]);
      T::store(cubes[2][c], cubeZ[c]);
    }
    T::storeIndex(hashes, homeHash);

    V squaredBest[T::kLanes];
    V orderBest[T::kLanes];
    for (int j = 0; j < T::kLanes; ++j) {
      squaredBest[j] = V(kFarSquaredDistance);
      orderBest[j] = V(0.0);
      addCubeAcrossLanes(hashes[j], &cubes[0][1][j], &cubes[1][1][j], &cubes[2][1][j], samples[j],
                         0, &squaredBest[j], &orderBest[j]);
    }
    // Faces, edges, corners: the cubes of a stage that each sample needs,
    // all samples in one word, taken sample by sample in neighbour order.
    // The edges and the corners are tested against the nearest after the
    // faces (two words only because 16 bits hold twelve neighbours, not
    // twenty): a fresh minimum before the corners saves fewer visits than
    // it costs.
    struct Stage {
      int first, end;
      bool fresh;  // the lanes' minimum taken anew before the stage
    };
    constexpr Stage kStages[3] = {{0, 6, true}, {6, 18, true}, {18, 26, false}};
    V threshold = V(0.0);
    for (const Stage& stage : kStages) {
      if (stage.fresh) {
        alignas(32) double thresholds[T::kLanes];
        for (int j = 0; j < T::kLanes; ++j) thresholds[j] = smallest(squaredBest[j]);
        threshold = T::load(thresholds);
      }
      int needs[12];  // lane masks; a stage has at most twelve neighbours
      for (int n = stage.first; n < stage.end; ++n) {
        needs[n - stage.first] = T::bits(threshold > bounds[n]);
      }
      for (int first = 0; first < T::kLanes; first += kWordLanes) {
        std::uint64_t wanted = 0;
        for (int n = stage.first; n < stage.end; ++n) {
          const int lanes = T::kLanes > kWordLanes ? (needs[n - stage.first] >> first) & 15
                                                   : needs[n - stage.first];
          wanted |= kSpread.spread[lanes] << (n - stage.first);
        }
        for (; wanted != 0; wanted &= wanted - 1) {
          const int bit = lowestSetBit(wanted);
          const int j = first + (bit >> 4);
          const int n = stage.first + (bit & 15);
          const Neighbour& step = kNeighbours.of[n];
          addCubeAcrossLanes(hashes[j] + step.hashStep.lanes[0], &cubes[0][step.x + 1][j],
                             &cubes[1][step.y + 1][j], &cubes[2][step.z + 1][j], samples[j], n + 1,
                             &squaredBest[j], &orderBest[j]);
        }
      }
    }

    // The first nearest of each sample: the least squared distance, of equal
    // ones the least order.
    alignas(32) double squared[T::kLanes];
    alignas(32) double winnerCubes[3][T::kLanes];
    alignas(32) std::uint32_t ids[T::kLanes] = {};
    for (int j = 0; j < T::kLanes; ++j) {
      const double least = smallest(squaredBest[j]);
      const V tied = squaredBest[j] == V(least);
      const double firstOrder = smallest(select(tied, orderBest[j], V(1024.0)));
      const int order = static_cast<int>(firstOrder);
      const int cube = order >> 3;
      const int point = order & 7;
      const Neighbour& step = kNeighbours.of[cube > 0 ? cube - 1 : 0];
      const int home = cube > 0 ? 1 : 0;
      const std::uint32_t hash = hashes[j] + (cube > 0 ? step.hashStep.lanes[0] : 0u);
      squared[j] = least;
      winnerCubes[0][j] = cubes[0][home * step.x + 1][j];
      winnerCubes[1][j] = cubes[1][home * step.y + 1][j];
      winnerCubes[2][j] = cubes[2][home * step.z + 1][j];
      const AffineStep& jump = kJumpSteps.steps[1 + 4 * point];
      ids[j] = jump.multiplier * hash + jump.increment;
    }
    store(0, slots, block, T::load(squared), T::loadIndex(ids), T::load(winnerCubes[0]),
          T::load(winnerCubes[1]), T::load(winnerCubes[2]));
  }

  // Entry k of the lanes' results: the squared distance, the biased id and
  // the cube of the point, from which its offset is made again.
  void store(int k, const std::int32_t* slots, CellularBlock* block, V squared, I biasedId,
             V pointCubeX, V pointCubeY, V pointCubeZ) {
    const V unfilled = squared == V(kFarSquaredDistance);
    // An entry no point fills keeps the far distance, id 0 and NaN offsets.
    const I id = lowWords<T>(select(unfilled, tag<T>(I(kBias), 0), tag<T>(biasedId, 0)));
    const I stateX = next(id);
    const I stateY = next(stateX);
    const I stateZ = next(stateY);
    const V notANumber = T::setBits(kResultNaNBits);
    const V inverse = V(kInverseDensityAdjustment);
    const V dx = select(unfilled, notANumber, offset(stateX, pointCubeX, sx));
    const V dy = select(unfilled, notANumber, offset(stateY, pointCubeY, sy));
    const V dz = select(unfilled, notANumber, offset(stateZ, pointCubeZ, sz));
    scatter(block->distances[k], slots, (sqrt(squared) * inverse));
    const I unbiased = id ^ I(kBias);
    if (inOrder) {
      T::storeIndex(block->featureIds[k] + slots[0], unbiased);
    } else {
      alignas(32) std::uint32_t ids[T::kLanes];
      T::storeIndex(ids, unbiased);
      for (int j = 0; j < T::kLanes; ++j) block->featureIds[k][slots[j]] = ids[j];
    }
    scatter(block->offsetX[k], slots, (dx * inverse));
    scatter(block->offsetY[k], slots, (dy * inverse));
    scatter(block->offsetZ[k], slots, (dz * inverse));
  }

  // Stores lane j's result at block index slots[j]: one vector store where
  // the samples kept their order.
  void scatter(double* plane, const std::int32_t* slots, V values) const {
    if (inOrder) {
      T::store(plane + slots[0], values);
      return;
    }
    alignas(32) double lanes[T::kLanes];
    T::store(lanes, values);
    for (int j = 0; j < T::kLanes; ++j) plane[slots[j]] = lanes[j];
  }

  // The samples of the lanes, gathered in xs, ys and zs; their results go to
  // the block indices in slots.
  void run(const double* xs, const double* ys, const double* zs, const std::int32_t* slots,
           CellularBlock* block) {
    sx = V(kDensityAdjustment) * T::load(xs);
    sy = V(kDensityAdjustment) * T::load(ys);
    sz = V(kDensityAdjustment) * T::load(zs);
    const I cx = T::floorIndex(sx);
    const I cy = T::floorIndex(sy);
    const I cz = T::floorIndex(sz);
    const I minusOne = I(0xFFFFFFFFu);
    const I plusOne = I(1u);
    cubeX[0] = T::toReal(cx + minusOne);
    cubeX[1] = T::toReal(cx);
    cubeX[2] = T::toReal(cx + plusOne);
    cubeY[0] = T::toReal(cy + minusOne);
    cubeY[1] = T::toReal(cy);
    cubeY[2] = T::toReal(cy + plusOne);
    cubeZ[0] = T::toReal(cz + minusOne);
    cubeZ[1] = T::toReal(cz);
    cubeZ[2] = T::toReal(cz + plusOne);
    homeHash =
        (((cx * I(kHashMultiplierX)) + (cy * I(kHashMultiplierY))) + (cz * I(kHashMultiplierZ))) +
        I(kBias);

    const V one = V(1.0);
    const V fx = sx - cubeX[1];
    const V fy = sy - cubeY[1];
    const V fz = sz - cubeZ[1];
    const V rx = one - fx;
    const V ry = one - fy;
    const V rz = one - fz;
    lowerX = fx * fx;
    lowerY = fy * fy;
    lowerZ = fz * fz;
    upperX = rx * rx;
    upperY = ry * ry;
    upperZ = rz * rz;

    // An entry no point fills keeps the far distance and a tag whose id
    // comes out as 0.
    const V emptyTag = tag<T>(I(kBias), 0);
    for (int k = 0; k < kLevels; ++k) {
      distances[k] = V(kFarSquaredDistance);
      tags[k] = emptyTag;
    }

    V bounds[26];
    formBounds(bounds, std::make_index_sequence<26>());

    // The lanes of lane 0's home cube, and of the first lane outside it.
    alignas(32) double home[3][T::kLanes];
    T::store(home[0], cubeX[1]);
    T::store(home[1], cubeY[1]);
    T::store(home[2], cubeZ[1]);
    const auto sameCubeAs = [&](int lane) {
      return ((cubeX[1] == V(home[0][lane])) & (cubeY[1] == V(home[1][lane]))) &
             (cubeZ[1] == V(home[2][lane]));
    };
    const auto searchGroup = [&](V group, int lane) {
      searchSharedCubes(bounds, group, static_cast<std::int32_t>(home[0][lane]),
                        static_cast<std::int32_t>(home[1][lane]),
                        static_cast<std::int32_t>(home[2][lane]));
    };
    const V first = sameCubeAs(0);
    const int firstBits = T::bits(first);
    const int allBits = (1 << T::kLanes) - 1;
    if (firstBits == allBits) {
      cache->prepare();
      searchGroup(first, 0);
    } else {
      int other = 0;
      while ((firstBits >> other & 1) != 0) ++other;
      const V second = sameCubeAs(other);
      if (kLevels > 1 && T::kLanes > 2 && (firstBits | T::bits(second)) == allBits) {
        cache->prepare();
        searchGroup(first, 0);
        searchGroup(second, other);
      } else if (kLevels == 1) {
        searchEachSample(bounds, slots, block);
        return;
      } else {
        searchCubes(bounds);
      }
    }

    for (int k = 0; k < kLevels; ++k) {
      store(k, slots, block, distances[k], lowWords<T>(tags[k]), rebuildCube(tags[k], 0, cubeX),
            rebuildCube(tags[k], 1, cubeY), rebuildCube(tags[k], 2, cubeZ));
    }
  }
};

// Which half of its home cube a sample lies in on each axis, three bits.
// Samples of one octant need mostly the same neighbours, so a vector of them
// visits few cubes that only some of its lanes need. Also whether the lanes
// share one home cube.
template <class T>
int octants(const double* xs, const double* ys, const double* zs, std::int32_t i, bool* oneCube) {
  using V = typename T::Real;
  const V3<T> s = {kDensityAdjustment * T::load(xs + i),
                   kDensityAdjustment * (ys != nullptr ? T::load(ys + i) : V(0.0)),
                   kDensityAdjustment * (zs != nullptr ? T::load(zs + i) : V(0.0))};
  int codes = 0;
  *oneCube = true;
  for (int axis = 0; axis < 3; ++axis) {
    const typename T::Real cube = T::toReal(T::floorIndex(s.v[axis]));
    const typename T::Real fraction = s.v[axis] - cube;
    codes |= T::bits((fraction >= V(0.5))) << (axis * T::kLanes);
    *oneCube = *oneCube && uniform<T>(cube);
  }
  return codes;
}

template <class T, int kLevels>
void evaluateLevels(const double* xs, const double* ys, const double* zs, std::int32_t count,
                    CellularBlock* block) {
  const std::int32_t vectorCount = count - count % T::kLanes;
  // Order the samples by octant (a counting sort), then search them a vector
  // at a time in that order; each result goes back to its sample's index.
  // Where most vectors of the block lie in one home cube each as they come
  // (an image), they keep their order: sorting would mix samples of
  // neighbouring cubes into one vector.
  // At one level the lanes of a vector in several home cubes take their
  // samples one at a time, so the order does not matter there either.
  std::uint8_t octant[kBlockSamples];
  std::int32_t inOneCube = 0;
  for (std::int32_t i = 0; kLevels > 1 && i < vectorCount; i += T::kLanes) {
    bool oneCube;
    const int codes = octants<T>(xs, ys, zs, i, &oneCube);
    inOneCube += oneCube ? T::kLanes : 0;
    for (int j = 0; j < T::kLanes; ++j) {
      octant[i + j] =
          static_cast<std::uint8_t>(((codes >> j) & 1) | (((codes >> (T::kLanes + j)) & 1) << 1) |
                                    (((codes >> (2 * T::kLanes + j)) & 1) << 2));
    }
  }
  const bool inOrder = kLevels == 1 || 2 * inOneCube >= vectorCount;
  if (inOrder) {
    for (std::int32_t i = 0; i < vectorCount; ++i) octant[i] = 0;
  }
  std::int32_t starts[9] = {};
  for (std::int32_t i = 0; i < vectorCount; ++i) ++starts[octant[i] + 1];
  for (int o = 0; o < 8; ++o) starts[o + 1] += starts[o];
  alignas(32) std::int32_t slots[kBlockSamples];
  alignas(32) double sortedX[kBlockSamples];
  alignas(32) double sortedY[kBlockSamples];
  alignas(32) double sortedZ[kBlockSamples];
  for (std::int32_t i = 0; i < vectorCount; ++i) {
    const std::int32_t at = starts[octant[i]]++;
    slots[at] = i;
    sortedX[at] = xs[i];
    sortedY[at] = ys != nullptr ? ys[i] : 0.0;
    sortedZ[at] = zs != nullptr ? zs[i] : 0.0;
  }
  CubeCache cache;
  for (std::int32_t i = 0; i < vectorCount; i += T::kLanes) {
    LaneSearch<T, kLevels> search;
    search.cache = &cache;
    search.inOrder = inOrder;
    search.run(sortedX + i, sortedY + i, sortedZ + i, slots + i, block);
  }
  for (std::int32_t i = vectorCount; i < count; ++i)
    cellularNoiseIntoBlock(xs, ys, zs, i, kLevels, block);
}

template <class T>
void evaluateBlock(const double* xs, const double* ys, const double* zs, std::int32_t count,
                   std::int32_t levels, CellularBlock* block) {
  // Repeated32 and kCubeRoom hold at most eight lanes.
  static_assert(T::kLanes <= kMostLanes && T::kLanes <= kCubeRoom,
                "the cellular search runs at most eight lanes");
  switch (levels) {
    case 1:
      evaluateLevels<T, 1>(xs, ys, zs, count, block);
      break;
    case 2:
      evaluateLevels<T, 2>(xs, ys, zs, count, block);
      break;
    case 3:
      evaluateLevels<T, 3>(xs, ys, zs, count, block);
      break;
    case 4:
      evaluateLevels<T, 4>(xs, ys, zs, count, block);
      break;
    default:
      evaluateLevels<T, 5>(xs, ys, zs, count, block);
      break;
  }
}

}  // namespace
}  // namespace noise

#endif
