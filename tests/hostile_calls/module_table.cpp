/*
 * Builds the table once, on the first call, and finds rows in it by name. Each row's message list
 * starts with the shared argument-count texts, followed by texts for a range of coordinate inputs
 * that has to agree with the row's firstCoordinate and maxInputs. Row pointers stay good until the
 * static table is destroyed at program exit.
 */
#include "tests/hostile_calls/module_table.h"

#include <cmath>
#include <cstdint>

#include "tests/support/bits.h"

namespace noise_testing {
namespace hostile {
namespace {

const char* nonNegative(double value) {
  // NaN passes first because it can carry a sign bit; signbit then also catches -0.0, which value
  // < 0 would let through.
  if (std::isnan(value)) return nullptr;
  if (std::signbit(value)) return "a negative distance";
  return nullptr;
}

const char* featureId(double value) {
  // Negating the range test makes NaN fail it, since every ordered comparison with NaN is false;
  // 7.5 is in range but differs from its floor.
  if (!(value >= 0.0 && value <= 4294967295.0) || value != std::floor(value)) {
    return "a feature id that is not an unsigned 32-bit integer";
  }
  return nullptr;
}

// A simplex result is a single-precision value widened to double.
const char* singlePrecision(double value) {
  if (std::isnan(value)) return nullptr;
  // The round trip through float keeps the bits of 0.5 but changes those of 0.1.
  if (testing_bits::bitsOf(static_cast<double>(static_cast<float>(value))) !=
      testing_bits::bitsOf(value)) {
    return "a value that single precision cannot hold";
  }
  return nullptr;
}

std::vector<std::string> countMessages() {
  return {"Too few input arguments.", "Too many input arguments.", "Too many output arguments."};
}

// Both bounds are 1-based and inclusive. With 2 and 4, input 2 gets the element limit text, and
// inputs 3 and 4 are held to the size of input 2.
std::vector<std::string> coordinateMessages(int first, int last) {
  std::vector<std::string> messages;
  const std::string x = std::to_string(first);
  for (int k = first; k <= last; ++k) {
    const std::string n = std::to_string(k);
    messages.push_back("Input " + n + " must be a noncomplex double array.");
    messages.push_back("Input " + n + " must be a full double array, not sparse.");
    if (k == first) {
      messages.push_back("Input " + n + " has too many elements.");
    } else {
      messages.push_back("Input " + n + " must be the same size as input " + x + ".");
    }
  }
  return messages;
}

std::vector<std::string> cellnoiseMessages() {
  std::vector<std::string> messages = countMessages();
  messages.push_back("Input 1 must be a noncomplex scalar double.");
  messages.push_back("The number of levels must be > 0");
  messages.push_back("The maximum number of levels is 5");
  for (const std::string& m : coordinateMessages(2, 4)) messages.push_back(m);
  return messages;
}

std::vector<std::string> elementwiseMessages() {
  std::vector<std::string> messages = countMessages();
  for (const std::string& m : coordinateMessages(1, 3)) messages.push_back(m);
  return messages;
}

}  // namespace

const std::vector<ModuleEntry>& moduleTable() {
  // For cellnoise, slot 0 takes nonNegative, slot 1 featureId, and slots 2 to 4 have no rule.
  static const std::vector<ModuleEntry> table = {
      {"cellnoise",
       2,
       4,
       5,
       true,
       5,
       2,
       OutputLayout::Pages,
       {nonNegative, featureId},
       cellnoiseMessages()},
      {"gradnoise", 1, 3, 1, false, 1, 1, OutputLayout::Plain, {}, elementwiseMessages()},
      {"simplex",
       1,
       3,
       1,
       false,
       1,
       1,
       OutputLayout::Plain,
       {singlePrecision},
       elementwiseMessages()},
  };
  return table;
}

const ModuleEntry* findModule(const std::string& name) {
  for (const ModuleEntry& entry : moduleTable()) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

}  // namespace hostile
}  // namespace noise_testing
