// The feature-point field and the nearest-point search, checked against
// known values by bit pattern and against an exhaustive search.
#include "cellnoise/cellular_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cellnoise/cellular_tables.h"
#include "tests/support/bits.h"
#include "tests/support/random.h"

namespace noise {
namespace {

using testing_bits::bitsOf;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// sqrt(kFarSquaredDistance) * kInverseDensityAdjustment: what a sample that
// finds no feature point reports as every distance.
constexpr std::uint64_t kNoPointDistanceBits = 0x40A39F3B71636F8Full;  // 2511.616099459999

// Holds one search's output, nearest first. The arrays have room for kMaxLevels entries, but a
// search asked for fewer levels fills only that many from the front.
struct Result {
  double distances[kMaxLevels];
  Point3 offsets[kMaxLevels];
  std::uint32_t ids[kMaxLevels];
};

// Starts from a zeroed Result, so a field the kernel fails to write reads as 0 here. A test that
// expects a 0 must prefill with something else, as the far-distance test below does with its ids.
Result evaluate(double x, double y, double z, std::int32_t levels) {
  Result result{};
  cellularNoise({x, y, z}, levels, result.distances, result.offsets, result.ids);
  return result;
}

// The constants are written as hex floats; each must be the double nearest
// its decimal value, so a slip in a hex digit shows here.
TEST(CellularConstants, AreTheDoublesNearestTheirDecimals) {
  // EXPECT_EQ on doubles allows no tolerance, unlike EXPECT_DOUBLE_EQ, so being one unit in the
  // last place off fails.
  EXPECT_EQ(kDensityAdjustment, 0.39815);
  EXPECT_EQ(kInverseDensityAdjustment, 1.0 / 0.39815);
  EXPECT_EQ(kFarSquaredDistance, 999999.9);
}

TEST(CellularConstants, PointCountTableHasItsKnownMakeUp) {
  int histogram[6] = {};
  int sum = 0;
  std::vector<int> empty;
  for (int index = 0; index < 256; ++index) {
    const int count = kCubePointCount[index];
    // These two checks are ASSERTs because count indexes histogram[6] next; a value outside 0 to 5
    // must end the test before it writes outside the array.
    ASSERT_GE(count, 0);
    ASSERT_LE(count, 5);
    ++histogram[count];
    sum += count;
    if (count == 0) empty.push_back(index);
  }
  EXPECT_EQ(sum, 665);
  // The two totals agree: 41*1 + 92*2 + 55*3 + 35*4 + 27*5 = 665 points over 256 entries. The
  // histogram alone would miss two entries swapped; the list of empty indices at least pins where
  // the zeros are.
  EXPECT_EQ(std::vector<int>(histogram, histogram + 6), (std::vector<int>{6, 41, 92, 55, 35, 27}));
  EXPECT_EQ(empty, (std::vector<int>{12, 17, 60, 75, 92, 210}));
}

struct CubeCase {
  std::int32_t cx, cy, cz;
  std::uint32_t hash;
  std::int32_t pointCount;
  std::uint32_t firstId;
};

TEST(CubeHash, GivesKnownHashesCountsAndFirstIds) {
  const CubeCase cases[] = {
      {0, 0, 0, 0u, 4, 586950981u},
      {1, 0, 0, 702395077u, 4, 2895935286u},
      {-1, -1, -1, 556113777u, 3, 779667506u},
  };
  for (const CubeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << "," << c.cz);
    const std::uint32_t hash = cubeHash(c.cx, c.cy, c.cz);
    EXPECT_EQ(hash, c.hash);
    // The top byte of the hash picks the table entry, so the index cannot exceed 255. For cube
    // (1,0,0), 702395077 >> 24 is 41, and entry 41 must hold 4.
    EXPECT_EQ(kCubePointCount[hash >> 24], c.pointCount);
    // A cube's first point takes its id from the first state after the hash. At the origin the
    // hash is 0 and that state is 586950981.
    EXPECT_EQ(nextState(hash), c.firstId);
  }
}

TEST(CubeHash, WrapsModulo2To32) {
  EXPECT_EQ(cubeHash(kInt32Min, 0, 0), 0x80000000u);  // odd multiplier times 2^31
  // Cube (1,0,0) hashes to 702395077, so -1 must give its negation modulo 2^32, which is
  // 3592572219.
  EXPECT_EQ(cubeHash(-1, 0, 0), 0u - 702395077u);
}

TEST(AddCubeSamples, PlacesTheFirstPointOfTheOriginCube) {
  double distances[kMaxLevels];
  Point3 offsets[kMaxLevels];
  std::uint32_t ids[kMaxLevels];
  // addCubeSamples merges into an existing list rather than starting one, so the distances must
  // hold the far value before the first call. Ids and offsets can stay unset, provided only
  // entries that received a point are read.
  std::fill(distances, distances + kMaxLevels, kFarSquaredDistance);
  addCubeSamples(0, 0, 0, kMaxLevels, {0.0, 0.0, 0.0}, distances, offsets, ids);
  // The cube's four points fill four entries; the fifth stays empty.
  EXPECT_EQ(distances[4], kFarSquaredDistance);
  // Entries are ordered by distance, not by the order in which points are generated, so the first
  // point is looked up by id. The search stops at four because the fifth id was never written.
  const auto first = std::find(ids, ids + 4, 586950981u) - ids;
  ASSERT_LT(first, 4);
  // Offsets run from the sample to the point, in scaled units. With both the sample and the cube's
  // corner at 0, the offset is the point's own position inside the cube.
  EXPECT_EQ(bitsOf(offsets[first].x), bitsOf(0.4845764465862885));
  EXPECT_EQ(bitsOf(offsets[first].y), bitsOf(0.5199786209268495));
  EXPECT_EQ(bitsOf(offsets[first].z), bitsOf(0.5543794698314741));
}

TEST(AddCubeSamples, KeepsTheEarlierOfTwoEqualDistances) {
  double distances[kMaxLevels];
  Point3 offsets[kMaxLevels];
  std::uint32_t ids[kMaxLevels];
  std::fill(distances, distances + kMaxLevels, kFarSquaredDistance);
  addCubeSamples(0, 0, 0, 1, {0.0, 0.0, 0.0}, distances, offsets, ids);
  const double nearest = distances[0];
  const std::uint32_t nearestId = ids[0];

  // A point at exactly the last squared distance is not kept...
  distances[0] = nearest;
  // 7 is a marker that differs from the real id, so it shows whether the entry was replaced.
  // Merging the same cube again offers a point at exactly the stored distance; a "<=" in place of
  // "<" would overwrite the marker.
  ids[0] = 7;
  addCubeSamples(0, 0, 0, 1, {0.0, 0.0, 0.0}, distances, offsets, ids);
  EXPECT_EQ(ids[0], 7u);

  // ...and lands behind an entry merged before it at the same distance.
  distances[0] = nearest;
  ids[0] = 7;
  // With a second, empty level the cut-off is the far value again, so the tied point is accepted
  // and its place in the list is decided by the tie rule alone.
  distances[1] = kFarSquaredDistance;
  addCubeSamples(0, 0, 0, 2, {0.0, 0.0, 0.0}, distances, offsets, ids);
  EXPECT_EQ(ids[0], 7u);
  EXPECT_EQ(ids[1], nearestId);
  EXPECT_EQ(bitsOf(distances[1]), bitsOf(nearest));
}

// Converting an out-of-range double or a NaN to an integer is undefined in C++, so the results
// there are pinned: below -2^31 gives the largest cube, while 2^31 and above, or NaN, gives the
// smallest. Within range, -2.0 must stay -2 although -0.3 goes down to -1.
TEST(CubeCoordinate, IsTheFloorWithinRangeAndFixedOutside) {
  const struct {
    double scaled;
    std::int32_t cube;
  } cases[] = {
      {2.7, 2},
      {-0.3, -1},
      {-2.0, -2},
      {-0.0, 0},
      {0.0, 0},
      {-1e-20, -1},
      {2147483647.5, kInt32Max},
      {-2147483648.0, kInt32Min},
      {-2147483648.5, kInt32Max},
      {-1e300, kInt32Max},
      {-kInf, kInt32Max},
      {2147483648.0, kInt32Min},
      {1e300, kInt32Min},
      {kInf, kInt32Min},
      {kNaN, kInt32Min},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cubeCoordinate(c.scaled), c.cube) << c.scaled;
  }
}

