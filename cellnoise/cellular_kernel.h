// Cellular (feature-point) noise at one sample point.
//
// Space is scaled by kDensityAdjustment and cut into unit cubes; each cube
// holds 0 to 5 feature points that follow from its integer coordinates alone,
// so all of space holds one fixed, infinite field of points. cellularNoise
// finds the `levels` feature points nearest to a sample and reports, nearest
// first, the distance to each (input units), its 32-bit id and the vector from
// the sample to it (input units).
//
// Non-finite samples, and samples whose scaled coordinates lie outside
// [-2^31, 2^31), find no feature point: every distance is then
// sqrt(kFarSquaredDistance) * kInverseDensityAdjustment, every id 0 and every
// offset component NaN.
//
// Pure: reads only constant tables, allocates nothing, cannot fail, and gives
// the same bits for the same sample on every call; safe on any thread.
#ifndef NOISE_CELLNOISE_CELLULAR_KERNEL_H
#define NOISE_CELLNOISE_CELLULAR_KERNEL_H

#include <cstdint>

namespace noise {

struct Point3 {
  double x;
  double y;
  double z;
};

// Largest number of levels the module reports.
inline constexpr std::int32_t kMaxLevels = 5;

inline constexpr double kDensityAdjustment = 0x1.97b4a2339c0ecp-2;         // 0.39815
inline constexpr double kInverseDensityAdjustment = 0x1.417ca3f5539e6p+1;  // 1 / 0.39815
inline constexpr double kFarSquaredDistance = 0x1.e847fcccccccdp+19;       // 999999.9

std::uint32_t cubeHash(std::int32_t cx, std::int32_t cy, std::int32_t cz);
std::uint32_t nextState(std::uint32_t state);

// Merges every feature point of cube (cx, cy, cz) into the ranked lists,
// which hold squared distances and offsets in scaled units while a search
// runs.
void addCubeSamples(std::int32_t cx, std::int32_t cy, std::int32_t cz, std::int32_t levels,
                    const Point3& scaledSample, double* distances, Point3* offsets,
                    std::uint32_t* featureIds);

// Fills entries 0 to levels - 1 of the three lists, nearest first. levels
// must be at least 1 and each list must have room for that many entries.
void cellularNoise(const Point3& sample, std::int32_t levels, double* distances, Point3* offsets,
                   std::uint32_t* featureIds);

// The home cube coordinate of a scaled coordinate: its floor, with NaN and
// values of 2^31 or more giving -2^31 and values below -2^31 giving 2^31 - 1.
std::int32_t cubeCoordinate(double scaled);

}  // namespace noise

#endif
