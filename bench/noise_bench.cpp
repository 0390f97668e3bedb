// Nanoseconds per sample of each noise module, called through its gateway in
// the stand-in host, and of each kernel alone, beside the memory stream
// out[i] = (x[i] + y[i]) + z[i] over the same coordinate arrays. Every figure
// is a median over repetitions; the closing table gives each one's ratio to
// the warm stream (the stream into an output that is already touched) of the
// same coordinate pattern, measured in the same run.
//
// Options besides Google Benchmark's own:
//   --samples_log2=N   samples per pattern, 2^N (default 24)
//   --modules=DIR      where the .mexa64 modules are (default: the build's)
//   --reps=N           repetitions of each benchmark (default 3)
// A module whose file is missing is skipped.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/kernel_rows.h"
#include "tests/standin/module_loader.h"
#include "tests/standin/standin.h"
#include "tests/support/random.h"

namespace {

int gSamplesLog2 = 24;
int gRepetitions = 3;
std::string gModuleDir = NOISE_MATLAB_MODULE_DIR;

// ---- Coordinate patterns --------------------------------------------------

struct Pattern {
  std::string name;
  std::int64_t rows = 0;
  std::int64_t columns = 0;
  standin::ArrayPtr x, y, z;  // the gateway's inputs; the kernels read the same data
  std::int64_t count() const { return rows * columns; }
  const double* xs() const { return standin::realData(x.get()); }
  const double* ys() const { return standin::realData(y.get()); }
  const double* zs() const { return standin::realData(z.get()); }
};

void shapePattern(Pattern* pattern) {
  const int rowsLog2 = (gSamplesLog2 + 1) / 2;
  pattern->rows = std::int64_t(1) << rowsLog2;
  pattern->columns = std::int64_t(1) << (gSamplesLog2 - rowsLog2);
  for (standin::ArrayPtr* array : {&pattern->x, &pattern->y, &pattern->z}) {
    *array = standin::createArray(standin::ClassId::Double,
                                  {std::uint64_t(pattern->rows), std::uint64_t(pattern->columns)});
  }
}

// An image of rows x columns samples on a tilted plane, as meshgrid gives it.
Pattern makeGrid() {
  Pattern pattern;
  pattern.name = "grid";
  shapePattern(&pattern);
  double* x = standin::mutableRealData(pattern.x.get());
  double* y = standin::mutableRealData(pattern.y.get());
  double* z = standin::mutableRealData(pattern.z.get());
  const double step = 0.05;
  for (std::int64_t c = 0; c < pattern.columns; ++c) {
    for (std::int64_t r = 0; r < pattern.rows; ++r) {
      const std::int64_t i = r + c * pattern.rows;
      x[i] = step * double(c) - 100.0;
      y[i] = step * double(r) - 100.0;
      z[i] = 0.37 * x[i] - 0.21 * y[i] + 2.5;
    }
  }
  return pattern;
}

// Uniform random coordinates in [-128, 128)^3.
Pattern makeRandom() {
  Pattern pattern;
  pattern.name = "random";
  shapePattern(&pattern);
  // A fixed generator, so every run sees the same coordinates.
  noise_testing::SplitMix64 random(20240611);
  for (standin::ArrayPtr* array : {&pattern.x, &pattern.y, &pattern.z}) {
    double* values = standin::mutableRealData(array->get());
    for (std::int64_t i = 0; i < pattern.count(); ++i) values[i] = random.uniform(-128.0, 128.0);
  }
  return pattern;
}

const Pattern& pattern(int which) {
  static std::unique_ptr<Pattern> patterns[2];
  if (!patterns[which])
    patterns[which] = std::make_unique<Pattern>(which == 0 ? makeGrid() : makeRandom());
  return *patterns[which];
}

const char* patternName(int which) { return which == 0 ? "grid" : "random"; }

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- The memory stream ------------------------------------------------------

void streamInto(const Pattern& p, double* out) {
  const double* x = p.xs();
  const double* y = p.ys();
  const double* z = p.zs();
  const std::int64_t n = p.count();
  for (std::int64_t i = 0; i < n; ++i) out[i] = (x[i] + y[i]) + z[i];
  benchmark::ClobberMemory();
}

void benchStreamWarm(benchmark::State& state, int which) {
  const Pattern& p = pattern(which);
  std::vector<double> out(std::size_t(p.count()), 0.0);  // touched before timing
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    streamInto(p, out.data());
    state.SetIterationTime(secondsSince(start));
  }
  benchmark::DoNotOptimize(out.data());
}

void benchStreamFresh(benchmark::State& state, int which) {
  const Pattern& p = pattern(which);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    // Large blocks come from the system untouched; the stream faults them in.
    auto* out = static_cast<double*>(std::malloc(sizeof(double) * std::size_t(p.count())));
    streamInto(p, out);
    state.SetIterationTime(secondsSince(start));
    benchmark::DoNotOptimize(out);
    std::free(out);
  }
}

// ---- Modules through their gateways ----------------------------------------

struct ModuleRow {
  const char* module;  // file name without .mexa64
  bool takesLevels;    // cellnoise's first input
  int maxLevels;       // levels 1..maxLevels (1 when takesLevels is false)
  int maxOutputs;      // outputs 1..maxOutputs
};

