// Asks the operating system to back a large fresh output block with huge
// pages before the module's first write into it. A first write into fresh
// memory costs a page fault per 4 KiB page; with transparent huge pages in
// "madvise" mode (the default of Debian and Ubuntu) one fault serves 2 MiB.
// It is a hint only: the values written, the host calls made and the
// messages raised stay the same, and a refusal is ignored. On Linux it is
// one madvise(MADV_HUGEPAGE) over the 2 MiB-aligned interior of the block;
// elsewhere it does nothing.
#ifndef NOISE_HOST_HUGE_PAGES_H
#define NOISE_HOST_HUGE_PAGES_H

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace noise {

constexpr std::size_t kHugePageBytes = std::size_t(1) << 21;  // 2 MiB
// A smaller block may hold no whole aligned huge page at all.
constexpr std::size_t kHugePageMinimumBlockBytes = std::size_t(1) << 22;  // 4 MiB

// The whole huge pages inside a block: `bytes` bytes from `begin` (both
// multiples of kHugePageBytes), or no bytes when the block is smaller than
// kHugePageMinimumBlockBytes or holds no whole huge page.
struct HugePageSpan {
  std::uintptr_t begin;
  std::size_t bytes;
};

constexpr HugePageSpan hugePageInterior(std::uintptr_t start, std::size_t bytes) {
  constexpr std::uintptr_t mask = kHugePageBytes - 1;
  const std::uintptr_t end = start + bytes;
  // A block that wraps around the address space is none a host can hand
  // out; it is left alone, and with it every start whose rounding up wraps.
  if (bytes < kHugePageMinimumBlockBytes || end < start) return {0, 0};
  const std::uintptr_t first = (start + mask) & ~mask;
  const std::uintptr_t last = end & ~mask;
  if (last <= first) return {0, 0};
  return {first, static_cast<std::size_t>(last - first)};
}

// `block` is a fresh block of `bytes` bytes from the host's allocator, or
// null (then nothing is advised).
inline void adviseHugePages(void* block, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (block == nullptr) return;
  const HugePageSpan span = hugePageInterior(reinterpret_cast<std::uintptr_t>(block), bytes);
  if (span.bytes != 0) {
    // Refused where the kernel has no transparent huge pages; the block
    // then simply stays on small pages.
    (void)madvise(reinterpret_cast<void*>(span.begin), span.bytes, MADV_HUGEPAGE);
  }
#else
  (void)block;
  (void)bytes;
#endif
}

}  // namespace noise

#endif