// Both lists need at least `levels` entries, since the test indexes them up to that count.
struct Golden {
  Point3 sample;
  std::int32_t levels;
  std::vector<double> distances;
  std::vector<std::uint32_t> ids;
};

// The first case ties in with the cube hash test: its nearest id, 779667506, is the first id of
// cube (-1,-1,-1), so the nearest point to the origin lies in a neighbouring cube, not in the home
// cube.
TEST(CellularNoise, GivesKnownDistancesAndIds) {
  const Golden cases[] = {
      {{0, 0, 0},
       5,
       {0.6480158862339243, 1.1834939895428926, 1.4138638387560707, 1.5479147412868821,
        1.559864131492893},
       {779667506u, 2226598506u, 3711896046u, 372865459u, 3072618700u}},
      {{1, 2, 3},
       3,
       {0.7778352193768354, 0.930867933118603, 1.2614097356353837},
       {1788603498u, 3314788214u, 1423540619u}},
      {{-1, -2, -3}, 2, {1.6298479019116072, 1.9022340864982459}, {3724770730u, 2105620853u}},
  };
  for (const Golden& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sample.x << "," << c.sample.y << "," << c.sample.z);
    const Result result = evaluate(c.sample.x, c.sample.y, c.sample.z, c.levels);
    for (std::int32_t k = 0; k < c.levels; ++k) {
      // Comparing bits is stricter than ==, which would accept -0.0 for 0.0.
      EXPECT_EQ(bitsOf(result.distances[k]), bitsOf(c.distances[k])) << "level " << k;
      EXPECT_EQ(result.ids[k], c.ids[k]) << "level " << k;
    }
  }
}

