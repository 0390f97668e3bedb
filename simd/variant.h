// The variants of the vector kernels: the one table that names them. The
// enum, the names, which variants are built for this target, which kernels
// have each variant, the run-time pick and the tests' parameters all follow
// from NOISE_VARIANTS. sources.txt gives each variant's target and flags to
// the build routes (its variant lines list the same names in the same order;
// a test holds the two to each other).
//
// Every answer about the processor is asked anew on each call.
#ifndef NOISE_SIMD_VARIANT_H
#define NOISE_SIMD_VARIANT_H

#include <cstddef>

#include "simd/cpu_features.h"
#include "simd/target.h"

namespace noise {

// The kernels that come in variants; a variant row says which of them have
// it, and each has one source per variant it has.
enum KernelSet : unsigned {
  kCellularBlock = 1u << 0,  // cellnoise/cellular_vector_<variant>.cpp
  kGradientRun = 1u << 1,    // gradient/gradient_vector_<variant>.cpp
  kSimplexRun = 1u << 2,     // gradient/simplex_vector_<variant>.cpp
  kEveryKernel = kCellularBlock | kGradientRun | kSimplexRun,
};

// One row per variant, narrowest first on each target: the pick is the last
// row that the kernel has, that is built here and that the processor runs.
//   X(Id, name, label, built, runs, kernels)
//     Id       the enumerator kId and the suffix of each kernel's function
//              (cellularNoiseBlockAvx2)
//     name     the variant's name in sources.txt and in source file names
//     label    the name shown in test names and reports
//     built    whether this target builds it: the one statement of the
//              variant's target on the C++ side (a constant expression
//              that the preprocessor can evaluate too, simd/variant_unit.h)
//     runs     whether this processor and its system run it, asked when
//              built
//     kernels  the kernels that have it
// NOISE_VARIANTS_WITH(X, a, b) calls X(a, b, Id, name, ...) for every row,
// for the helpers below that name a kernel's functions.
#define NOISE_VARIANTS_WITH(X, a, b)                                                        \
  X(a, b, Plain, plain, "plain", true, true, kEveryKernel)                                  \
  X(a, b, Sse2, sse2, "SSE2", NOISE_TARGET_X86_64 != 0, true, kEveryKernel)                 \
  X(a, b, Avx2, avx2, "AVX2", NOISE_TARGET_X86_64 != 0, cpuHasAvx2(), kEveryKernel)         \
  X(a, b, Avx512, avx512, "AVX512", NOISE_TARGET_X86_64 != 0, cpuHasAvx512(), kEveryKernel) \
  X(a, b, Neon, neon, "NEON", NOISE_TARGET_AARCH64 != 0, true, kEveryKernel)

#define NOISE_VARIANT_ROW_OF(X, unused, Id, name, label, built, runs, kernels) \
  X(Id, name, label, built, runs, kernels)
#define NOISE_VARIANTS(X) NOISE_VARIANTS_WITH(NOISE_VARIANT_ROW_OF, X, ~)

#define NOISE_VARIANT_ENUMERATOR(Id, name, label, built, runs, kernels) k##Id,
enum class Variant { NOISE_VARIANTS(NOISE_VARIANT_ENUMERATOR) };
#undef NOISE_VARIANT_ENUMERATOR

#define NOISE_VARIANT_ROW(Id, name, label, built, runs, kernels) \
  {Variant::k##Id, #name, label, built, kernels},
struct VariantRow {
  Variant variant;
  const char* name;   // as in sources.txt
  const char* label;  // as in test names
  bool built;
  unsigned kernels;
};
inline constexpr VariantRow kVariantRows[] = {NOISE_VARIANTS(NOISE_VARIANT_ROW)};
#undef NOISE_VARIANT_ROW

inline constexpr std::size_t kVariantCount = sizeof kVariantRows / sizeof kVariantRows[0];

#define NOISE_VARIANT_VALUE(Id, name, label, built, runs, kernels) Variant::k##Id,
inline constexpr Variant kAllVariants[] = {NOISE_VARIANTS(NOISE_VARIANT_VALUE)};
#undef NOISE_VARIANT_VALUE

inline constexpr const VariantRow& variantRow(Variant variant) {
  return kVariantRows[static_cast<std::size_t>(variant)];
}

inline const char* variantName(Variant variant) { return variantRow(variant).label; }

inline constexpr bool variantBuilt(Variant variant) { return variantRow(variant).built; }

// Whether the kernels of set have this variant on this target.
inline constexpr bool variantHas(Variant variant, KernelSet kernel) {
  return variantRow(variant).built && (variantRow(variant).kernels & kernel) != 0;
}

inline bool variantRuns(Variant variant) {
  switch (variant) {
#define NOISE_VARIANT_RUNS(Id, name, label, built, runs, kernels) \
  case Variant::k##Id: return (built) && (runs);
    NOISE_VARIANTS(NOISE_VARIANT_RUNS)
#undef NOISE_VARIANT_RUNS
  }
  return false;
}

// A kernel's variants, indexed by Variant: null where the kernel lacks the
// variant or this target does not build it.
template <typename Kernel>
struct VariantKernels {
  Kernel of[kVariantCount];

  Kernel operator[](Variant variant) const { return of[static_cast<std::size_t>(variant)]; }
};

// The helpers of a kernel that comes in variants, whose variant Id's
// function is <prefix>Id (gradientRunAvx2) and whose row bit is set
// (kGradientRun). NOISE_DECLARE_VARIANT_KERNELS(Function, prefix) declares
// every variant's function, of the function type Function;
// NOISE_VARIANT_KERNELS(prefix, set) is the VariantKernels table of the
// kernel's pick: each function where its row has set and this target
// builds it, null for the other rows.
#define NOISE_VARIANT_DECLARATION_OF(Function, prefix, Id, ...) Function prefix##Id;
#define NOISE_DECLARE_VARIANT_KERNELS(Function, prefix) \
  NOISE_VARIANTS_WITH(NOISE_VARIANT_DECLARATION_OF, Function, prefix)
#define NOISE_VARIANT_KERNEL_OF(prefix, set, Id, ...) \
  variantHas(Variant::k##Id, set) ? prefix##Id : nullptr,
#define NOISE_VARIANT_KERNELS(prefix, set)                        \
  {                                                               \
    { NOISE_VARIANTS_WITH(NOISE_VARIANT_KERNEL_OF, prefix, set) } \
  }

// The widest variant of a kernel that this processor runs: the last row the
// kernel has that runs here (plain, which every kernel has, at the least).
// Asked from the widest row down, so that the processor is asked about one
// instruction set only where it has it (a probe can cost microseconds in a
// virtual machine).
template <typename Kernel>
Variant bestVariant(const VariantKernels<Kernel>& kernels) {
  for (std::size_t row = kVariantCount; row-- > 1;) {
    const Variant variant = kAllVariants[row];
    if (kernels[variant] != nullptr && variantRuns(variant)) return variant;
  }
  return Variant::kPlain;
}

}  // namespace noise

#endif
