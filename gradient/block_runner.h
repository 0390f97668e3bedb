// Runs a batch kernel over a run of samples in blocks.
//
// runInBlocks (simplex): the first pass forms the lattice of every vector
// of a block (its table reads, whose latencies then overlap), the second
// the arithmetic. A vector that holds a NaN coordinate, and the tail shorter
// than a vector, go to the plain kernel itself, so NaN results come out
// exactly as it makes them. Batch provides: Vector (with kLanes), Lattice
// (with a bool nan), kBlockVectors, load(const double*), zero(),
// lattice(x, y, z), blend(l), store(double*, result) and plainRun (the
// plain kernel over a run).
//
// runInStages (gradnoise): three stages over a block of samples held in
// plain arrays: cells, one vector at a time; the hash chain, one sample at a
// time by scalar reads; the arithmetic, one vector at a time. The hash chain
// runs kHashLead samples ahead of the arithmetic in the same loop, so that
// its dependent reads overlap with vector work. Batch provides: Vector,
// Block, kBlockSamples (a multiple of the lanes), load, zero, store,
// cells(block, s, x, y, z), hashChain(block, s), blend(block, s) and
// plainRun, which takes the tail shorter than a vector.
#ifndef NOISE_GRADIENT_BLOCK_RUNNER_H
#define NOISE_GRADIENT_BLOCK_RUNNER_H

#include <cstdint>

namespace noise {
namespace {

template <typename Batch>
void runInBlocks(const double* x, const double* y, const double* z, double* out,
                 std::int32_t count) {
  constexpr std::int32_t kLanes = Batch::Vector::kLanes;
  const auto zero = Batch::zero();
  typename Batch::Lattice block[Batch::kBlockVectors];
  std::int32_t i = 0;
  while (count - i >= kLanes) {
    const std::int32_t whole = (count - i) / kLanes;
    const std::int32_t vectors = whole < Batch::kBlockVectors ? whole : Batch::kBlockVectors;
    for (std::int32_t n = 0; n < vectors; ++n) {
      const std::int32_t at = i + n * kLanes;
      block[n] = Batch::lattice(Batch::load(x + at), y != nullptr ? Batch::load(y + at) : zero,
                                z != nullptr ? Batch::load(z + at) : zero);
    }
    for (std::int32_t n = 0; n < vectors; ++n) {
      const std::int32_t at = i + n * kLanes;
      Batch::store(out + at, Batch::blend(block[n]));
      if (block[n].nan) {
        Batch::plainRun(x + at, y != nullptr ? y + at : nullptr, z != nullptr ? z + at : nullptr,
                         out + at, kLanes);
      }
    }
    i += vectors * kLanes;
  }
  Batch::plainRun(x + i, y != nullptr ? y + i : nullptr, z != nullptr ? z + i : nullptr,
                   out + i, count - i);
}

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
      Batch::cells(&block, s, Batch::load(x + at), y != nullptr ? Batch::load(y + at) : zero,
                   z != nullptr ? Batch::load(z + at) : zero);
    }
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
