// The block kernel with NEON, which every aarch64 processor has: two samples
// per vector. An empty unit on other targets.
#include "simd/exact_arithmetic.h"

#define NOISE_VARIANT_UNIT_Neon 1
#include "simd/variant_unit.h"

#if NOISE_VARIANT_UNIT_BUILT

#include "cellnoise/cellular_vector.h"
#include "simd/lanes_neon.h"

namespace noise {

void cellularNoiseBlockNeon(const double* xs, const double* ys, const double* zs,
                            std::int32_t count, std::int32_t levels, CellularBlock* block) {
  evaluateBlock<neon::Double2>(xs, ys, zs, count, levels, block);
}

}  // namespace noise

#endif
