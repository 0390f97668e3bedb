// The oct-file layer's clean-up (host/octave/oct_call.cpp): a gateway call
// that fails once some outputs exist frees every block it made, each once
// and with its own size; one that succeeds hands each block to Octave, which
// frees it once. The allocation of a later output fails on purpose: this
// program replaces the global allocation functions, which Octave's arrays
// and the layer's blocks use, and fails the allocation of a chosen data
// block (any of more than kBlockBytes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "host/octave/oct_call.h"

namespace {

constexpr std::size_t kBlockBytes = 4096;  // the blocks below are 8 KiB or larger
constexpr int kMaxBlocks = 64;

// The data blocks allocated and not freed, and what went wrong freeing.
struct BlockLedger {
  void* live[kMaxBlocks] = {};
  std::size_t bytes[kMaxBlocks] = {};
  int allocations = 0;
  int failAt = -1;  // the allocation, counted from 0, that fails; -1: none
  int wrongSizes = 0;

  int liveCount() const {
    int count = 0;
    for (void* block : live) count += block != nullptr;
    return count;
  }
};
BlockLedger ledger;

void* allocate(std::size_t bytes) {
  if (bytes > kBlockBytes && ledger.allocations++ == ledger.failAt) throw std::bad_alloc();
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) throw std::bad_alloc();
  if (bytes > kBlockBytes) {
    for (int i = 0; i < kMaxBlocks; ++i) {
      if (ledger.live[i] != nullptr) continue;
      ledger.live[i] = block;
      ledger.bytes[i] = bytes;
      break;
    }
  }
  return block;
}

// `bytes` is 0 where the caller did not say the size.
void release(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  for (int i = 0; i < kMaxBlocks; ++i) {
    if (ledger.live[i] != block) continue;
    if (bytes != 0 && bytes != ledger.bytes[i]) ++ledger.wrongSizes;
    ledger.live[i] = nullptr;
    std::free(block);
    return;
  }
  std::free(block);
}

}  // namespace

void* operator new(std::size_t bytes) { return allocate(bytes); }
void* operator new[](std::size_t bytes) { return allocate(bytes); }
void operator delete(void* block) noexcept { release(block, 0); }
void operator delete[](void* block) noexcept { release(block, 0); }
void operator delete(void* block, std::size_t bytes) noexcept { release(block, bytes); }
void operator delete[](void* block, std::size_t bytes) noexcept { release(block, bytes); }

namespace {

// A gateway that makes each output as the modules do (1024 x 1 doubles),
// the odd ones from mxMalloc blocks set into an empty matrix.
void gateway(int nlhs, mxArray* plhs[], int /*nrhs*/, const mxArray* /*prhs*/[]) {
  for (int j = 0; j < nlhs; ++j) {
    if (j % 2 == 0) {
      plhs[j] = mxCreateDoubleMatrix_700(1024, 1, mxREAL);
    } else {
      plhs[j] = mxCreateDoubleMatrix_700(0, 0, mxREAL);
      const int dims[2] = {1024, 1};
      mxSetDimensions_700(plhs[j], dims, 2);
      mxSetPr(plhs[j], static_cast<double*>(mxMalloc(1024 * sizeof(double))));
    }
    mxGetPr(plhs[j])[0] = j;
  }
}

constexpr int kOutputs = 5;

TEST(OctCall, AFailedLaterOutputFreesEveryEarlierBlockOnce) {
  for (int failAt = 0; failAt < kOutputs; ++failAt) {
    SCOPED_TRACE(failAt);
    ledger = BlockLedger{};
    ledger.failAt = failAt;
    EXPECT_THROW(noise::callGateway("test", gateway, octave_value_list(), kOutputs),
                 std::bad_alloc);
    EXPECT_EQ(ledger.allocations, failAt + 1);
    EXPECT_EQ(ledger.liveCount(), 0);
    EXPECT_EQ(ledger.wrongSizes, 0);
  }
}

TEST(OctCall, OctaveTakesEachBlockOverAndFreesItOnce) {
  ledger = BlockLedger{};
  {
    const octave_value_list values =
        noise::callGateway("test", gateway, octave_value_list(), kOutputs);
    ASSERT_EQ(values.length(), kOutputs);
    // One block per output, none copied.
    EXPECT_EQ(ledger.allocations, kOutputs);
    EXPECT_EQ(ledger.liveCount(), kOutputs);
    for (int j = 0; j < kOutputs; ++j) EXPECT_EQ(values(j).array_value()(0), j);
  }
  EXPECT_EQ(ledger.liveCount(), 0);
  EXPECT_EQ(ledger.wrongSizes, 0);
}

}  // namespace
