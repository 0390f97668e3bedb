// The pick tables that the vector kernels read in registers, against
// gradientDot itself: for every entry, the fields as the kernels read them
// select and negate the components that gradientDot adds, bit for bit.
#include "gradient/gradient_picks.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "gradient/permutation.h"
#include "tests/support/bits.h"

namespace {

using testing_bits::bitsOf;

// The fields of one entry, each as the kernels find it: set or not.
struct Fields {
  bool negateA, aIsY, bIsZ, negateB;
};

// a + b as the kernels form it from the fields.
float dotFromFields(Fields f, float x, float y, float z) {
  float a = f.aIsY ? y : x;
  float b = f.bIsZ ? z : y;
  if (f.negateA) a = noise::detail::flipSign(a);
  if (f.negateB) b = noise::detail::flipSign(b);
  return a + b;
}

// Offsets whose sums tell every selection and sign apart.
struct Offsets {
  float x, y, z;
};
constexpr Offsets kOffsets[] = {{1.0f, 2.0f, 4.0f}, {-0.25f, 8.0f, -32.0f}, {0.0f, -0.0f, 0.5f}};

TEST(PickTables, OneBitTablesGiveGradientDotForEveryEntry) {
  const noise::PickPlanes& t = noise::kPickPlanes;
  for (int n = 0; n < 256; ++n) {
    const int word = n >> 5;
    // A read moves entry n to the top bit: shift left by n & 31.
    const auto top = [&](const std::uint32_t* plane) {
      return ((plane[word] << (n & 31)) >> 31) != 0;
    };
    const Fields f{top(t.negateA), top(t.aIsY), top(t.bIsZ), top(t.negateB)};
    for (const Offsets& o : kOffsets) {
      EXPECT_EQ(bitsOf(dotFromFields(f, o.x, o.y, o.z)),
                bitsOf(noise::gradientDot(noise::kPermutation[n], o.x, o.y, o.z)))
          << "entry " << n << ", offsets (" << o.x << ", " << o.y << ", " << o.z << ")";
    }
  }
}

TEST(PickTables, FourBitTableGivesGradientDotForEveryEntry) {
  const noise::PickNibbles& t = noise::kPickNibbles;
  const noise::PickBits& at = noise::kNibbleBits;
  for (int n = 0; n < 256; ++n) {
    // A read moves entry n to bits 28 to 31: shift left by 4 (n & 7).
    const std::uint32_t word = t.words[n >> 3] << (4 * (n & 7));
    const auto bit = [&](int b) { return ((word >> b) & 1u) != 0; };
    const Fields f{bit(at.negateA), bit(at.aIsY), bit(at.bIsZ), bit(at.negateB)};
    for (const Offsets& o : kOffsets) {
      EXPECT_EQ(bitsOf(dotFromFields(f, o.x, o.y, o.z)),
                bitsOf(noise::gradientDot(noise::kPermutation[n], o.x, o.y, o.z)))
          << "entry " << n << ", offsets (" << o.x << ", " << o.y << ", " << o.z << ")";
    }
  }
}

}  // namespace
