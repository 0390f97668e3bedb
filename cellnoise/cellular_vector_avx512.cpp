// The block kernel with AVX-512, built for AVX-512 F, DQ, BW and VL and
// without contracted multiply-adds, so that every multiplication and
// addition rounds on its own as in the plain kernel; the caller makes sure
// that the processor has AVX-512. An empty unit on other targets.
//
// Every level searches eight samples per vector. At one level, where most
// vectors of random input take their samples one at a time with a cube's
// points across the lanes, eight lanes hold all five points a cube may
// have: no cube needs a second vector, nor the branch that asks for one.
#include "simd/exact_arithmetic.h"

#define NOISE_VARIANT_UNIT_Avx512 1
#include "simd/variant_unit.h"

#if NOISE_VARIANT_UNIT_BUILT

#include "cellnoise/cellular_vector.h"
#include "simd/lanes_avx512.h"

namespace noise {

void cellularNoiseBlockAvx512(const double* xs, const double* ys, const double* zs,
                              std::int32_t count, std::int32_t levels, CellularBlock* block) {
  evaluateBlock<avx512::Double8>(xs, ys, zs, count, levels, block);
}

}  // namespace noise

#endif
