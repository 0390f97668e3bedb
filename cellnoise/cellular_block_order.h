// The order in which the vectors of one block take its samples: by octant
// of their home cubes (a counting sort), unless most vectors as they come
// lie in one home cube each. Each result goes back to its sample's index.
#ifndef NOISE_CELLNOISE_CELLULAR_BLOCK_ORDER_H
#define NOISE_CELLNOISE_CELLULAR_BLOCK_ORDER_H

#include <cstdint>

#include "cellnoise/cellular_kernel.h"
#include "cellnoise/cellular_lanes.h"
#include "cellnoise/cellular_variants.h"

namespace noise {
namespace {

// Which half of its home cube a sample lies in on each axis, a bit per axis
// and lane. Samples of one octant need mostly the same neighbours, so a
// vector of them visits few cubes that only some of its lanes need. Also
// whether the lanes share one home cube.
template <class T>
int octants(const double* xs, const double* ys, const double* zs, std::int32_t i, bool* oneCube) {
  using V = typename T::Real;
  const V s[3] = {kDensityAdjustment * T::load(xs + i),
                  kDensityAdjustment * (ys != nullptr ? T::load(ys + i) : V(0.0)),
                  kDensityAdjustment * (zs != nullptr ? T::load(zs + i) : V(0.0))};
  int codes = 0;
  *oneCube = true;
  for (int axis = 0; axis < 3; ++axis) {
    const V cube = T::toReal(T::floorIndex(s[axis]));
    const V fraction = s[axis] - cube;
    codes |= T::bits(fraction >= 0.5) << (axis * T::kLanes);
    *oneCube = *oneCube && uniform<T>(cube);
  }
  return codes;
}

// Sample i of a block in order is the block's sample i; the coordinates of
// an axis without an array are 0.
struct InOrder {
  alignas(32) std::int32_t slots[kBlockSamples];
  alignas(32) double zeros[kBlockSamples];
};
constexpr InOrder inOrder() {
  InOrder table{};
  for (int i = 0; i < kBlockSamples; ++i) table.slots[i] = i;
  return table;
}
constexpr InOrder kInOrder = inOrder();

// A block's samples in the order the vectors take them: sample i of the
// order lies at (x[i], y[i], z[i]) and is the block's slots[i]. In order,
// these are the block's own arrays; sorted, the copies below.
struct BlockOrder {
  const std::int32_t* slots;
  const double* x;
  const double* y;
  const double* z;
  bool inOrder;  // slots[i] is i
  alignas(32) std::int32_t sortedSlots[kBlockSamples];
  alignas(32) double sortedX[kBlockSamples];
  alignas(32) double sortedY[kBlockSamples];
  alignas(32) double sortedZ[kBlockSamples];
};

// The first vectorCount samples of the block in octant order, or as they
// come where most vectors lie in one home cube each (an image): sorting
// would mix samples of neighbouring cubes into one vector. At one level the
// lanes of a vector in several home cubes take their samples one at a time,
// so the order does not matter there either. Samples in order are read
// where they lie, all count of them.
template <class T, int kLevels>
void orderBlock(const double* xs, const double* ys, const double* zs, std::int32_t vectorCount,
                BlockOrder* order) {
  constexpr int kOctants = 8;
  std::uint8_t octant[kBlockSamples];
  std::int32_t inOneCube = 0;
  for (std::int32_t i = 0; kLevels > 1 && i < vectorCount; i += T::kLanes) {
    bool oneCube;
    const int codes = octants<T>(xs, ys, zs, i, &oneCube);
    inOneCube += oneCube ? T::kLanes : 0;
    for (int j = 0; j < T::kLanes; ++j) {
      const auto bitOf = [&](int axis) { return (codes >> (axis * T::kLanes + j)) & 1; };
      octant[i + j] = static_cast<std::uint8_t>(bitOf(0) | (bitOf(1) << 1) | (bitOf(2) << 2));
    }
  }
  order->inOrder = kLevels == 1 || 2 * inOneCube >= vectorCount;
  if (order->inOrder) {
    order->slots = kInOrder.slots;
    order->x = xs;
    order->y = ys != nullptr ? ys : kInOrder.zeros;
    order->z = zs != nullptr ? zs : kInOrder.zeros;
    return;
  }
  std::int32_t starts[kOctants + 1] = {};
  for (std::int32_t i = 0; i < vectorCount; ++i) ++starts[octant[i] + 1];
  for (int o = 0; o < kOctants; ++o) starts[o + 1] += starts[o];
  for (std::int32_t i = 0; i < vectorCount; ++i) {
    const std::int32_t at = starts[octant[i]]++;
    order->sortedSlots[at] = i;
    order->sortedX[at] = xs[i];
    order->sortedY[at] = ys != nullptr ? ys[i] : 0.0;
    order->sortedZ[at] = zs != nullptr ? zs[i] : 0.0;
  }
  order->slots = order->sortedSlots;
  order->x = order->sortedX;
  order->y = order->sortedY;
  order->z = order->sortedZ;
}

}  // namespace
}  // namespace noise

#endif
