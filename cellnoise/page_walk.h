// The cellnoise gateway's walk over its outputs: samples a block at a time,
// then, for each level, the run of the block's samples on that level's page.
// Output element i + k * count holds level k of sample i, so page k starts
// count elements after page k - 1.
//
// The walk knows no host and no kernel: the gateway's sink evaluates a block
// and copies its planes, and a test's sink can drive the walk over counts
// near 2^31 without holding any data.
#ifndef NOISE_CELLNOISE_PAGE_WALK_H
#define NOISE_CELLNOISE_PAGE_WALK_H

#include <cstddef>
#include <cstdint>

namespace noise {

// For every block of up to blockSamples samples, in order:
//   sink.block(start, length)          samples start .. start + length - 1;
//   sink.plane(level, first, length)   for level 0 .. levels - 1, where first
//                                      is the output index of sample start on
//                                      that level's page.
// count and levels are the gateway's checked counts (count * levels fits 31
// bits); the indices are formed in std::size_t, so no step of the walk can
// overflow, the step past the last block and the last page included.
template <typename Sink>
void walkPages(std::int32_t count, std::int32_t levels, std::int32_t blockSamples, Sink& sink) {
  const std::size_t samples = count > 0 ? std::size_t(count) : 0;
  const std::size_t step = std::size_t(blockSamples);
  for (std::size_t start = 0; start < samples; start += step) {
    const std::int32_t length =
        static_cast<std::int32_t>(samples - start < step ? samples - start : step);
    sink.block(start, length);
    std::size_t first = start;
    for (std::int32_t k = 0; k < levels; ++k, first += samples) sink.plane(k, first, length);
  }
}

}  // namespace noise

#endif
