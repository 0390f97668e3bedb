// The block kernel with SSE2, which every x86-64 processor has: two samples
// per vector. An empty unit on other targets.
#include "simd/exact_arithmetic.h"

#define NOISE_VARIANT_UNIT_Sse2 1
#include "simd/variant_unit.h"

#if NOISE_VARIANT_UNIT_BUILT

#include "cellnoise/cellular_vector.h"
#include "simd/lanes_sse2.h"

namespace noise {

void cellularNoiseBlockSse2(const double* xs, const double* ys, const double* zs,
                            std::int32_t count, std::int32_t levels, CellularBlock* block) {
  evaluateBlock<sse2::Double2>(xs, ys, zs, count, levels, block);
}

}  // namespace noise

#endif
