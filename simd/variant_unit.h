// Whether this target builds the variant of the unit that includes this
// header, read from the built column of NOISE_VARIANTS, so that a variant's
// target is written in the table alone. A variant's unit names its variant
// by the row's Id, includes this header, and holds its kernel only where
// NOISE_VARIANT_UNIT_BUILT is 1 (an empty unit elsewhere):
//   #define NOISE_VARIANT_UNIT_Avx2 1
//   #include "simd/variant_unit.h"
//   #if NOISE_VARIANT_UNIT_BUILT
//   ... the kernel over the variant's lanes ...
//   #endif
// The other rows' NOISE_VARIANT_UNIT_<Id> are not defined, and the
// preprocessor reads an identifier that is not a macro as 0.
#ifndef NOISE_SIMD_VARIANT_UNIT_H
#define NOISE_SIMD_VARIANT_UNIT_H

#include "simd/variant.h"

#define NOISE_VARIANT_UNIT_ROW(Id, name, label, built, runs, kernels) \
  || (NOISE_VARIANT_UNIT_##Id && (built))
#define NOISE_VARIANT_UNIT_BUILT (0 NOISE_VARIANTS(NOISE_VARIANT_UNIT_ROW))

#endif
