// libFuzzer target for one module (NOISE_FUZZ_MODULE): each input is decoded
// into one hostile call, made through the stand-in host, and judged against
// the module's row of the module table. A broken contract or a misuse of the
// host aborts with the call written out; so does anything the sanitizers see.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tests/hostile_calls/hostile_call.h"

namespace {

namespace hostile = noise_testing::hostile;

const hostile::ModuleEntry* module = nullptr;
std::unique_ptr<standin::Module> loaded;
unsigned long long calls = 0;
unsigned long long refusals = 0;
unsigned long long acceptances = 0;

void report() {
  std::fprintf(stderr, "%s: %llu calls made, %llu refused, %llu answered\n", NOISE_FUZZ_MODULE,
               calls, refusals, acceptances);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  module = hostile::findModule(NOISE_FUZZ_MODULE);
  if (module == nullptr) std::abort();
  // Loaded before the first input, so its coverage counters are seen.
  loaded =
      std::make_unique<standin::Module>(NOISE_MATLAB_MODULE_DIR "/" NOISE_FUZZ_MODULE ".mexa64");
  std::atexit(report);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const hostile::CallShape call = hostile::decodeCall(*module, data, size);
  hostile::Verdict verdict;
  try {
    verdict = hostile::runCall(*module, *loaded, call);
  } catch (const standin::HostFault& fault) {
    std::fprintf(stderr, "%s misused the host: %s\n%s\n", NOISE_FUZZ_MODULE, fault.what(),
                 hostile::describeCall(call).c_str());
    std::abort();
  }
  if (!verdict.ran) return 0;
  ++calls;
  ++(verdict.refused ? refusals : acceptances);
  if (!verdict.failure.empty()) {
    std::fprintf(stderr, "%s broke its contract: %s\n%s\n", NOISE_FUZZ_MODULE,
                 verdict.failure.c_str(), hostile::describeCall(call).c_str());
    std::abort();
  }
  return 0;
}
