// Every block kernel against the scalar cellularNoise, by bit pattern, over
// millions of deterministic samples: random coordinates at many scales,
// values on and next to cube faces, halves, signed zeros, tiny negatives,
// NaN and infinities in every lane position, magnitudes at and beyond the
// 32-bit cube range, samples with exact ties between feature points, and
// every length from 0 to 40. Every variant runs through the picking API,
// whatever the modules' choice would be; a variant not built for this
// target, not offered by this kernel or not run by this processor is
// reported as skipped.
#include "cellnoise/cellular_variants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "cellnoise/cellular_kernel.h"
#include "cellnoise/cellular_tables.h"
#include "simd/variant.h"
#include "tests/support/bits.h"
#include "tests/support/random.h"

// Test names and messages show a variant by its name.
namespace noise {
void PrintTo(Variant variant, std::ostream* out) { *out << variantName(variant); }
}  // namespace noise

namespace {

using noise::CellularBlock;
using noise::CellularBlockKernel;
using noise::kBlockSamples;
using noise::kMaxLevels;
using testing_bits::bitsOf;

using noise::Variant;
using noise_testing::SplitMix64;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Samples as three coordinate arrays; hasY / hasZ false pass a null array.
struct Samples {
  std::vector<double> x, y, z;
  bool hasY = true;
  bool hasZ = true;
  void add(double vx, double vy, double vz) {
    x.push_back(vx);
    y.push_back(vy);
    z.push_back(vz);
  }
  std::size_t size() const { return x.size(); }
};

// A value filled into the block before each call: a kernel must leave every
// entry it does not own untouched.
constexpr std::uint64_t kUntouchedBits = 0x7FF4BADC0FFEE123ull;
constexpr std::uint32_t kUntouchedId = 0xA5A5A5A5u;

double untouchedOf(double, double untouched) { return untouched; }
std::uint32_t untouchedOf(std::uint32_t, double) { return kUntouchedId; }

void prefill(CellularBlock* block) {
  double untouched;
  std::memcpy(&untouched, &kUntouchedBits, 8);
  const auto fill = [&](int, auto* plane) {
    for (int i = 0; i < kBlockSamples; ++i) plane[i] = untouchedOf(plane[i], untouched);
  };
  for (int k = 0; k < kMaxLevels; ++k) noise::forEachPlane(k, fill, *block);
}

// Runs `variant` over the samples block by block (starting `skew` elements
// into the arrays, so that loads are not aligned), and compares each entry
// with cellularNoise by bits. Returns the number of differing entries and
// reports the first few.
int compareWithScalar(const Variant& variant, const Samples& samples, int levels,
                      std::size_t skew = 0) {
  int failures = 0;
  CellularBlock block;
  const std::size_t count = samples.size();
  for (std::size_t start = skew; start < count || (start == skew && count == skew);
       start += kBlockSamples) {
    const std::int32_t length = static_cast<std::int32_t>(
        count - start < std::size_t(kBlockSamples) ? count - start : kBlockSamples);
    prefill(&block);
    noise::cellularBlockKernelFor(
        variant)(samples.x.data() + start, samples.hasY ? samples.y.data() + start : nullptr,
                 samples.hasZ ? samples.z.data() + start : nullptr, length, levels, &block);
    for (std::int32_t i = 0; i < kBlockSamples; ++i) {
      const bool owned = i < length;
      double distances[kMaxLevels];
      noise::Point3 offsets[kMaxLevels];
      std::uint32_t ids[kMaxLevels];
      if (owned) {
        const std::size_t at = start + std::size_t(i);
        const noise::Point3 sample{samples.x[at], samples.hasY ? samples.y[at] : 0.0,
                                   samples.hasZ ? samples.z[at] : 0.0};
        noise::cellularNoise(sample, levels, distances, offsets, ids);
      }
      for (int k = 0; k < kMaxLevels; ++k) {
        const bool mine = owned && k < levels;
        const bool same = mine ? bitsOf(block.distances[k][i]) == bitsOf(distances[k]) &&
                                     block.featureIds[k][i] == ids[k] &&
                                     bitsOf(block.offsetX[k][i]) == bitsOf(offsets[k].x) &&
                                     bitsOf(block.offsetY[k][i]) == bitsOf(offsets[k].y) &&
                                     bitsOf(block.offsetZ[k][i]) == bitsOf(offsets[k].z)
                               : bitsOf(block.distances[k][i]) == kUntouchedBits &&
                                     block.featureIds[k][i] == kUntouchedId &&
                                     bitsOf(block.offsetX[k][i]) == kUntouchedBits &&
                                     bitsOf(block.offsetY[k][i]) == kUntouchedBits &&
                                     bitsOf(block.offsetZ[k][i]) == kUntouchedBits;
        if (same) continue;
        if (++failures <= 5) {
          const std::size_t at = start + std::size_t(i);
          ADD_FAILURE() << noise::variantName(variant) << " levels " << levels << " sample " << at
                        << (mine ? " entry " : " untouched entry ") << k << ": got distance "
                        << block.distances[k][i] << " id " << block.featureIds[k][i]
                        << (mine ? ", want distance " + std::to_string(distances[k]) + " id " +
                                       std::to_string(ids[k])
                                 : std::string(", written"))
                        << " at (" << (owned ? samples.x[at] : 0.0) << ", "
                        << (owned && samples.hasY ? samples.y[at] : 0.0) << ", "
                        << (owned && samples.hasZ ? samples.z[at] : 0.0) << ")";
        }
      }
    }
    if (count == skew) break;
  }
  return failures;
}

void expectSameEverywhere(Variant variant, const Samples& samples) {
  for (int levels = 1; levels <= kMaxLevels; ++levels) {
    EXPECT_EQ(compareWithScalar(variant, samples, levels), 0) << "levels " << levels;
  }
}

// Each test runs once per variant.
class CellularBlockKernels : public testing::TestWithParam<Variant> {
 protected:
  void SetUp() override {
    const char* name = noise::variantName(GetParam());
    if (!noise::variantBuilt(GetParam())) GTEST_SKIP() << name << ": not built for this target";
    if (noise::cellularBlockKernelFor(GetParam()) == nullptr) {
      GTEST_SKIP() << name << ": the cellular block kernel lacks it";
    }
    if (!noise::variantRuns(GetParam())) GTEST_SKIP() << name << ": this processor lacks it";
  }
};

// The input value whose scaled image (kDensityAdjustment * x) is exactly
// `scaled`, searched among the neighbours of scaled / kDensityAdjustment;
// NaN when none of them hits it.
double inputForScaled(double scaled) {
  double x = scaled / noise::kDensityAdjustment;
  double below = x, above = x;
  for (int step = 0; step < 16; ++step) {
    if (noise::kDensityAdjustment * below == scaled) return below;
    if (noise::kDensityAdjustment * above == scaled) return above;
    below = std::nextafter(below, -kInf);
    above = std::nextafter(above, kInf);
  }
  return kNaN;
}

// Values around scaled value `scaled`: its input and the inputs a few units
// in the last place on either side.
void addAround(std::vector<double>* values, double scaled, int ulps) {
  double x = scaled / noise::kDensityAdjustment;
  double below = x, above = x;
  values->push_back(x);
  for (int step = 0; step < ulps; ++step) {
    below = std::nextafter(below, -kInf);
    above = std::nextafter(above, kInf);
    values->push_back(below);
    values->push_back(above);
  }
  const double exact = inputForScaled(scaled);
  if (!std::isnan(exact)) values->push_back(exact);
}

// Each value in `specials` placed on each axis in turn, with random
// coordinates on the other axes. Each special sample is followed by a run of
// ordinary ones whose length cycles, so that the special value falls in every
// lane position of every vector width.
Samples placeOnEachAxis(const std::vector<double>& specials, double spread, std::uint64_t seed) {
  Samples samples;
  SplitMix64 random(seed);
  int run = 0;
  for (double value : specials) {
    for (int axis = 0; axis < 3; ++axis) {
      double c[3] = {random.uniform(-spread, spread), random.uniform(-spread, spread),
                     random.uniform(-spread, spread)};
      c[axis] = value;
      samples.add(c[0], c[1], c[2]);
      run = (run + 1) % 8;
      for (int j = 0; j < run; ++j) {
        samples.add(random.uniform(-spread, spread), random.uniform(-spread, spread),
                    random.uniform(-spread, spread));
      }
    }
  }
  return samples;
}

// ---- Random coordinates at many scales -------------------------------------

struct RandomFamily {
  const char* name;
  double spread;  // coordinates uniform in [-spread, spread)
  int samples;
  std::uint64_t seed;
};

const RandomFamily kRandomFamilies[] = {
    {"unit", 1.0, 120000, 11},
    {"ten", 10.0, 120000, 12},
    {"image", 128.0, 200000, 13},
    {"thousands", 5000.0, 100000, 14},
    {"millions", 3.0e6, 100000, 15},
    {"near the cube range", 5.3e9, 100000, 16},
    {"across the cube range", 6.0e9, 60000, 17},
};

TEST_P(CellularBlockKernels, MatchScalarOnRandomCoordinatesAtEveryScale) {
  for (const RandomFamily& family : kRandomFamilies) {
    SCOPED_TRACE(family.name);
    Samples samples;
    SplitMix64 random(family.seed);
    for (int i = 0; i < family.samples; ++i) {
      samples.add(random.uniform(-family.spread, family.spread),
                  random.uniform(-family.spread, family.spread),
                  random.uniform(-family.spread, family.spread));
    }
    expectSameEverywhere(GetParam(), samples);
  }
}

// Dense samples on a small grid, as an image gives them: neighbouring lanes
// share cubes and prune alike.
TEST_P(CellularBlockKernels, MatchScalarOnAnImageGrid) {
  Samples samples;
  for (int c = 0; c < 300; ++c) {
    for (int r = 0; r < 300; ++r) {
      const double x = 0.05 * c - 7.0, y = 0.05 * r - 3.0;
      samples.add(x, y, 0.37 * x - 0.21 * y + 2.5);
    }
  }
  expectSameEverywhere(GetParam(), samples);
}

// Runs of samples in one octant of one cube, which a vector kernel searches
// with points made once per block: a walk that leaves its cubes and comes
// back to them, so that other cubes take their cache slots and they are made
// again, on both sides of zero and at both ends of the cube range (where
// neighbours wrap), and runs with a NaN in one lane.
TEST_P(CellularBlockKernels, MatchScalarWhereLanesShareCubes) {
  Samples samples;
  SplitMix64 random(51);
  const auto addRun = [&](double cx, double cy, double cz, int length, int nanLane) {
    for (int i = 0; i < length; ++i) {
      const double at[3] = {cx, cy, cz};
      double c[3];
      for (int axis = 0; axis < 3; ++axis) {
        c[axis] = (at[axis] + random.uniform(0.05, 0.45)) / noise::kDensityAdjustment;
      }
      samples.add(i == nanLane ? kNaN : c[0], c[1], c[2]);
    }
  };
  for (double base : {0.0, -9.0, 1.0e6, 2147483636.0, -2147483643.0}) {
    for (int step = 0; step < 24; ++step) {
      const int out = step < 12 ? step : 23 - step;
      addRun(base + out, base - out / 2, base + out / 3, 8, -1);
    }
    // Cubes four apart on one axis, which take turns in one slot.
    for (int turn = 0; turn < 6; ++turn) {
      const double far = 4.0 * (turn % 2);
      addRun(base + far, base, base, 8, -1);
      addRun(base, base + far, base, 8, -1);
      addRun(base, base, base + far, 8, -1);
    }
  }
  for (int lane = 0; lane < 8; ++lane) addRun(3.0, -2.0, 1.0, 8, lane);
  expectSameEverywhere(GetParam(), samples);
}

// Runs of samples in one home cube of every length from 1 to 13, one after
// another as an image's column crosses cube faces: a vector whose lanes
// leave the run of the vector before is taken again with samples before
// it, and a block's last vector may end at its last sample. Runs in
// neighbouring cubes, in cubes four apart (one cache slot) and back, at both
// ends of the cube range; every skew, so that the runs end in every lane
// and the blocks leave every tail; with and without y and z.
TEST_P(CellularBlockKernels, MatchScalarWhereRunsInOneHomeCubeEndInsideVectors) {
  Samples samples;
  SplitMix64 random(71);
  const auto addRun = [&](double cx, double cy, double cz, int length) {
    for (int i = 0; i < length; ++i) {
      const double at[3] = {cx, cy, cz};
      double c[3];
      for (int axis = 0; axis < 3; ++axis) {
        c[axis] = (at[axis] + random.uniform(0.05, 0.95)) / noise::kDensityAdjustment;
      }
      samples.add(c[0], c[1], c[2]);
    }
  };
  for (double base : {0.0, -5.0, 2147483645.0, -2147483647.0}) {
    for (int length = 1; length <= 13; ++length) {
      addRun(base, base + length % 2, base, length);
      addRun(base + 4.0 * (length % 3), base, base - length % 2, length);
    }
  }
  for (int absent = 0; absent < 3; ++absent) {
    samples.hasY = absent != 1;  // 0: both given, 1: no y, 2: no z
    samples.hasZ = absent != 2;
    for (std::size_t skew = 0; skew < 8; ++skew) {
      for (int levels = 1; levels <= kMaxLevels; ++levels) {
        EXPECT_EQ(compareWithScalar(GetParam(), samples, levels, skew), 0)
            << "skew " << skew << " levels " << levels << " absent " << absent;
      }
    }
  }
}

// ---- Cube faces, halves, zeros and tiny values -----------------------------

TEST_P(CellularBlockKernels, MatchScalarOnAndNextToCubeFaces) {
  std::vector<double> values;
  for (int face = -40; face <= 40; ++face) addAround(&values, double(face), 6);
  for (double face : {1.0e3, -1.0e3, 65536.0, -65536.0, 1.0e6, -1.0e6, 1.0e9, -1.0e9}) {
    addAround(&values, face, 6);
  }
  expectSameEverywhere(GetParam(), placeOnEachAxis(values, 20.0, 21));
}

TEST_P(CellularBlockKernels, MatchScalarOnHalvesZerosAndTinyValues) {
  std::vector<double> values = {0.0,    -0.0,     -1e-20,  1e-20, -5e-324, 5e-324, -1e-300, 1e-300,
                                -1e-16, -2.2e-16, 1e-16,   0.5,   -0.5,    1.5,    -1.5,    2.5,
                                -2.5,   1023.5,   -1023.5, 0.25,  -0.25,   0.75,   -0.75};
  for (int half = -30; half <= 30; ++half) addAround(&values, half + 0.5, 3);
  Samples samples = placeOnEachAxis(values, 3.0, 22);
  // All three coordinates special at once.
  for (double x : {0.0, -0.0, -1e-20, 0.5}) {
    for (double y : {0.0, -0.0, -1e-20, -5e-324}) {
      for (double z : {0.0, -0.0, -1e-20, -0.5}) samples.add(x, y, z);
    }
  }
  expectSameEverywhere(GetParam(), samples);
}

// ---- Non-finite and out-of-range values ------------------------------------

TEST_P(CellularBlockKernels, MatchScalarOnNaNAndInfinitiesInEveryLane) {
  const std::vector<double> specials = {kNaN, -kNaN, kInf, -kInf};
  Samples samples = placeOnEachAxis(specials, 50.0, 31);
  // A special value in each lane position of groups of eight, the other
  // lanes ordinary, so both vector widths see it in every lane.
  SplitMix64 random(32);
  for (double special : specials) {
    for (int axis = 0; axis < 3; ++axis) {
      for (int position = 0; position < 8; ++position) {
        for (int lane = 0; lane < 8; ++lane) {
          double c[3] = {random.uniform(-50, 50), random.uniform(-50, 50), random.uniform(-50, 50)};
          if (lane == position) c[axis] = special;
          samples.add(c[0], c[1], c[2]);
        }
      }
    }
  }
  // Every lane special.
  for (int i = 0; i < 8; ++i) samples.add(kNaN, kInf, -kInf);
  expectSameEverywhere(GetParam(), samples);
}

TEST_P(CellularBlockKernels, MatchScalarAtTheEdgesOfTheCubeRange) {
  std::vector<double> values = {1e300,
                                -1e300,
                                1e20,
                                -1e20,
                                5.39e9,
                                -5.39e9,
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max()};
  // Scaled values at and around 2^31 (the first cube beyond range),
  // 2^31 - 1/2 (the last cube, whose upper neighbour wraps), -2^31 (the
  // first cube, whose lower neighbour wraps), -2^31 - 1/2 and 2^32.
  for (double scaled :
       {2147483648.0, 2147483647.5, 2147483647.0, 2147483646.5, -2147483648.0, -2147483648.5,
        -2147483647.5, -2147483649.0, 4294967296.0, -4294967296.0, 1073741824.0, -1073741824.5}) {
    addAround(&values, scaled, 8);
  }
  // Input values named by their own magnitude.
  for (double input : {2147483647.5 / 0.39815, -2147483648.0 / 0.39815, 2147483648.0 / 0.39815,
                       -2147483648.5 / 0.39815}) {
    values.push_back(input);
    values.push_back(std::nextafter(input, kInf));
    values.push_back(std::nextafter(input, -kInf));
  }
  expectSameEverywhere(GetParam(), placeOnEachAxis(values, 30.0, 41));
  // All three axes at the edge together.
  Samples corners;
  for (double x : values) {
    for (double y : {values[8], values[20], -0.3}) corners.add(x, y, x);
  }
  expectSameEverywhere(GetParam(), corners);
}

// A scaled coordinate just below -2^31 is out of range, yet its home cube is
// 2^31 - 1, the home cube of the in-range 2147483647.5; and the wrapped +1
// neighbour of that cube, -2^31, lies right beside the out-of-range sample.
// The in-range lanes search that neighbour, the out-of-range lanes must not
// see its points (their bound for it is about 10^19). Vectors of eight mix
// the two in every pattern of lanes, on each axis, the other axes in one
// cube for all lanes.
TEST_P(CellularBlockKernels, MatchScalarWhereOutOfRangeLanesShareTheLastCube) {
  const double inRange[] = {2147483647.5, 2147483647.0, 2147483647.9};
  const double outOfRange[] = {-2147483648.5, -2147483649.0, -2147483650.25};
  SplitMix64 random(71);
  Samples samples;
  for (int axis = 0; axis < 3; ++axis) {
    for (int pattern = 0; pattern < 256; ++pattern) {
      for (int lane = 0; lane < 8; ++lane) {
        double scaled[3];
        for (double& c : scaled) c = 3.0 + random.uniform(0.05, 0.95);
        scaled[axis] = (pattern >> lane & 1) != 0 ? outOfRange[(pattern + lane) % 3]
                                                  : inRange[(pattern + lane) % 3];
        double input[3];
        for (int a = 0; a < 3; ++a) {
          const double exact = inputForScaled(scaled[a]);
          input[a] = std::isnan(exact) ? scaled[a] / noise::kDensityAdjustment : exact;
        }
        samples.add(input[0], input[1], input[2]);
      }
    }
  }
  // Pattern 1 on x: lane 0 out of range, lane 1 in range, one home cube.
  const double outside = noise::kDensityAdjustment * samples.x[8];
  const double inside = noise::kDensityAdjustment * samples.x[9];
  EXPECT_LT(outside, -2147483648.0);
  EXPECT_LT(inside, 2147483648.0);
  EXPECT_EQ(noise::cubeCoordinate(outside), 2147483647);
  EXPECT_EQ(noise::cubeCoordinate(inside), 2147483647);
  expectSameEverywhere(GetParam(), samples);
}

// ---- Exact ties ------------------------------------------------------------

// The scaled position of point `index` of cube (cx, cy, cz), as the kernel
// generates it; false when the cube has fewer points.
bool featurePoint(std::int32_t cx, std::int32_t cy, std::int32_t cz, int index, double p[3]) {
  const std::uint32_t hash = noise::cubeHash(cx, cy, cz);
  if (index >= noise::kCubePointCount[hash >> 24]) return false;
  std::uint32_t state = noise::nextState(hash);
  for (int k = 0; k < index; ++k) {
    for (int step = 0; step < 4; ++step) state = noise::nextState(state);
  }
  const std::int32_t cube[3] = {cx, cy, cz};
  for (int axis = 0; axis < 3; ++axis) {
    state = noise::nextState(state);
    p[axis] = (static_cast<double>(state) + noise::kFractionOffset) * noise::kFractionScale +
              static_cast<double>(cube[axis]);
  }
  return true;
}

// Samples at the exact midpoint of two nearby feature points, where both lie
// at the same squared distance bit for bit (each offset of one is the
// negation of the other's), so the merge's tie rule decides their order.
Samples tieSamples(std::int32_t base, int cubes) {
  Samples samples;
  for (int c = 0; c < cubes; ++c) {
    const std::int32_t cx = base + c * 7, cy = base - c * 3, cz = base + c * 5;
    std::vector<std::vector<double>> points;
    for (int ox = -1; ox <= 1; ++ox) {
      for (int oy = -1; oy <= 1; ++oy) {
        for (int oz = -1; oz <= 1; ++oz) {
          for (int index = 0; index < 5; ++index) {
            double p[3];
            if (featurePoint(cx + ox, cy + oy, cz + oz, index, p))
              points.push_back({p[0], p[1], p[2]});
          }
        }
      }
    }
    for (std::size_t a = 0; a < points.size(); ++a) {
      for (std::size_t b = a + 1; b < points.size(); ++b) {
        double mid[3], input[3];
        bool usable = true;
        for (int axis = 0; axis < 3 && usable; ++axis) {
          mid[axis] = (points[a][axis] + points[b][axis]) * 0.5;
          usable = points[a][axis] - mid[axis] == -(points[b][axis] - mid[axis]);
          input[axis] = inputForScaled(mid[axis]);
          usable = usable && !std::isnan(input[axis]);
        }
        if (usable) samples.add(input[0], input[1], input[2]);
      }
    }
  }
  return samples;
}

struct TieFamily {
  const char* name;
  std::int32_t baseCube;
  int cubes;
};

const TieFamily kTieFamilies[] = {
    {"near the origin", -3, 4},
    {"at cube 1000", 1000, 3},
    {"at cube 2^20", 1 << 20, 3},
    {"at cube -2^24", -(1 << 24), 3},
};

TEST_P(CellularBlockKernels, MatchScalarOnExactTies) {
  for (const TieFamily& family : kTieFamilies) {
    SCOPED_TRACE(family.name);
    const Samples samples = tieSamples(family.baseCube, family.cubes);
    // The family must hold real ties: samples whose lists keep two equal
    // squared distances side by side.
    int ties = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      double distances[kMaxLevels];
      noise::Point3 offsets[kMaxLevels];
      std::uint32_t ids[kMaxLevels];
      noise::cellularNoise({samples.x[i], samples.y[i], samples.z[i]}, kMaxLevels, distances,
                           offsets, ids);
      for (int k = 0; k + 1 < kMaxLevels; ++k) {
        if (distances[k] == distances[k + 1] && ids[k] != ids[k + 1]) ++ties;
      }
    }
    EXPECT_GE(ties, 20) << "too few tied samples to test the tie rule";
    expectSameEverywhere(GetParam(), samples);
  }
}

