// The cellnoise module, which evaluates samples in blocks and writes each
// output plane's run of a block in turn, against the scalar kernel called per
// sample: every element of every output, by bits, for array sizes around the
// block length, every level count and every number of outputs. The module
// runs the best variant of this processor; cellular_vector_test compares
// every variant.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cellnoise/cellular_kernel.h"
#include "cellnoise/cellular_variants.h"
#include "tests/standin/module_loader.h"
#include "tests/standin/standin.h"
#include "tests/support/bits.h"
#include "tests/support/module_path.h"
#include "tests/support/random.h"

namespace {

using testing_bits::bitsOf;

struct Shape {
  std::uint64_t rows, columns;
};

// Lengths below, at and beyond one and several blocks, with tails of every
// kind of width.
const Shape kShapes[] = {
    {1, 1}, {3, 1}, {1, 7}, {127, 1}, {128, 1}, {1, 129}, {16, 16}, {255, 1}, {37, 11}, {64, 9},
};

std::vector<double> coordinates(std::size_t count, std::uint64_t seed, double spread) {
  std::vector<double> values(count);
  noise_testing::SplitMix64 random(seed);
  for (double& value : values) value = random.uniform(-spread, spread);
  return values;
}

TEST(CellnoiseBlocks, EveryElementOfEveryOutputMatchesTheScalarKernel) {
  standin::Module module(testing_modules::modulePath("cellnoise"));
  for (const Shape& shape : kShapes) {
    const std::size_t count = shape.rows * shape.columns;
    std::vector<double> xs = coordinates(count, 1 + count, 30.0);
    std::vector<double> ys = coordinates(count, 2 + count, 30.0);
    std::vector<double> zs = coordinates(count, 3 + count, 30.0);
    if (count > 5) xs[count - 2] = std::numeric_limits<double>::quiet_NaN();
    standin::ArrayPtr x = standin::createDouble(shape.rows, shape.columns, xs);
    standin::ArrayPtr y = standin::createDouble(shape.rows, shape.columns, ys);
    standin::ArrayPtr z = standin::createDouble(shape.rows, shape.columns, zs);
    for (int levels = 1; levels <= noise::kMaxLevels; ++levels) {
      standin::ArrayPtr levelsInput = standin::createScalar(levels);
      for (int coordinatesGiven = 1; coordinatesGiven <= 3; ++coordinatesGiven) {
        std::vector<const mxArray*> inputs = {levelsInput.get(), x.get()};
        if (coordinatesGiven >= 2) inputs.push_back(y.get());
        if (coordinatesGiven >= 3) inputs.push_back(z.get());
        for (int outputs = 0; outputs <= 5; ++outputs) {
          SCOPED_TRACE(std::to_string(shape.rows) + "x" + std::to_string(shape.columns) +
                       " levels " + std::to_string(levels) + " coordinates " +
                       std::to_string(coordinatesGiven) + " outputs " + std::to_string(outputs));
          standin::CallOutcome outcome = module.call(outputs, inputs);
          ASSERT_FALSE(outcome.refused) << outcome.message;
          const int made = outputs < 1 ? 1 : outputs;
          int failures = 0;
          for (std::size_t i = 0; i < count; ++i) {
            const noise::Point3 sample{xs[i], coordinatesGiven >= 2 ? ys[i] : 0.0,
                                       coordinatesGiven >= 3 ? zs[i] : 0.0};
            double distances[noise::kMaxLevels];
            noise::Point3 offsets[noise::kMaxLevels];
            std::uint32_t ids[noise::kMaxLevels];
            noise::cellularNoise(sample, levels, distances, offsets, ids);
            for (int k = 0; k < levels; ++k) {
              const double want[5] = {distances[k], static_cast<double>(ids[k]), offsets[k].x,
                                      offsets[k].y, offsets[k].z};
              for (int j = 0; j < made; ++j) {
                const double got = standin::realData(outcome.outputs[j].get())[i + k * count];
                if (bitsOf(got) != bitsOf(want[j]) && ++failures <= 5) {
                  ADD_FAILURE() << "output " << j + 1 << " sample " << i << " level " << k
                                << ": got " << got << ", want " << want[j];
                }
              }
            }
          }
          EXPECT_EQ(failures, 0);
        }
      }
    }
  }
}

}  // namespace
