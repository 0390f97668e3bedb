// The gateway's walk over blocks and pages, driven alone: every output index
// of the largest accepted counts is reached once, in order, and no index
// arithmetic overflows (the sanitizer build turns an overflow into a
// failure).
#include "cellnoise/page_walk.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "cellnoise/cellular_kernel.h"
#include "cellnoise/cellular_variants.h"

namespace noise {
namespace {

constexpr std::int32_t kInt32Max = 2147483647;

// Checks each range as it comes and keeps only where the walk stands: the
// next sample of the blocks and the next index of every page.
class RecordingSink {
 public:
  RecordingSink(std::int32_t count, std::int32_t levels) : count_(count), levels_(levels) {
    for (std::int32_t k = 0; k < levels; ++k) nextOnPage_[k] = std::size_t(k) * std::size_t(count);
  }

  void block(std::size_t start, std::int32_t length) {
    if (length <= 0 || length > kBlockSamples || start != nextSample_) ++faults_;
    blockStart_ = start;
    blockLength_ = length;
    nextSample_ = start + std::size_t(length);
    nextLevel_ = 0;
    ++blocks_;
  }

  void plane(std::int32_t level, std::size_t first, std::int32_t length) {
    const std::size_t pageStart = std::size_t(level) * std::size_t(count_);
    if (level != nextLevel_ || length != blockLength_ || first != nextOnPage_[level] ||
        first != pageStart + blockStart_ ||
        first + std::size_t(length) > pageStart + std::size_t(count_)) {
      ++faults_;
    }
    nextOnPage_[level] = first + std::size_t(length);
    ++nextLevel_;
    written_ += std::size_t(length);
  }

  // Every page filled to its end, every block's planes all visited.
  bool complete() const {
    for (std::int32_t k = 0; k < levels_; ++k) {
      if (nextOnPage_[k] != std::size_t(k + 1) * std::size_t(count_)) return false;
    }
    return nextSample_ == std::size_t(count_) && (count_ == 0 || nextLevel_ == levels_) &&
           written_ == std::size_t(count_) * std::size_t(levels_);
  }

  long faults() const { return faults_; }
  long blocks() const { return blocks_; }

 private:
  std::int32_t count_;
  std::int32_t levels_;
  std::size_t nextOnPage_[kMaxLevels] = {};
  std::size_t nextSample_ = 0;
  std::size_t blockStart_ = 0;
  std::int32_t blockLength_ = 0;
  std::int32_t nextLevel_ = 0;
  std::size_t written_ = 0;
  long faults_ = 0;
  long blocks_ = 0;
};

void expectFullWalk(std::int32_t count, std::int32_t levels) {
  SCOPED_TRACE(testing::Message() << count << " samples, levels " << levels);
  RecordingSink sink(count, levels);
  walkPages(count, levels, kBlockSamples, sink);
  EXPECT_EQ(sink.faults(), 0);
  EXPECT_TRUE(sink.complete());
  EXPECT_EQ(sink.blocks(), (std::int64_t(count) + kBlockSamples - 1) / kBlockSamples);
}

// The largest sample count the gateway accepts at each level count: 1 x
// 2147483647 samples at levels 1, and count * levels up to 2^31 - 1 beyond.
TEST(PageWalk, ReachesEveryIndexOfTheLargestAcceptedCounts) {
  for (std::int32_t levels = 1; levels <= kMaxLevels; ++levels) {
    expectFullWalk(kInt32Max / levels, levels);
  }
}

TEST(PageWalk, SmallCountsAndPartialBlocks) {
  const std::int32_t counts[] = {
      0, 1, kBlockSamples - 1, kBlockSamples, kBlockSamples + 1, 3 * kBlockSamples + 5};
  for (std::int32_t count : counts) {
    for (std::int32_t levels = 1; levels <= kMaxLevels; ++levels) expectFullWalk(count, levels);
  }
}

}  // namespace
}  // namespace noise
