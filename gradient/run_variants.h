// The run kernels of the gradnoise and simplex modules: out[i] = noise(x[i],
// y[i], z[i]) for i = 0..count-1, a null y or z meaning 0 at every sample
// (the binding of each module to elementwise_gateway.h). Every variant
// gives the bits of the plain kernels, gradientNoise3 and simplexNoise3 (the
// latter on coordinates rounded to float, its result widened).
//
// gradientRunFor and simplexRunFor give a variant's kernel, null when the
// kernel lacks that variant or this target does not build it; the caller
// makes sure that the processor runs it (variantRuns). gradientRunVariant
// and simplexRunVariant give the widest variant of this processor, and
// gradientRun and simplexRun run it, asked on every call.
//
// Pure: no state, no allocation; count may be 0.
#ifndef NOISE_GRADIENT_RUN_VARIANTS_H
#define NOISE_GRADIENT_RUN_VARIANTS_H

#include <cstdint>

#include "simd/variant.h"

namespace noise {

using RunFunction = void(const double* x, const double* y, const double* z, double* out,
                         std::int32_t count);
using RunKernel = RunFunction*;

RunKernel gradientRunFor(Variant variant);
RunKernel simplexRunFor(Variant variant);

// The variants that the modules run on this processor.
Variant gradientRunVariant();
Variant simplexRunVariant();

void gradientRun(const double* x, const double* y, const double* z, double* out,
                 std::int32_t count);
void simplexRun(const double* x, const double* y, const double* z, double* out, std::int32_t count);

// Each variant's kernels, gradientRunPlain, simplexRunSse2 and so on: one
// source each, for the variants whose row has kGradientRun or kSimplexRun.
// The plain ones make one plain kernel call per sample; the vector variants
// hand them their tails shorter than a vector.
NOISE_DECLARE_VARIANT_KERNELS(RunFunction, gradientRun)
NOISE_DECLARE_VARIANT_KERNELS(RunFunction, simplexRun)

}  // namespace noise

#endif
