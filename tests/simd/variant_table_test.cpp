// The variant table of simd/variant.h held to sources.txt, from which the
// build routes take each variant's target and flags, and the fast path
// guarded: each module must run the widest variant of its kernel that this
// processor runs, so that a pick that falls back to a narrower variant (or
// to plain) fails here on every run, on every machine with a vector unit.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cellnoise/cellular_variants.h"
#include "gradient/run_variants.h"
#include "simd/target.h"
#include "simd/variant.h"

namespace {

using noise::Variant;

struct ListedVariant {
  std::string name, target;
};

struct SourcesList {
  std::vector<ListedVariant> variants;
  std::set<std::string> sources;  // "<module> <file> <variant>", every vector line expanded
};

SourcesList readSourcesList() {
  SourcesList list;
  std::ifstream in(NOISE_SOURCES_LIST);
  EXPECT_TRUE(in) << "cannot read " << NOISE_SOURCES_LIST;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "variant") {
      ListedVariant variant;
      words >> variant.name >> variant.target;
      list.variants.push_back(variant);
    } else if (kind == "source") {
      std::string module, file;
      words >> module >> file;
      list.sources.insert(module + " " + file + " plain");
    } else if (kind == "vector") {
      // One source per variant named: the pattern with <variant> replaced.
      std::string module, pattern, variant;
      words >> module >> pattern;
      const std::string placeholder = "<variant>";
      const std::size_t at = pattern.find(placeholder);
      EXPECT_NE(at, std::string::npos) << line;
      if (at == std::string::npos) continue;
      while (words >> variant) {
        std::string file = pattern;
        file.replace(at, placeholder.size(), variant);
        list.sources.insert(module + " " + file + " " + variant);
      }
    }
  }
  return list;
}

const char* thisTarget() {
  return NOISE_TARGET_X86_64 ? "x86_64" : NOISE_TARGET_AARCH64 ? "aarch64" : "another";
}

TEST(VariantTable, SourcesListNamesTheTableVariantsInOrderWithTheTargetsThatBuildThem) {
  const SourcesList list = readSourcesList();
  ASSERT_EQ(list.variants.size(), noise::kVariantCount);
  for (std::size_t i = 0; i < noise::kVariantCount; ++i) {
    const noise::VariantRow& row = noise::kVariantRows[i];
    EXPECT_EQ(list.variants[i].name, row.name);
    const bool builtHere =
        list.variants[i].target == "any" || list.variants[i].target == thisTarget();
    EXPECT_EQ(builtHere, row.built) << row.name << " has target " << list.variants[i].target;
  }
}

// A kernel, its module and the file of its source in a vector variant.
struct KernelSources {
  noise::KernelSet kernel;
  const char* module;
  const char* prefix;  // <prefix><variant>.cpp
  bool (*has)(Variant);
};

const KernelSources kKernels[] = {
    {noise::kCellularBlock, "cellnoise", "cellnoise/cellular_vector_",
     [](Variant v) { return noise::cellularBlockKernelFor(v) != nullptr; }},
    {noise::kGradientRun, "gradnoise", "gradient/gradient_vector_",
     [](Variant v) { return noise::gradientRunFor(v) != nullptr; }},
    {noise::kSimplexRun, "simplex", "gradient/simplex_vector_",
     [](Variant v) { return noise::simplexRunFor(v) != nullptr; }},
};

// A kernel has a vector variant exactly where the variant's row says so:
// its pick offers it on the targets that build it, and sources.txt lists its
// source.
TEST(VariantTable, EachKernelHasTheVariantsOfItsRowsAndASourceForEach) {
  const SourcesList list = readSourcesList();
  for (const KernelSources& kernel : kKernels) {
    EXPECT_TRUE(kernel.has(Variant::kPlain)) << kernel.module;
    for (const noise::VariantRow& row : noise::kVariantRows) {
      if (row.variant == Variant::kPlain) continue;
      const bool inRow = (row.kernels & kernel.kernel) != 0;
      EXPECT_EQ(kernel.has(row.variant), inRow && row.built) << kernel.module << " " << row.name;
      const std::string source =
          std::string(kernel.module) + " " + kernel.prefix + row.name + ".cpp " + row.name;
      EXPECT_EQ(list.sources.count(source), inRow ? 1u : 0u) << source;
    }
  }
}

// The widest variant of a kernel that this processor runs, from the table
// alone: the last row that the kernel has and that runs here.
Variant widestRunning(bool (*has)(Variant)) {
  Variant widest = Variant::kPlain;
  for (Variant variant : noise::kAllVariants) {
    if (has(variant) && noise::variantRuns(variant)) widest = variant;
  }
  return widest;
}

TEST(FastPath, EachModuleRunsTheWidestVariantThisProcessorRuns) {
  const Variant cellular = widestRunning(kKernels[0].has);
  const Variant gradient = widestRunning(kKernels[1].has);
  const Variant simplex = widestRunning(kKernels[2].has);
  EXPECT_EQ(noise::variantName(noise::cellularBlockVariant()), noise::variantName(cellular));
  EXPECT_EQ(noise::selectCellularBlockKernel(), noise::cellularBlockKernelFor(cellular));
  EXPECT_EQ(noise::variantName(noise::gradientRunVariant()), noise::variantName(gradient));
  EXPECT_EQ(noise::variantName(noise::simplexRunVariant()), noise::variantName(simplex));
}

#if NOISE_TARGET_X86_64 || NOISE_TARGET_AARCH64
// Where the target has a vector unit, a module never runs plain.
TEST(FastPath, NoModuleRunsPlainWhereTheTargetHasVectors) {
  EXPECT_NE(noise::cellularBlockVariant(), Variant::kPlain);
  EXPECT_NE(noise::gradientRunVariant(), Variant::kPlain);
  EXPECT_NE(noise::simplexRunVariant(), Variant::kPlain);
}
#endif

}  // namespace
