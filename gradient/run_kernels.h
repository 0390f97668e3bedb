// The run kernels of the gradnoise and simplex modules: out[i] = noise(x[i],
// y[i], z[i]) for i = 0..count-1, a null y or z meaning 0 at every sample
// (the ElementwiseKernel binding of elementwise_gateway.h). Every variant
// gives the bits of the plain kernels, gradientNoise3 and simplexNoise3 (the
// latter on coordinates rounded to float, its result widened).
//
// gradientRunFor and simplexRunFor give a variant's kernel, null when that
// variant is not built for this target; the caller makes sure that the
// processor runs it (variantRuns). gradientRun and simplexRun run the best
// variant of this processor, asked on every call.
//
// Pure: no state, no allocation; count may be 0.
#ifndef NOISE_GRADIENT_RUN_KERNELS_H
#define NOISE_GRADIENT_RUN_KERNELS_H

#include <cstdint>

#include "simd/variant.h"

namespace noise {

using RunKernel = void (*)(const double* x, const double* y, const double* z, double* out,
                           std::int32_t count);

RunKernel gradientRunFor(Variant variant);
RunKernel simplexRunFor(Variant variant);

void gradientRun(const double* x, const double* y, const double* z, double* out,
                 std::int32_t count);
void simplexRun(const double* x, const double* y, const double* z, double* out,
                std::int32_t count);

// The plain variants, one plain kernel call per sample; the vector variants
// hand them their tails shorter than a vector.
void gradientRunPlain(const double* x, const double* y, const double* z, double* out,
                      std::int32_t count);
void simplexRunPlain(const double* x, const double* y, const double* z, double* out,
                     std::int32_t count);

// The vector variants, each defined in its own source and built only for
// its target.
void gradientRunSse2(const double* x, const double* y, const double* z, double* out,
                     std::int32_t count);
void gradientRunAvx2(const double* x, const double* y, const double* z, double* out,
                     std::int32_t count);
void gradientRunNeon(const double* x, const double* y, const double* z, double* out,
                     std::int32_t count);
void simplexRunSse2(const double* x, const double* y, const double* z, double* out,
                    std::int32_t count);
void simplexRunAvx2(const double* x, const double* y, const double* z, double* out,
                    std::int32_t count);
void simplexRunNeon(const double* x, const double* y, const double* z, double* out,
                    std::int32_t count);

}  // namespace noise

#endif
