// The run kernels of the gradnoise and simplex modules: out[i] = noise(x[i],
// y[i], z[i]) for i = 0..count-1, a null y or z meaning 0 at every sample
// (the ElementwiseKernel binding of elementwise_gateway.h). Each variant
// gives the same bits as the scalar kernels, gradientNoise3 and
// simplexNoise3 (the latter on coordinates rounded to float, its result
// widened).
//
//   ...Scalar  one scalar kernel call per sample;
//   ...Sse2    vectors of four lanes, SSE2 only (every x86-64 processor);
//   ...Avx2    four doubles or eight floats per vector; call only where
//              cpuHasAvx2() (cpu_features.h) is true.
//
// Pure: no state, no allocation; count may be 0.
#ifndef NOISE_GRADIENT_BATCH_KERNELS_H
#define NOISE_GRADIENT_BATCH_KERNELS_H

#include <cstdint>

namespace noise {

void gradientRunScalar(const double* x, const double* y, const double* z, double* out,
                       std::int32_t count);
void gradientRunSse2(const double* x, const double* y, const double* z, double* out,
                     std::int32_t count);
void gradientRunAvx2(const double* x, const double* y, const double* z, double* out,
                     std::int32_t count);

void simplexRunScalar(const double* x, const double* y, const double* z, double* out,
                      std::int32_t count);
void simplexRunSse2(const double* x, const double* y, const double* z, double* out,
                    std::int32_t count);
void simplexRunAvx2(const double* x, const double* y, const double* z, double* out,
                    std::int32_t count);

}  // namespace noise

#endif
