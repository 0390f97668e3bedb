// The samples of one vector of lanes as every cellular search starts from
// them: scaled, their home cubes and the coordinates of the cubes around,
// the biased hash of the home cube, and the bound of each neighbour.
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

template <class T>
struct LaneSamples {
  using V = typename T::Real;
  using I = typename T::Index;

  V sx, sy, sz;                    // the scaled samples
  V cubeX[3], cubeY[3], cubeZ[3];  // double(c - 1), double(c), double(c + 1), wrapped
  I homeHash;                      // biased
  V bounds[kNeighbourCount];       // in search order

  // The squared distances from the samples to the lower (L = f * f) and
  // upper (H = (1 - f) * (1 - f)) faces of their home cubes.
  struct Faces {
    V lowerX, lowerY, lowerZ;
    V upperX, upperY, upperZ;
  };

  // The samples at xs, ys and zs, one per lane.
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

    const V fx = sx - cubeX[1];
    const V fy = sy - cubeY[1];
    const V fz = sz - cubeZ[1];
    const V rx = 1.0 - fx;
    const V ry = 1.0 - fy;
    const V rz = 1.0 - fz;
    const Faces faces = {fx * fx, fy * fy, fz * fz, rx * rx, ry * ry, rz * rz};
    formBounds(faces, std::make_index_sequence<kNeighbourCount>());
  }

  // The offset from the samples to a point of a cube whose coordinate on
  // this axis is `cube`, ((double(s) + 0.5) * 2^-32 + cube) - sample, in
  // that order.
  static V offset(I biasedState, V cube, V sample) {
    return pointPosition<T>(biasedState, cube) - sample;
  }

  // The face bound of one axis of a neighbour: L below, H above.
  template <int kStep>
  static V face(V lower, V upper) {
    return kStep < 0 ? lower : upper;
  }

  // The bound of a neighbour, summed as the plain search sums it: the face
  // bounds of the axes it steps along, in x, y, z order (two terms plainly,
  // three as (x + y) + z).
  template <int kX, int kY, int kZ>
  NOISE_ALWAYS_INLINE static V bound(const Faces& f) {
    static_assert(kX != 0 || kY != 0 || kZ != 0, "the home cube has no bound");
    if constexpr (kX == 0 && kY == 0) {
      return face<kZ>(f.lowerZ, f.upperZ);
    } else if constexpr (kX == 0) {
      const V y = face<kY>(f.lowerY, f.upperY);
      return kZ == 0 ? y : y + face<kZ>(f.lowerZ, f.upperZ);
    } else {
      V sum = face<kX>(f.lowerX, f.upperX);
      if constexpr (kY != 0) sum = sum + face<kY>(f.lowerY, f.upperY);
      if constexpr (kZ != 0) sum = sum + face<kZ>(f.lowerZ, f.upperZ);
      return sum;
    }
  }

  // Every neighbour's bound, in search order.
  template <std::size_t... kN>
  NOISE_ALWAYS_INLINE void formBounds(const Faces& f, std::index_sequence<kN...>) {
    ((bounds[kN] = bound<kNeighbourSteps[kN].x, kNeighbourSteps[kN].y, kNeighbourSteps[kN].z>(f)),
     ...);
  }
};

}  // namespace
}  // namespace noise

#endif