// One line per module; a module whose file is missing is skipped.
constexpr ModuleRow kModules[] = {
    {"cellnoise", true, 5, 5},
    {"gradnoise", false, 1, 1},
    {"simplex", false, 1, 1},
};

std::string modulePath(const char* module) { return gModuleDir + "/" + module + ".mexa64"; }

bool fileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

void benchModule(benchmark::State& state, const ModuleRow* row, int which, int levels,
                 int outputs) {
  static std::map<std::string, std::unique_ptr<standin::Module>> loaded;
  std::unique_ptr<standin::Module>& module = loaded[row->module];
  if (!module) module = std::make_unique<standin::Module>(modulePath(row->module));
  const Pattern& p = pattern(which);
  standin::ArrayPtr levelsInput = standin::createScalar(double(levels));
  std::vector<const mxArray*> inputs;
  if (row->takesLevels) inputs.push_back(levelsInput.get());
  inputs.push_back(p.x.get());
  inputs.push_back(p.y.get());
  inputs.push_back(p.z.get());
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    standin::CallOutcome outcome = module->call(outputs, inputs);
    state.SetIterationTime(secondsSince(start));
    if (outcome.refused) {
      state.SkipWithError(outcome.message.c_str());
      break;
    }
    benchmark::DoNotOptimize(standin::realData(outcome.outputs[0].get()));
  }
}

// ---- Kernels alone ------------------------------------------------------------

void benchKernel(benchmark::State& state, const bench::KernelRow* row, int which, int levels) {
  const Pattern& p = pattern(which);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const double sink = row->run(p.xs(), p.ys(), p.zs(), p.count(), levels);
    state.SetIterationTime(secondsSince(start));
    benchmark::DoNotOptimize(sink);
  }
}

// ---- Registration and the ratio table ---------------------------------------

std::int64_t samples() { return std::int64_t(1) << gSamplesLog2; }

benchmark::internal::Benchmark* configure(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  if (gRepetitions > 1) b->Repetitions(gRepetitions)->ReportAggregatesOnly(true);
  return b;
}

void registerAll() {
  for (int which = 0; which < 2; ++which) {
    const std::string prefix = std::string(patternName(which)) + "/";
    configure(
        benchmark::RegisterBenchmark((prefix + "stream_warm").c_str(), benchStreamWarm, which));
    configure(
        benchmark::RegisterBenchmark((prefix + "stream_fresh").c_str(), benchStreamFresh, which));
    for (const ModuleRow& row : kModules) {
      if (!fileExists(modulePath(row.module))) {
        std::fprintf(stderr, "skipped: %s (no %s)\n", row.module, modulePath(row.module).c_str());
        continue;
      }
      for (int levels = 1; levels <= row.maxLevels; ++levels) {
        for (int outputs = 1; outputs <= row.maxOutputs; ++outputs) {
          std::string name = prefix + row.module;
          if (row.takesLevels)
            name += "/L" + std::to_string(levels) + "/O" + std::to_string(outputs);
          configure(benchmark::RegisterBenchmark(name.c_str(), benchModule, &row, which, levels,
                                                 outputs));
        }
      }
    }
    for (const bench::KernelRow& row : bench::kernelRows()) {
      for (int levels = 1; levels <= row.maxLevels; ++levels) {
        std::string name = prefix + "kernel/" + row.name;
        if (row.maxLevels > 1) name += "/L" + std::to_string(levels);
        configure(benchmark::RegisterBenchmark(name.c_str(), benchKernel, &row, which, levels));
      }
    }
  }
}

// Collects the median of each benchmark (or its single run) and prints the
// ratio table at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal.
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      std::string name = run.run_name.function_name;
      if (order_.count(name) == 0) names_.push_back(name);
      order_[name] = run.GetAdjustedRealTime() * 1e6 / double(samples());  // ms -> ns/sample
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf(
        "\nns per sample (median), %lld samples per pattern; ratio = to the warm stream of "
        "the same pattern\n",
        static_cast<long long>(samples()));
    std::printf("%-36s %12s %10s\n", "benchmark", "ns/sample", "ratio");
    for (const std::string& name : names_) {
      const std::string patternPrefix = name.substr(0, name.find('/') + 1);
      const auto warm = order_.find(patternPrefix + "stream_warm");
      const double ns = order_[name];
      if (warm != order_.end() && warm->second > 0) {
        std::printf("%-36s %12.2f %10.2f\n", name.c_str(), ns, ns / warm->second);
      } else {
        std::printf("%-36s %12.2f %10s\n", name.c_str(), ns, "-");
      }
    }
  }

 private:
  std::vector<std::string> names_;
  std::map<std::string, double> order_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--samples_log2=", 0) == 0) {
      gSamplesLog2 = std::atoi(arg.c_str() + 15);
    } else if (arg.rfind("--reps=", 0) == 0) {
      gRepetitions = std::max(1, std::atoi(arg.c_str() + 7));
    } else if (arg.rfind("--modules=", 0) == 0) {
      gModuleDir = arg.substr(10);
    } else {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  if (gSamplesLog2 < 2 || gSamplesLog2 > 28) {
    std::fprintf(stderr, "--samples_log2 must lie from 2 to 28\n");
    return 2;
  }
  registerAll();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