TEST(CellularNoise, GivesTheNearestOffsetAndLevelOneAgrees) {
  const Result five = evaluate(0, 0, 0, 5);
  // These offsets are in input units, and their length, sqrt(0.0298 + 0.0127 + 0.3775), is the
  // 0.648 reported as the first distance.
  EXPECT_EQ(bitsOf(five.offsets[0].x), bitsOf(-0.17263397601792504));
  EXPECT_EQ(bitsOf(five.offsets[0].y), bitsOf(-0.11249499500282487));
  EXPECT_EQ(bitsOf(five.offsets[0].z), bitsOf(-0.6143834106118875));
  const Result one = evaluate(0, 0, 0, 1);
  EXPECT_EQ(bitsOf(one.distances[0]), bitsOf(five.distances[0]));
  EXPECT_EQ(one.ids[0], five.ids[0]);
  EXPECT_EQ(bitsOf(one.offsets[0].x), bitsOf(five.offsets[0].x));
}

// Coordinates of 6e9 are finite but scale to about 2.39e9, beyond 2^31 = 2147483648. The cubes
// searched then lie at least some 2.4e8 scaled units away, and the square of that is far above
// kFarSquaredDistance, so no point is merged.
TEST(CellularNoise, SamplesThatFindNoPointReportTheFarDistance) {
  const Point3 samples[] = {
      {kNaN, 0, 0}, {0, kNaN, 0}, {0, 0, kNaN}, {kInf, 0, 0},  {0, -kInf, 0},
      {0, 0, kInf}, {6e9, 0, 0},  {0, -6e9, 0}, {0, 0, 1e300}, {-1e300, 1, 2},
  };
  for (const Point3& s : samples) {
    SCOPED_TRACE(testing::Message() << s.x << "," << s.y << "," << s.z);
    Result result;
    // Result is left unset here and the ids get 99, so the zeros expected below prove that the
    // kernel wrote them.
    std::fill(result.ids, result.ids + kMaxLevels, 99u);
    cellularNoise(s, kMaxLevels, result.distances, result.offsets, result.ids);
    for (int k = 0; k < kMaxLevels; ++k) {
      EXPECT_EQ(bitsOf(result.distances[k]), kNoPointDistanceBits);
      EXPECT_EQ(result.ids[k], 0u);
      // The one double NaN, on every machine.
      EXPECT_EQ(bitsOf(result.offsets[k].x), 0x7FF8000000000000u);
      EXPECT_EQ(bitsOf(result.offsets[k].y), 0x7FF8000000000000u);
      EXPECT_EQ(bitsOf(result.offsets[k].z), 0x7FF8000000000000u);
    }
  }
}

