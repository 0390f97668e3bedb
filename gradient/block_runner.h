// Runs a batch kernel over a run of samples in blocks whose stages pass
// their results on in plain arrays. First the vector stages that read no
// table (lattice, which reads the coordinates, then laterStages), each a
// loop of its own over the block: each is a long chain of dependent
// operations, and the reorder window holds few iterations of a loop that
// did them all. Then, in one loop, the hash chain, one sample at a time by
// scalar reads, kHashLead samples ahead of the arithmetic, one vector at a
// time, so that the chain's dependent reads overlap with vector work. The
// tail shorter than a vector goes to the plain kernel.
//
// Batch provides: Vector (with kLanes), Real (its lanes, which a 0
// converts to), Block, kBlockSamples (a multiple of the lanes),
// load(const double*), store(double*, result), lattice(block, s, x, y, z)
// (one vector), laterStages(block, samples), hashChain(block, s) (one
// sample), blend(block, s) (one vector) and plainRun (the plain kernel over
// a run).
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
  const auto from = [](const double* c, std::int32_t at) {
    return c != nullptr ? c + at : nullptr;
  };
  // A coordinate vector, 0 where the coordinate is absent.
  using Real = typename Batch::Real;
  const auto load = [](const double* c, std::int32_t at) {
    return c != nullptr ? Batch::load(c + at) : Real(0);
  };
  typename Batch::Block block;
  std::int32_t i = 0;
  while (count - i >= kLanes) {
    const std::int32_t whole = (count - i) / kLanes * kLanes;
    const std::int32_t samples = whole < Batch::kBlockSamples ? whole : Batch::kBlockSamples;
    for (std::int32_t s = 0; s < samples; s += kLanes) {
      Batch::lattice(&block, s, load(x, i + s), load(y, i + s), load(z, i + s));
    }
    Batch::laterStages(&block, samples);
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
  Batch::plainRun(x + i, from(y, i), from(z, i), out + i, count - i);
}

}  // namespace
}  // namespace noise

#endif