// ---- Lengths and absent coordinates ----------------------------------------

TEST_P(CellularBlockKernels, MatchScalarAtEveryLengthFrom0To40) {
  Samples pool;
  SplitMix64 random(51);
  for (int i = 0; i < 48; ++i) {
    pool.add(random.uniform(-20, 20), random.uniform(-20, 20), random.uniform(-20, 20));
  }
  pool.x[5] = kNaN;
  pool.y[17] = kInf;
  for (int length = 0; length <= 40; ++length) {
    for (std::size_t skew : {std::size_t(0), std::size_t(1), std::size_t(3)}) {
      Samples samples;
      samples.x.assign(pool.x.begin(), pool.x.begin() + skew + length);
      samples.y.assign(pool.y.begin(), pool.y.begin() + skew + length);
      samples.z.assign(pool.z.begin(), pool.z.begin() + skew + length);
      for (int levels = 1; levels <= kMaxLevels; ++levels) {
        EXPECT_EQ(compareWithScalar(GetParam(), samples, levels, skew), 0)
            << "length " << length << " skew " << skew << " levels " << levels;
      }
    }
  }
}

TEST_P(CellularBlockKernels, MatchScalarWithoutYOrZ) {
  Samples samples;
  SplitMix64 random(61);
  for (int i = 0; i < 3000; ++i) {
    samples.add(random.uniform(-40, 40), random.uniform(-40, 40), random.uniform(-40, 40));
  }
  for (int absent = 0; absent < 3; ++absent) {
    samples.hasY = absent != 1;  // 0: both given, 1: no y, 2: no z
    samples.hasZ = absent != 2;
    expectSameEverywhere(GetParam(), samples);
  }
  samples.hasY = false;
  samples.hasZ = false;
  expectSameEverywhere(GetParam(), samples);
}

INSTANTIATE_TEST_SUITE_P(Variants, CellularBlockKernels, testing::ValuesIn(noise::kAllVariants),
                         [](const testing::TestParamInfo<Variant>& info) {
                           return std::string(noise::variantName(info.param));
                         });

}  // namespace