// Every point of all 27 cubes, ranked by squared distance (ties in visiting
// order): what the pruned search must find.
Result exhaustive(const Point3& sample, std::int32_t levels) {
  const Point3 scaled{kDensityAdjustment * sample.x, kDensityAdjustment * sample.y,
                      kDensityAdjustment * sample.z};
  const std::int32_t home[3] = {cubeCoordinate(scaled.x), cubeCoordinate(scaled.y),
                                cubeCoordinate(scaled.z)};
  struct Candidate {
    double d2;
    std::uint32_t id;
    Point3 offset;
  };
  std::vector<Candidate> all;
  // The nesting, x outermost and z innermost, sets the order in which equal distances enter the
  // list. It has to agree with the kernel's order, or tied points would come out swapped.
  for (int ox = -1; ox <= 1; ++ox) {
    for (int oy = -1; oy <= 1; ++oy) {
      for (int oz = -1; oz <= 1; ++oz) {
        // A fresh list for each cube keeps every point, as a cube has at most five. All entries
        // must be spelled out: an omitted one would start at 0.0 and pass for a point at distance
        // zero.
        double d[kMaxLevels] = {kFarSquaredDistance, kFarSquaredDistance, kFarSquaredDistance,
                                kFarSquaredDistance, kFarSquaredDistance};
        Point3 offsets[kMaxLevels];
        std::uint32_t ids[kMaxLevels];
        // Adds in unsigned arithmetic because signed overflow is undefined. 2147483647 + 1 becomes
        // -2147483648, and an offset of -1 converts to 2^32 - 1, which subtracts one.
        const auto wrap = [](std::int32_t c, int o) {
          return static_cast<std::int32_t>(static_cast<std::uint32_t>(c) +
                                           static_cast<std::uint32_t>(o));
        };
        addCubeSamples(wrap(home[0], ox), wrap(home[1], oy), wrap(home[2], oz), kMaxLevels, scaled,
                       d, offsets, ids);
        // Filled entries come first, so the first far distance ends the cube's points. The ids and
        // offsets after it are unset.
        for (int k = 0; k < kMaxLevels && d[k] < kFarSquaredDistance; ++k) {
          all.push_back({d[k], ids[k], offsets[k]});
        }
      }
    }
  }
  // A plain std::sort could reorder candidates with equal d2 and lose the visiting order that
  // settles ties.
  std::stable_sort(all.begin(), all.end(),
                   [](const Candidate& a, const Candidate& b) { return a.d2 < b.d2; });
  Result result{};
  // all[k] is not bounds-checked, so the sample must have at least `levels` points within reach. A
  // NaN sample would leave the list empty.
  for (std::int32_t k = 0; k < levels; ++k) {
    // Takes the root first and scales afterwards. Results are compared by bits, so scaling d2
    // before the root could round differently and fail.
    result.distances[k] = std::sqrt(all[k].d2) * kInverseDensityAdjustment;
    result.ids[k] = all[k].id;
    result.offsets[k] = {all[k].offset.x * kInverseDensityAdjustment,
                         all[k].offset.y * kInverseDensityAdjustment,
                         all[k].offset.z * kInverseDensityAdjustment};
  }
  return result;
}

