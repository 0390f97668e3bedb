// One call of a module through the stand-in host, as a caller of any skill
// or malice might make it, and the judgement of what the module did.
//
// decodeCall turns arbitrary bytes into a call: 0 to 6 inputs and 0 to 7
// outputs wanted, each input of any class, complex or sparse or not, of any
// dimensions (empty, N-D, or so large that it is reported by a hollow array
// that holds no data), and coordinate values drawn from the bytes (NaN,
// infinities, denormals, huge and tiny values among them).
//
// runCall makes the call and holds the module to its row of the module table:
// either it raised exactly the message its check order gives for these
// inputs and made no output, or it filled every output it owes with the right
// dimensions, left no element unwritten, and broke no output value rule.
// A module that misuses the host (a HostFault) is not caught here.
#ifndef NOISE_TESTS_HOSTILE_HOSTILE_CALL_H
#define NOISE_TESTS_HOSTILE_HOSTILE_CALL_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/hostile_calls/module_table.h"
#include "tests/standin/module_loader.h"

namespace noise_testing {
namespace hostile {

// Arrays of more elements than this are made hollow: they report their size
// but hold no data.
inline constexpr std::uint64_t kMaxAllocatedElements = 4096;

struct InputShape {
  standin::ClassId classId = standin::ClassId::Double;
  bool complex = false;
  bool sparse = false;
  std::vector<std::uint64_t> dims{1, 1};
  std::vector<double> values;  // real part of a double array, column-major; the rest is 0
};

struct CallShape {
  int nlhs = 1;
  std::vector<InputShape> inputs;
};

CallShape decodeCall(const ModuleEntry& module, const std::uint8_t* data, std::size_t size);

// True when the array for `input` is hollow (too many elements to allocate).
bool isHollow(const InputShape& input);

// The message the module's check order gives for `call`, or "" when every
// check passes.
std::string expectedMessage(const ModuleEntry& module, const CallShape& call);

struct Verdict {
  bool ran = false;      // false: a call the stand-in host cannot serve (an accepted
                         // call on a hollow array), not made
  bool refused = false;  // the module raised its message
  std::string failure;   // what the module did wrong; empty when it kept its contract
};

Verdict runCall(const ModuleEntry& module, const standin::Module& loaded, const CallShape& call);

std::string describeCall(const CallShape& call);

}  // namespace hostile
}  // namespace noise_testing

#endif
