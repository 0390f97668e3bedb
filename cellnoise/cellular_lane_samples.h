// The samples of one vector of lanes as every cellular search starts from
// them: scaled, their home cubes and the coordinates of the cubes around,
// the biased hash of the home cube, the bounds of its faces and, for the
// searches that read them so, the bound of each neighbour.
#ifndef NOISE_CELLNOISE_CELLULAR_LANE_SAMPLES_H
#define NOISE_CELLNOISE_CELLULAR_LANE_SAMPLES_H

#include <cstddef>
#include <utility>

#include "cellnoise/cellular_kernel.h"
#include "cellnoise/cellular_lane_tables.h"
#include "cellnoise/cellular_neighbours.h"
#include "cellnoise/cellular_tables.h"
#include "simd/target.h"

namespace noise {
namespace {

// The squared distances from a sample to the faces of its home cube, by
// face: entry 2 * axis is the lower face's (L = f * f), 2 * axis + 1 the
// upper face's (H = (1 - f) * (1 - f)), and kNoFace holds +0, which adds
// nothing to a sum of squares (never -0).
constexpr int kFaceCount = 6;
constexpr int kNoFace = kFaceCount;
constexpr int faceOf(int axis, int step) { return 2 * axis + (step > 0 ? 1 : 0); }

// The faces whose bounds make a neighbour's, in x, y, z order, padded with
// kNoFace: the plain search sums the face bounds of the axes a neighbour
// steps along in that order, and (a + b) + 0 is a + b.
struct NeighbourFaces {
  int faces[3];
};
struct NeighbourFaceTable {
  NeighbourFaces of[kNeighbourCount];
};
constexpr NeighbourFaceTable neighbourFaces() {
  NeighbourFaceTable table{};
  for (int n = 0; n < kNeighbourCount; ++n) {
    const int steps[3] = {kNeighbourSteps[n].x, kNeighbourSteps[n].y, kNeighbourSteps[n].z};
    int used = 0;
    for (int axis = 0; axis < 3; ++axis) {
      if (steps[axis] != 0) table.of[n].faces[used++] = faceOf(axis, steps[axis]);
    }
    while (used < 3) table.of[n].faces[used++] = kNoFace;
  }
  return table;
}
constexpr NeighbourFaceTable kNeighbourFaces = neighbourFaces();

template <class T>
struct LaneSamples {
  using V = typename T::Real;
  using I = typename T::Index;

  V sx, sy, sz;                    // the scaled samples
  V cubeX[3], cubeY[3], cubeZ[3];  // double(c - 1), double(c), double(c + 1), wrapped
  I homeHash;                      // biased
  V faces[kFaceCount + 1];         // by faceOf, then kNoFace
  V bounds[kNeighbourCount];       // in search order, once formBounds has run

  // The samples at xs, ys and zs, one per lane: everything but the bounds.
  NOISE_ALWAYS_INLINE void prepare(const double* xs, const double* ys, const double* zs) {
    sx = kDensityAdjustment * T::load(xs);
    sy = kDensityAdjustment * T::load(ys);
    sz = kDensityAdjustment * T::load(zs);
    const I cx = T::floorIndex(sx);
    const I cy = T::floorIndex(sy);
    const I cz = T::floorIndex(sz);
    const auto around = [](I c, V* cubes) {
      cubes[0] = T::toReal(c + I(0xFFFFFFFFu));  // c - 1, wrapping
      cubes[1] = T::toReal(c);
      cubes[2] = T::toReal(c + I(1u));
    };
    around(cx, cubeX);
    around(cy, cubeY);
    around(cz, cubeZ);
    homeHash =
        cx * I(kHashMultiplierX) + cy * I(kHashMultiplierY) + cz * I(kHashMultiplierZ) + I(kBias);

    const auto faceBounds = [&](int axis, V fraction) {
      const V rest = 1.0 - fraction;
      faces[faceOf(axis, -1)] = fraction * fraction;
      faces[faceOf(axis, 1)] = rest * rest;
    };
    faceBounds(0, sx - cubeX[1]);
    faceBounds(1, sy - cubeY[1]);
    faceBounds(2, sz - cubeZ[1]);
    faces[kNoFace] = 0.0;
  }

  // The offset from the samples to a point of a cube whose coordinate on
  // this axis is `cube`, ((double(s) + 0.5) * 2^-32 + cube) - sample, in
  // that order.
  static V offset(I biasedState, V cube, V sample) {
    return pointPosition<T>(biasedState, cube) - sample;
  }

  // The bound of neighbour n, summed as the plain search sums it: the face
  // bounds of the axes it steps along, in x, y, z order (two terms plainly,
  // three as (x + y) + z; a face's padded as (f + 0) + 0, which is f).
  V bound(int n) const {
    const NeighbourFaces& of = kNeighbourFaces.of[n];
    return (faces[of.faces[0]] + faces[of.faces[1]]) + faces[of.faces[2]];
  }
  // The same for a neighbour known at compile time, without the padding.
  template <int kN>
  NOISE_ALWAYS_INLINE V bound() const {
    constexpr NeighbourFaces kOf = kNeighbourFaces.of[kN];
    constexpr int kAxes = axesOf(kNeighbourSteps[kN]);
    if constexpr (kAxes == 1) {
      return faces[kOf.faces[0]];
    } else if constexpr (kAxes == 2) {
      return faces[kOf.faces[0]] + faces[kOf.faces[1]];
    } else {
      return (faces[kOf.faces[0]] + faces[kOf.faces[1]]) + faces[kOf.faces[2]];
    }
  }

  // Every neighbour's bound into `bounds`, for the searches that read them
  // there.
  NOISE_ALWAYS_INLINE void formBounds() { formBounds(std::make_index_sequence<kNeighbourCount>()); }
  template <std::size_t... kN>
  NOISE_ALWAYS_INLINE void formBounds(std::index_sequence<kN...>) {
    ((bounds[kN] = bound<static_cast<int>(kN)>()), ...);
  }
};

}  // namespace
}  // namespace noise

#endif
