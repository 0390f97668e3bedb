// The lattice permutation and gradient selection shared by both gradient
// noise kernels.
//
// kPermutation: a fixed permutation of 0..255, stored twice (entry n + 256
// equals entry n). A lattice coordinate is reduced to its low eight bits
// (n & 255) once; every index formed after that is a reduced coordinate, a
// corner offset of 0 or 1 and at most one table entry, so it stays within
// 0..511 and needs no second mask.
//
// gradientDot(hash, x, y, z): the dot product of one of twelve cube-edge
// gradients, picked by the low four bits of hash, with the offset (x, y, z).
// Formed by selection and sign flips only, then one addition in the
// precision of Real (float or double). A component that the hash does not
// select never enters the sum, so a NaN or infinite unselected component
// leaves the result untouched.
//
// Pure and thread-safe: constant data and functions of their arguments only.
#ifndef NOISE_GRADIENT_PERMUTATION_H
#define NOISE_GRADIENT_PERMUTATION_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace noise {

namespace detail {

// The permutation of the reference improved-noise implementation (2002).
inline constexpr std::uint8_t kPermutationHalf[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180,
};

constexpr std::array<std::uint8_t, 512> repeatTwice() {
  std::array<std::uint8_t, 512> table{};
  for (std::size_t n = 0; n < table.size(); ++n) table[n] = kPermutationHalf[n & 255];
  return table;
}

// Negation as IEEE 754 defines it: the sign bit flips and nothing else, so
// +0 becomes -0 and a NaN stays a NaN (with its payload).
template <typename Real>
inline Real flipSign(Real value) {
  using Bits = std::conditional_t<sizeof(Real) == 4, std::uint32_t, std::uint64_t>;
  static_assert(sizeof(Bits) == sizeof(Real), "Real must be float or double");
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  bits ^= Bits{1} << (8 * sizeof(Bits) - 1);
  std::memcpy(&value, &bits, sizeof bits);
  return value;
}

}  // namespace detail

inline constexpr std::array<std::uint8_t, 512> kPermutation = detail::repeatTwice();

template <typename Real>
inline Real gradientDot(std::uint8_t hash, Real x, Real y, Real z) {
  static_assert(std::is_same_v<Real, float> || std::is_same_v<Real, double>,
                "gradientDot works in single or double precision");
  const unsigned h = hash & 15u;
  Real u = h < 8 ? x : y;
  Real v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
  if (h & 1u) u = detail::flipSign(u);
  if (h & 2u) v = detail::flipSign(v);
  return u + v;
}

}  // namespace noise

#endif
