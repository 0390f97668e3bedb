// The fixed tables and constants of the feature-point field and of its
// search.
#ifndef NOISE_CELLNOISE_CELLULAR_TABLES_H
#define NOISE_CELLNOISE_CELLULAR_TABLES_H

#include <array>
#include <cstdint>

namespace noise {

// cubeHash multiplies each cube coordinate's 32-bit pattern by its own
// constant; everything wraps modulo 2^32.
inline constexpr std::uint32_t kHashMultiplierX = 702395077u;   // 0x29DDB2C5
inline constexpr std::uint32_t kHashMultiplierY = 915488749u;   // 0x36913FED
inline constexpr std::uint32_t kHashMultiplierZ = 2120969693u;  // 0x7E6B6DDD

// nextState is a linear congruential step modulo 2^32.
inline constexpr std::uint32_t kStateMultiplier = 1402024253u;  // 0x5391313D
inline constexpr std::uint32_t kStateIncrement = 586950981u;    // 0x22FC2945

// A generator state t places a point at the fraction (t + 0.5) * 2^-32 of the
// cube's edge, strictly inside the cube.
inline constexpr double kFractionOffset = 0x1p-1;  // 0.5
inline constexpr double kFractionScale = 0x1p-32;  // 2.3283064365386963e-10

// Number of feature points in a cube, indexed by the top 8 bits of its hash.
// Mostly two or three; six cubes in 256 are empty and about one in ten has five.
inline constexpr std::array<std::int32_t, 256> kCubePointCount = {
    4, 3, 1, 1, 1, 2, 4, 2, 2, 2, 5, 1, 0, 2, 1, 2,  // 0
    2, 0, 4, 3, 2, 1, 2, 1, 3, 2, 2, 4, 2, 2, 5, 1,  // 16
    2, 3, 2, 2, 2, 2, 2, 3, 2, 4, 2, 5, 3, 2, 2, 2,  // 32
    5, 3, 3, 5, 2, 1, 3, 3, 4, 4, 2, 3, 0, 4, 2, 2,  // 48
    2, 1, 3, 2, 2, 2, 3, 3, 3, 1, 2, 0, 2, 1, 1, 2,  // 64
    2, 2, 2, 5, 3, 2, 3, 2, 3, 2, 2, 1, 0, 2, 1, 1,  // 80
    2, 1, 2, 2, 1, 3, 4, 2, 2, 2, 5, 4, 2, 4, 2, 2,  // 96
    5, 4, 3, 2, 2, 5, 4, 3, 3, 3, 5, 2, 2, 2, 2, 2,  // 112
    3, 1, 1, 4, 2, 1, 3, 3, 4, 3, 2, 4, 3, 3, 3, 4,  // 128
    5, 1, 4, 2, 4, 3, 1, 2, 3, 5, 3, 2, 1, 3, 1, 3,  // 144
    3, 3, 2, 3, 1, 5, 5, 4, 2, 2, 4, 1, 3, 4, 1, 5,  // 160
    3, 3, 5, 3, 4, 3, 2, 2, 1, 1, 1, 1, 1, 2, 4, 5,  // 176
    4, 5, 4, 2, 1, 5, 1, 1, 2, 3, 3, 3, 2, 5, 2, 3,  // 192
    3, 2, 0, 2, 1, 1, 4, 2, 1, 3, 2, 1, 2, 2, 3, 2,  // 208
    5, 5, 3, 4, 5, 5, 2, 4, 4, 5, 3, 2, 2, 2, 1, 4,  // 224
    2, 3, 3, 4, 2, 5, 4, 2, 4, 2, 2, 2, 4, 5, 3, 2,  // 240
};

// A neighbour of the home cube by its step, -1, 0 or +1, on each axis.
struct CubeStep {
  std::int8_t x, y, z;
};

// The 26 neighbours of the home cube in search order: faces, then edges,
// then corners. Every search, scalar or vector, visits them in this order.
inline constexpr CubeStep kNeighbourSteps[26] = {
    {-1, 0, 0},  {0, -1, 0},  {0, 0, -1}, {1, 0, 0},  {0, 1, 0},    {0, 0, 1},   {-1, -1, 0},
    {-1, 0, -1}, {0, -1, -1}, {1, 1, 0},  {1, 0, 1},  {0, 1, 1},    {-1, 1, 0},  {-1, 0, 1},
    {0, -1, 1},  {1, -1, 0},  {1, 0, -1}, {0, 1, -1}, {-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1},
    {-1, 1, 1},  {1, -1, -1}, {1, -1, 1}, {1, 1, -1}, {1, 1, 1},
};

}  // namespace noise

#endif
