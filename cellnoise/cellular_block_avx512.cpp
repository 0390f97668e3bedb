// The block kernel with AVX-512: the AVX2 variant's four samples per vector,
// built for AVX-512 F, DQ, BW and VL, whose sixteen more vector registers
// and mask compares the compiler uses at the same width. Built without
// contracted multiply-adds, so that every multiplication and addition rounds
// on its own as in the plain kernel; the caller makes sure that the
// processor has AVX-512. An empty unit on other targets.
#include "simd/exact_arithmetic.h"

#include "simd/target.h"

#if NOISE_TARGET_X86_64

#include "cellnoise/cellular_lanes.h"
#include "simd/lanes_avx2.h"

namespace noise {

void cellularNoiseBlockAvx512(const double* xs, const double* ys, const double* zs,
                              std::int32_t count, std::int32_t levels, CellularBlock* block) {
  evaluateBlock<avx2::Double4>(xs, ys, zs, count, levels, block);
}

}  // namespace noise

#endif
