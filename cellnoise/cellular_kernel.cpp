#include "simd/exact_arithmetic.h"

#include "cellnoise/cellular_kernel.h"

#include <cmath>

#include "cellnoise/cellular_tables.h"
#include "simd/int32.h"
#include "simd/result_nan.h"

namespace noise {
namespace {

// Cube coordinates are stepped modulo 2^32.
std::int32_t stepCoordinate(std::int32_t coordinate, std::int32_t step) {
  return toSigned(static_cast<std::uint32_t>(coordinate) + static_cast<std::uint32_t>(step));
}

// Scaled-space offset from the sample to a point whose generator state is
// `state` in a cube whose coordinate is `cube` on that axis.
double pointOffset(std::uint32_t state, double cube, double sample) {
  return ((static_cast<double>(state) + kFractionOffset) * kFractionScale + cube) - sample;
}

// Inserts a candidate behind every entry at most as far; a candidate no
// nearer than the last entry (or NaN) is dropped.
void mergeCandidate(double squaredDistance, std::uint32_t id, const Point3& offset,
                    std::int32_t levels, double* distances, Point3* offsets,
                    std::uint32_t* featureIds) {
  if (!(squaredDistance < distances[levels - 1])) return;
  std::int32_t slot = levels - 1;
  while (slot > 0 && distances[slot - 1] > squaredDistance) --slot;
  for (std::int32_t j = levels - 2; j >= slot; --j) {
    distances[j + 1] = distances[j];
    featureIds[j + 1] = featureIds[j];
    offsets[j + 1] = offsets[j];
  }
  distances[slot] = squaredDistance;
  featureIds[slot] = id;
  offsets[slot] = offset;
}

// Squared distances from the sample to the lower and upper face of its home
// cube on one axis.
struct FaceBounds {
  double lower;
  double upper;
};

FaceBounds faceBounds(double fraction) {
  const double rest = 1.0 - fraction;
  return {fraction * fraction, rest * rest};
}

// Squared distance to the nearest place a neighbour could hold a point: the
// sum, in x, y, z order, of the face bounds of the axes it steps along.
// Starting from +0 changes no sum: the terms are squares, never -0.
double neighbourBound(const CubeStep& step, const FaceBounds& bx, const FaceBounds& by,
                      const FaceBounds& bz) {
  double bound = 0.0;
  if (step.x != 0) bound += step.x < 0 ? bx.lower : bx.upper;
  if (step.y != 0) bound += step.y < 0 ? by.lower : by.upper;
  if (step.z != 0) bound += step.z < 0 ? bz.lower : bz.upper;
  return bound;
}

}  // namespace

std::uint32_t cubeHash(std::int32_t cx, std::int32_t cy, std::int32_t cz) {
  return static_cast<std::uint32_t>(cx) * kHashMultiplierX +
         static_cast<std::uint32_t>(cy) * kHashMultiplierY +
         static_cast<std::uint32_t>(cz) * kHashMultiplierZ;
}

std::uint32_t nextState(std::uint32_t state) { return kStateMultiplier * state + kStateIncrement; }

std::int32_t cubeCoordinate(double scaled) {
  const std::int32_t truncated = truncateToInt32(scaled);
  if (static_cast<double>(truncated) > scaled) return stepCoordinate(truncated, -1);
  return truncated;
}

void addCubeSamples(std::int32_t cx, std::int32_t cy, std::int32_t cz, std::int32_t levels,
                    const Point3& scaledSample, double* distances, Point3* offsets,
                    std::uint32_t* featureIds) {
  const std::uint32_t hash = cubeHash(cx, cy, cz);
  const std::int32_t count = kCubePointCount[hash >> 24];
  // The hash itself is never an id: the generator steps once first.
  std::uint32_t state = nextState(hash);
  const double cubeX = static_cast<double>(cx);
  const double cubeY = static_cast<double>(cy);
  const double cubeZ = static_cast<double>(cz);
  for (std::int32_t point = 0; point < count; ++point) {
    const std::uint32_t id = state;
    const std::uint32_t stateX = nextState(id);
    const std::uint32_t stateY = nextState(stateX);
    const std::uint32_t stateZ = nextState(stateY);
    const Point3 offset{pointOffset(stateX, cubeX, scaledSample.x),
                        pointOffset(stateY, cubeY, scaledSample.y),
                        pointOffset(stateZ, cubeZ, scaledSample.z)};
    const double squaredDistance =
        (offset.x * offset.x + offset.y * offset.y) + offset.z * offset.z;
    mergeCandidate(squaredDistance, id, offset, levels, distances, offsets, featureIds);
    state = nextState(stateZ);
  }
}

void cellularNoise(const Point3& sample, std::int32_t levels, double* distances, Point3* offsets,
                   std::uint32_t* featureIds) {
  for (std::int32_t k = 0; k < levels; ++k) distances[k] = kFarSquaredDistance;

  const Point3 scaled{kDensityAdjustment * sample.x, kDensityAdjustment * sample.y,
                      kDensityAdjustment * sample.z};
  const std::int32_t cx = cubeCoordinate(scaled.x);
  const std::int32_t cy = cubeCoordinate(scaled.y);
  const std::int32_t cz = cubeCoordinate(scaled.z);
  const FaceBounds bx = faceBounds(scaled.x - static_cast<double>(cx));
  const FaceBounds by = faceBounds(scaled.y - static_cast<double>(cy));
  const FaceBounds bz = faceBounds(scaled.z - static_cast<double>(cz));

  addCubeSamples(cx, cy, cz, levels, scaled, distances, offsets, featureIds);
  for (const CubeStep& step : kNeighbourSteps) {
    // The last entry only shrinks as cubes add points, so it is read anew.
    if (!(distances[levels - 1] > neighbourBound(step, bx, by, bz))) continue;
    addCubeSamples(stepCoordinate(cx, step.x), stepCoordinate(cy, step.y),
                   stepCoordinate(cz, step.z), levels, scaled, distances, offsets, featureIds);
  }

  const double notANumber = resultNaN();
  for (std::int32_t k = 0; k < levels; ++k) {
    // No filled entry can hold kFarSquaredDistance: a candidate must be
    // strictly nearer. An unfilled entry reports id 0 and a NaN offset
    // rather than whatever the caller's lists held before; the NaN is
    // stored unscaled, since arithmetic may turn it into another.
    const bool unfilled = distances[k] == kFarSquaredDistance;
    distances[k] = std::sqrt(distances[k]) * kInverseDensityAdjustment;
    if (unfilled) {
      featureIds[k] = 0;
      offsets[k] = {notANumber, notANumber, notANumber};
      continue;
    }
    offsets[k].x *= kInverseDensityAdjustment;
    offsets[k].y *= kInverseDensityAdjustment;
    offsets[k].z *= kInverseDensityAdjustment;
  }
}

}  // namespace noise
