// The block kernel with AVX2: four samples per vector. Built with -mavx2 and
// without FMA, so that every multiplication and addition rounds on its own as
// in the plain kernel; the caller makes sure that the processor has AVX2. An
// empty unit on other targets.
#include "simd/exact_arithmetic.h"

#define NOISE_VARIANT_UNIT_Avx2 1
#include "simd/variant_unit.h"

#if NOISE_VARIANT_UNIT_BUILT

#include "cellnoise/cellular_vector.h"
#include "simd/lanes_avx2.h"

namespace noise {

void cellularNoiseBlockAvx2(const double* xs, const double* ys, const double* zs,
                            std::int32_t count, std::int32_t levels, CellularBlock* block) {
  evaluateBlock<avx2::Double4>(xs, ys, zs, count, levels, block);
}

}  // namespace noise

#endif
