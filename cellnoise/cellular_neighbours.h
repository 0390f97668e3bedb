// The 26 neighbours of the home cube as the vector search uses them: their
// order and stages (the plain search's kNeighbourSteps), what a search needs
// of each, and the visitor of that order that the searches of shared cubes use.
#ifndef NOISE_CELLNOISE_CELLULAR_NEIGHBOURS_H
#define NOISE_CELLNOISE_CELLULAR_NEIGHBOURS_H

#include <cstdint>
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

#include "cellnoise/cellular_lane_tables.h"
#include "cellnoise/cellular_tables.h"
#include "simd/target.h"

// A lambda inlined into its caller.
#if defined(_MSC_VER) && !defined(__clang__)
#define NOISE_ALWAYS_INLINE_LAMBDA
#else
#define NOISE_ALWAYS_INLINE_LAMBDA __attribute__((always_inline))
#endif

namespace noise {
namespace {

constexpr int kNeighbourCount = sizeof(kNeighbourSteps) / sizeof(kNeighbourSteps[0]);
// The home cube and its neighbours.
constexpr int kSearchedCubes = 1 + kNeighbourCount;

// How many axes a neighbour steps along: 1 for a face, 2 for an edge, 3 for
// a corner.
constexpr int axesOf(const CubeStep& step) {
  return (step.x != 0 ? 1 : 0) + (step.y != 0 ? 1 : 0) + (step.z != 0 ? 1 : 0);
}
// The end of the neighbours that step along `axes` axes or fewer, which come
// first in search order.
constexpr int endOfAxes(int axes) {
  int end = 0;
  while (end < kNeighbourCount && axesOf(kNeighbourSteps[end]) <= axes) ++end;
  return end;
}
constexpr int kFacesEnd = endOfAxes(1);
constexpr int kEdgesEnd = endOfAxes(2);
static_assert(endOfAxes(3) == kNeighbourCount, "faces, then edges, then corners");

// The faces, the edges and the corners, each a run of the search order.
struct Stage {
  int first, end;
};
constexpr Stage kStages[] = {{0, kFacesEnd}, {kFacesEnd, kEdgesEnd}, {kEdgesEnd, kNeighbourCount}};
constexpr int kMostStageNeighbours = kEdgesEnd - kFacesEnd;  // the twelve edges
static_assert(kMostStageNeighbours >= kFacesEnd &&
                  kMostStageNeighbours >= kNeighbourCount - kEdgesEnd,
              "no stage has more neighbours than the edges");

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
constexpr int kTagStepShift = 32;
constexpr std::uint64_t stepBits(int ox, int oy, int oz) {
  return (std::uint64_t(ox + 1) << kTagStepShift) | (std::uint64_t(oy + 1) << (kTagStepShift + 2)) |
         (std::uint64_t(oz + 1) << (kTagStepShift + 4));
}
constexpr std::uint64_t axisField(int axis) {
  return std::uint64_t(3) << (kTagStepShift + 2 * axis);
}
constexpr std::uint64_t axisValue(int axis, int step) {
  return std::uint64_t(step + 1) << (kTagStepShift + 2 * axis);
}

// Each neighbour in search order, with what the vector search needs of it.
struct Neighbour {
  Repeated32 hashStep;
  int x, y, z;
  std::uint64_t tagBits;
};
struct Neighbours {
  Neighbour of[kNeighbourCount];
};
constexpr Neighbours neighbours() {
  Neighbours table{};
  for (int n = 0; n < kNeighbourCount; ++n) {
    const CubeStep& step = kNeighbourSteps[n];
    table.of[n] = {repeated(hashStep(step.x, step.y, step.z)), step.x, step.y, step.z,
                   stepBits(step.x, step.y, step.z)};
  }
  return table;
}
constexpr Neighbours kNeighbours = neighbours();
// The home cube in the same form: no step.
constexpr Neighbour kHome = {repeated(0u), 0, 0, 0, stepBits(0, 0, 0)};

// The index of the lowest set bit of a nonzero word.
inline int lowestSetBit(std::uint64_t bits) {
#if defined(_MSC_VER) && !defined(__clang__)
  unsigned long index;
  _BitScanForward64(&index, bits);
  return static_cast<int>(index);
#else
  return __builtin_ctzll(bits);
#endif
}

// The neighbours in search order, from two levels on, each passed to
// visit(n, lanes) with the lanes that need it, active(n), which tests each
// lane's list against the neighbour's bound, as the plain search does, and
// is asked just before the visit: a list only shrinks as cubes add points.
// The faces are tested as they come and visited unless no lane needs them.
// The lists shrink slowly: the edges and corners that some lane needs by
// the lists as they stand after the faces are found in one word, and only
// those are visited (a cube that a later test accepts is among them), each
// with the lanes that still need it, which may be none, so visit must take
// a cube that no lane needs: a branch on that test would wait for the
// merges before it, and its mispredictions cost more than the visits they
// save (grid, levels 5: 1.05 times as fast with AVX2, 1.06 with AVX-512).
// One list shrinks fast, and its search tests each neighbour as it comes.
template <class T, int kLevels, class Active, class Visit>
NOISE_ALWAYS_INLINE void visitNeighbours(Active active, Visit visit) {
  static_assert(kNeighbourCount <= 32, "one bit per neighbour in a 32-bit word");
  static_assert(kLevels > 1, "one level tests each neighbour as it comes");
  for (int n = 0; n < kFacesEnd; ++n) {
    const typename T::Real lanes = active(n);
    if (!T::none(lanes)) visit(n, lanes);
  }
  std::uint32_t needed = 0;
  for (int n = kFacesEnd; n < kNeighbourCount; ++n) {
    needed |= static_cast<std::uint32_t>(!T::none(active(n))) << n;
  }
  for (; needed != 0; needed &= needed - 1) {
    const int n = lowestSetBit(needed);
    visit(n, active(n));
  }
}

}  // namespace
}  // namespace noise

#endif
