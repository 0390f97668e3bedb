// Improved gradient noise in three dimensions, in double precision.
//
// gradientNoise3(x, y, z): the point lies in a unit cell of the integer
// lattice; each of the cell's eight corners contributes the dot product of a
// hashed edge gradient with the offset from the corner to the point, and the
// contributions are blended by trilinear interpolation weighted with the
// quintic fade 6t^5 - 15t^4 + 10t^3. Coordinates are in lattice units; the
// pattern repeats every 256 units along each axis. The result is returned
// unscaled; it is zero (of either sign) at every lattice point.
//
// Every operation is one rounded IEEE 754 double operation in a fixed order,
// so results are the same bit for bit wherever multiply-adds are not fused.
//
// Domain: finite coordinates c with -2^31 < c < 2^31. A NaN coordinate gives
// NaN. An infinite coordinate, or one at or beyond +-2^31 (whose cell index
// does not fit 32 bits), also gives NaN rather than a meaningless number.
//
// Pure and thread-safe: reads only its arguments and a constant table.
#ifndef NOISE_GRADIENT_GRADIENT_KERNEL_H
#define NOISE_GRADIENT_GRADIENT_KERNEL_H

#include <cstdint>

namespace noise {

// Truncation toward zero, then one less for a coordinate strictly below zero
// (-0.0 gives 0). The floor for non-integers; a negative integer gets the
// cell below it, so its fraction comes out as 1.0. NaN, infinities and values
// whose truncation does not fit 32 bits truncate to -2147483648.
std::int32_t gradientCellIndex(double c);

// (t * (6t - 15) + 10) * ((t * t) * t), each step one rounded operation.
double fade(double t);

// (b - a) * t + a, three rounded operations.
double lerp(double t, double a, double b);

double gradientNoise3(double x, double y, double z);

}  // namespace noise

#endif