TEST(CellularNoise, PrunedSearchFindsWhatAnExhaustiveSearchFinds) {
  noise_testing::SplitMix64 random(20261222);
  const auto unit = [&random] { return random.uniform(-1.0, 1.0); };
  std::vector<Point3> samples;
  for (double scale : {1.0, 10.0, 1000.0, 1e6}) {
    for (int n = 0; n < 3000; ++n) {
      // A braced list is evaluated left to right, so x, y and z take their draws in a fixed order
      // and the samples are the same with every compiler.
      samples.push_back({scale * unit(), scale * unit(), scale * unit()});
    }
  }
  // Beside the top of the cube range, where the upper neighbour wraps around.
  const double wrapEdge = 2147483647.5 / kDensityAdjustment;
  // Half an input unit is about 0.2 scaled units, so x stays between 2147483647.3 and
  // 2147483647.7, inside the last cube.
  for (int n = 0; n < 1000; ++n) samples.push_back({wrapEdge + 0.5 * unit(), 3 * unit(), -0.0});

  for (std::size_t n = 0; n < samples.size(); ++n) {
    const Point3& sample = samples[n];
    // Levels cycle from 1 to 5. Each scale has 3000 samples, so each level count gets 600 of them.
    const std::int32_t levels = 1 + static_cast<std::int32_t>(n % kMaxLevels);
    const Result pruned = evaluate(sample.x, sample.y, sample.z, levels);
    const Result full = exhaustive(sample, levels);
    for (std::int32_t k = 0; k < levels; ++k) {
      ASSERT_EQ(bitsOf(pruned.distances[k]), bitsOf(full.distances[k]))
          << sample.x << "," << sample.y << "," << sample.z << " level " << k;
      ASSERT_EQ(pruned.ids[k], full.ids[k]);
      ASSERT_EQ(bitsOf(pruned.offsets[k].x), bitsOf(full.offsets[k].x));
      ASSERT_EQ(bitsOf(pruned.offsets[k].y), bitsOf(full.offsets[k].y));
      ASSERT_EQ(bitsOf(pruned.offsets[k].z), bitsOf(full.offsets[k].z));
    }
  }
}

TEST(CellularNoise, DistancesNeverDecreaseAndOffsetsMatchThem) {
  noise_testing::SplitMix64 random(7);
  for (int n = 0; n < 5000; ++n) {
    const double x = random.uniform(-300.0, 300.0);
    const double y = random.uniform(-300.0, 300.0);
    const double z = random.uniform(-300.0, 300.0);
    const Result r = evaluate(x, y, z, 5);
    for (int k = 0; k < kMaxLevels; ++k) {
      if (k > 0) {
        ASSERT_LE(r.distances[k - 1], r.distances[k]);
      }
      const double length =
          std::sqrt(r.offsets[k].x * r.offsets[k].x + r.offsets[k].y * r.offsets[k].y +
                    r.offsets[k].z * r.offsets[k].z);
      // Equality would be too strict: the offsets are scaled one component at a time before the
      // root, the distance once after it, and the two round differently.
      ASSERT_NEAR(length, r.distances[k], 1e-12);
    }
  }
}

TEST(CellularNoise, TheCubeBeyondTheLastCoordinateWrapsAndAddsNothing) {
  // Home cube 2^31 - 1 on x: its upper neighbour wraps to -2^31, some 2^32
  // scaled units away. The nearest points still lie within reach.
  const double x = 2147483647.5 / kDensityAdjustment;
  // Dividing by the constant and multiplying back can round, so this confirms that x really falls
  // in the last cube before the rest relies on it.
  ASSERT_EQ(cubeCoordinate(kDensityAdjustment * x), kInt32Max);
  const Result r = evaluate(x, 0.25, 0.75, kMaxLevels);
  for (int k = 0; k < kMaxLevels; ++k) {
    // The bound is two scaled units, about 5.02. An entry left empty would report 2511.6, so this
    // also proves that five points were found.
    EXPECT_LT(r.distances[k], 2 * kInverseDensityAdjustment);
    EXPECT_LT(std::fabs(r.offsets[k].x), 2 * kInverseDensityAdjustment);
  }
  // The opposite end: home cube -2^31, whose lower neighbour wraps to 2^31 - 1.
  const Result low = evaluate(-2147483648.0 / kDensityAdjustment, 0.25, 0.75, kMaxLevels);
  for (int k = 0; k < kMaxLevels; ++k) EXPECT_LT(low.distances[k], 2 * kInverseDensityAdjustment);
}

}  // namespace
}  // namespace noise
