// Runs a batch kernel over a run of samples in blocks, in four stages over
// a block of samples held in plain arrays: the lattice, one vector at a
// time; the weights, one vector at a time, in a loop of its own because
// the lattice's chains of dependent operations are long and the reorder
// window holds few of them; the hash chain, one sample at a time by scalar
// reads; the arithmetic, one vector at a time. The hash chain runs
// kHashLead samples ahead of the arithmetic in the same loop, so that its
// dependent reads overlap with vector work. The tail shorter than a vector
// goes to the plain kernel.
//
// Batch provides: Vector (with kLanes), Block, kBlockSamples (a multiple of
// the lanes), load(const double*), zero(), store(double*, result),
// lattice(block, s, x, y, z), weights(block, s), hashChain(block, s),
// blend(block, s) and plainRun (the plain kernel over a run).
#ifndef NOISE_GRADIENT_BLOCK_RUNNER_H
#define NOISE_GRADIENT_BLOCK_RUNNER_H

#include <cstdint>

namespace noise {
namespace {

template <typename Batch>
void runInStages(const double* x, const double* y, const double* z, double* out,
                 std::int32_t count) {
  constexpr std::int32_t kLanes = Batch::Vector::kLanes;
  constexpr std::int32_t kHashLead = 2 * kLanes;
  const auto zero = Batch::zero();
  typename Batch::Block block;
  std::int32_t i = 0;
  while (count - i >= kLanes) {
    const std::int32_t whole = (count - i) / kLanes * kLanes;
    const std::int32_t samples = whole < Batch::kBlockSamples ? whole : Batch::kBlockSamples;
    for (std::int32_t s = 0; s < samples; s += kLanes) {
      const std::int32_t at = i + s;
      Batch::lattice(&block, s, Batch::load(x + at), y != nullptr ? Batch::load(y + at) : zero,
                     z != nullptr ? Batch::load(z + at) : zero);
    }
    for (std::int32_t s = 0; s < samples; s += kLanes) Batch::weights(&block, s);
    const std::int32_t lead = samples < kHashLead ? samples : kHashLead;
    for (std::int32_t s = 0; s < lead; ++s) Batch::hashChain(&block, s);
    std::int32_t s = 0;
    for (; s + kHashLead < samples; s += kLanes) {
      for (std::int32_t h = s + kHashLead; h < s + kHashLead + kLanes; ++h) {
        Batch::hashChain(&block, h);
      }
      Batch::store(out + i + s, Batch::blend(block, s));
    }
    for (; s < samples; s += kLanes) Batch::store(out + i + s, Batch::blend(block, s));
    i += samples;
  }
  Batch::plainRun(x + i, y != nullptr ? y + i : nullptr, z != nullptr ? z + i : nullptr,
                   out + i, count - i);
}

}  // namespace
}  // namespace noise

#endif
