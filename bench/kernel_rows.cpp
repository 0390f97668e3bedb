#include "bench/kernel_rows.h"

#include <cstdio>
#include <list>
#include <string>
#include <utility>

#include "cellnoise/cellular_kernel.h"
#include "cellnoise/cellular_variants.h"
#include "gradient/run_variants.h"
#include "simd/variant.h"

namespace bench {
namespace {

// cellularNoise called once per sample, as the plain block kernel calls it,
// without the block's scratch layout.
double runCellularPerSample(const double* xs, const double* ys, const double* zs, std::int64_t n,
                            int levels) {
  double distances[noise::kMaxLevels];
  noise::Point3 offsets[noise::kMaxLevels];
  std::uint32_t featureIds[noise::kMaxLevels];
  double sum = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    const noise::Point3 sample{xs[i], ys != nullptr ? ys[i] : 0.0, zs != nullptr ? zs[i] : 0.0};
    noise::cellularNoise(sample, levels, distances, offsets, featureIds);
    sum += distances[levels - 1];
  }
  return sum;
}

// A block kernel over the whole array, one block at a time, into one
// scratch block as the gateway uses it.
double runCellularBlocksWith(noise::CellularBlockKernel kernel, const double* xs, const double* ys,
                             const double* zs, std::int64_t n, int levels) {
  noise::CellularBlock block;
  double sum = 0.0;
  for (std::int64_t start = 0; start < n; start += noise::kBlockSamples) {
    const std::int32_t length = static_cast<std::int32_t>(
        n - start < noise::kBlockSamples ? n - start : noise::kBlockSamples);
    kernel(xs + start, ys != nullptr ? ys + start : nullptr, zs != nullptr ? zs + start : nullptr,
           length, levels, &block);
    sum += block.distances[levels - 1][0];
  }
  return sum;
}

template <noise::Variant kVariant>
double runCellularBlocks(const double* xs, const double* ys, const double* zs, std::int64_t n,
                         int levels) {
  return runCellularBlocksWith(noise::cellularBlockKernelFor(kVariant), xs, ys, zs, n, levels);
}

// The variant the gateway would choose on this processor.
double runCellularSelected(const double* xs, const double* ys, const double* zs, std::int64_t n,
                           int levels) {
  return runCellularBlocksWith(noise::selectCellularBlockKernel(), xs, ys, zs, n, levels);
}

// A run kernel over the whole array, in runs of 2^16 samples into one
// scratch run, summing one result of each.
constexpr std::int64_t kRunSamples = std::int64_t{1} << 16;

double runRunKernel(noise::RunKernel kernel, const double* xs, const double* ys, const double* zs,
                    std::int64_t n) {
  static std::vector<double> out(kRunSamples);
  double sum = 0.0;
  for (std::int64_t start = 0; start < n; start += kRunSamples) {
    const std::int32_t length =
        static_cast<std::int32_t>(n - start < kRunSamples ? n - start : kRunSamples);
    kernel(xs + start, ys != nullptr ? ys + start : nullptr, zs != nullptr ? zs + start : nullptr,
           out.data(), length);
    sum += out[0];
  }
  return sum;
}

template <noise::Variant kVariant>
double runGradient(const double* xs, const double* ys, const double* zs, std::int64_t n, int) {
  return runRunKernel(noise::gradientRunFor(kVariant), xs, ys, zs, n);
}
template <noise::Variant kVariant>
double runSimplex(const double* xs, const double* ys, const double* zs, std::int64_t n, int) {
  return runRunKernel(noise::simplexRunFor(kVariant), xs, ys, zs, n);
}

// The variants the gradnoise and simplex modules choose on this processor.
double runGradientSelected(const double* xs, const double* ys, const double* zs, std::int64_t n,
                           int) {
  return runRunKernel(noise::gradientRun, xs, ys, zs, n);
}
double runSimplexSelected(const double* xs, const double* ys, const double* zs, std::int64_t n,
                          int) {
  return runRunKernel(noise::simplexRun, xs, ys, zs, n);
}

using RowRun = double (*)(const double*, const double*, const double*, std::int64_t, int);

// One kernel in every variant, in the order of noise::kAllVariants; a
// variant's row is left out where the kernel lacks it.
struct KernelVariants {
  const char* kernel;
  int maxLevels;
  noise::VariantKernels<RowRun> perVariant;
  RowRun selected;
  bool (*has)(noise::Variant);
};

template <template <noise::Variant> class Run, std::size_t... kIndex>
constexpr noise::VariantKernels<RowRun> everyVariant(std::index_sequence<kIndex...>) {
  return {{Run<noise::kAllVariants[kIndex]>::run...}};
}
template <template <noise::Variant> class Run>
constexpr noise::VariantKernels<RowRun> everyVariant() {
  return everyVariant<Run>(std::make_index_sequence<noise::kVariantCount>());
}

template <noise::Variant kVariant>
struct CellularRow {
  static constexpr RowRun run = runCellularBlocks<kVariant>;
};
template <noise::Variant kVariant>
struct GradientRow {
  static constexpr RowRun run = runGradient<kVariant>;
};
template <noise::Variant kVariant>
struct SimplexRow {
  static constexpr RowRun run = runSimplex<kVariant>;
};

const KernelVariants kKernels[] = {
    {"cellular_block", noise::kMaxLevels, everyVariant<CellularRow>(), runCellularSelected,
     [](noise::Variant v) { return noise::cellularBlockKernelFor(v) != nullptr; }},
    {"gradnoise", 1, everyVariant<GradientRow>(), runGradientSelected,
     [](noise::Variant v) { return noise::gradientRunFor(v) != nullptr; }},
    {"simplex", 1, everyVariant<SimplexRow>(), runSimplexSelected,
     [](noise::Variant v) { return noise::simplexRunFor(v) != nullptr; }},
};

// "cellular_block_sse2" and the like, kept for the life of the process.
const char* rowName(const char* kernel, const char* suffix) {
  static std::list<std::string> names;
  std::string name = std::string(kernel) + "_" + suffix;
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  names.push_back(name);
  return names.back().c_str();
}

}  // namespace

// One row per kernel and variant that this processor runs, and one for the
// variant each module picks; a variant left out is named on stderr.
const std::vector<KernelRow>& kernelRows() {
  static const std::vector<KernelRow> rows = [] {
    std::vector<KernelRow> made = {
        {"cellular_per_sample", noise::kMaxLevels, runCellularPerSample}};
    for (const KernelVariants& kernel : kKernels) {
      for (noise::Variant variant : noise::kAllVariants) {
        const char* missing = !noise::variantBuilt(variant)  ? "not built for this target"
                              : !kernel.has(variant)         ? "the kernel lacks it"
                              : !noise::variantRuns(variant) ? "this processor lacks it"
                                                             : nullptr;
        if (missing != nullptr) {
          std::fprintf(stderr, "left out: %s in %s (%s)\n", kernel.kernel,
                       noise::variantName(variant), missing);
          continue;
        }
        made.push_back({rowName(kernel.kernel, noise::variantName(variant)), kernel.maxLevels,
                        kernel.perVariant[variant]});
      }
      made.push_back({rowName(kernel.kernel, "selected"), kernel.maxLevels, kernel.selected});
    }
    return made;
  }();
  return rows;
}

}  // namespace bench
