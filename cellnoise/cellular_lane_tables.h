// The generator and point counts of the feature-point field as the vector
// search uses them (cellular_vector.h): tables made at compile time from the
// plain kernel's (cellular_tables.h), so that every generator state of a
// cube follows from its hash in one step, and those steps over lanes.
#ifndef NOISE_CELLNOISE_CELLULAR_LANE_TABLES_H
#define NOISE_CELLNOISE_CELLULAR_LANE_TABLES_H

#include <cstdint>

#include "cellnoise/cellular_kernel.h"
#include "cellnoise/cellular_tables.h"
#include "simd/lanes.h"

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

// The point count indexed by the top byte of a biased hash. The variant
// units read this copy: the std::array operator[] of kCubePointCount is an
// inline function, which no variant unit may compile for its instruction
// set.
struct PointCounts {
  std::int32_t counts[256];
};
constexpr PointCounts biasedPointCounts() {
  PointCounts table{};
  for (int i = 0; i < 256; ++i) table.counts[i] = kCubePointCount[i ^ 0x80];
  return table;
}
constexpr PointCounts kBiasedPointCount = biasedPointCounts();

constexpr int mostCubePoints() {
  int most = 0;
  for (int i = 0; i < 256; ++i) most = kCubePointCount[i] > most ? kCubePointCount[i] : most;
  return most;
}
// The most points a cube holds, and the generator states each point takes:
// its id, then one per coordinate.
constexpr int kMostCubePoints = mostCubePoints();
constexpr int kStatesPerPoint = 4;
// Point p's id is the hash stepped 1 + kStatesPerPoint * p times, and its
// coordinates take the states after it: a cube needs the jumps from 1 to
// kStatesPerPoint * kMostCubePoints.
constexpr int kJumpCount = 1 + kStatesPerPoint * kMostCubePoints;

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
  AffineStep steps[kJumpCount];
};
constexpr AffineSteps jumpSteps() {
  AffineSteps table{};
  for (int k = 0; k < kJumpCount; ++k) table.steps[k] = jumpStep(k);
  return table;
}
// Entry k is nextState applied k times.
constexpr AffineSteps kJumpSteps = jumpSteps();

// The most lanes a variant may run.
constexpr int kMostLanes = 8;

// A 32-bit constant repeated in every lane a variant may run, so that a
// vector of it is one aligned load, whichever lanes a variant uses.
struct alignas(4 * kMostLanes) Repeated32 {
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
  RepeatedJump jumps[kJumpCount];
};
constexpr RepeatedJumps repeatedJumps() {
  RepeatedJumps table{};
  for (int k = 0; k < kJumpCount; ++k) {
    table.jumps[k] = {repeated(kJumpSteps.steps[k].multiplier),
                      repeated(kJumpSteps.steps[k].increment)};
  }
  return table;
}
constexpr RepeatedJumps kRepeatedJumps = repeatedJumps();

// Room for the points of one cube in whole vectors of every lane count a
// variant may run (two, four or eight).
constexpr int kCubeRoom = kMostLanes;
static_assert(kCubeRoom >= kMostCubePoints, "a cube's points fill one room");

// Entry [state][p] is the jump 1 + kStatesPerPoint * p + state: state 0 for
// point p's id and 1 to 3 for its coordinates, so that the points of one
// cube are made side by side, one per lane.
struct PointJumps {
  alignas(4 * kMostLanes) std::uint32_t multiplier[kStatesPerPoint][kCubeRoom];
  alignas(4 * kMostLanes) std::uint32_t increment[kStatesPerPoint][kCubeRoom];
};
constexpr PointJumps pointJumps() {
  PointJumps table{};
  for (int state = 0; state < kStatesPerPoint; ++state) {
    for (int point = 0; point < kCubeRoom; ++point) {
      const AffineStep step = jumpStep(1 + kStatesPerPoint * point + state);
      table.multiplier[state][point] = step.multiplier;
      table.increment[state][point] = step.increment;
    }
  }
  return table;
}
constexpr PointJumps kPointJumps = pointJumps();

// The generator over lanes T: nextState of every lane's state.
template <class T>
NOISE_ALWAYS_INLINE typename T::Index nextStates(typename T::Index state) {
  using I = typename T::Index;
  return state * I(kStateMultiplier) + I(kStateIncrement);
}

// nextState applied `steps` times to every lane's state.
template <class T>
NOISE_ALWAYS_INLINE typename T::Index jumpStates(typename T::Index state, int steps) {
  const RepeatedJump& jump = kRepeatedJumps.jumps[steps];
  return state * T::loadRepeated(jump.multiplier.lanes) + T::loadRepeated(jump.increment.lanes);
}

// State `state` (0 the id, 1 to 3 the coordinates) of the points p to
// p + kLanes - 1 of a cube, one point per lane.
template <class T>
NOISE_ALWAYS_INLINE typename T::Index pointStates(typename T::Index biasedHash, int state, int p) {
  return biasedHash * T::loadIndex(kPointJumps.multiplier[state] + p) +
         T::loadIndex(kPointJumps.increment[state] + p);
}

// A point's coordinate in scaled space from its biased state,
// (double(t) + 0.5) * 2^-32 + cube, in that order.
template <class T>
NOISE_ALWAYS_INLINE typename T::Real pointPosition(typename T::Index biasedState, typename T::Real cube) {
  using V = typename T::Real;
  return (T::toReal(biasedState) + V(kBiasedFractionOffset)) * V(kFractionScale) + cube;
}

}  // namespace
}  // namespace noise

#endif
