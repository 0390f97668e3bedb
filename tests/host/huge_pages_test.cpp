// The huge-page hint on output blocks: which part of a block is advised, and
// on Linux that exactly that part is marked and nothing in it changes.
#include "host/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::uintptr_t kMiB = 1u << 20;
constexpr std::uintptr_t kBoundary = 0x40000000u;  // a 2 MiB boundary

struct InteriorCase {
  const char* what;
  std::uintptr_t start;
  std::size_t bytes;
  std::uintptr_t begin;  // expected; 0 with bytes 0 for none
  std::size_t spanBytes;
};

TEST(HugePageInterior, WholeAlignedHugePagesOnly) {
  const InteriorCase cases[] = {
      {"aligned, one byte below 4 MiB", kBoundary, 4 * kMiB - 1, 0, 0},
      {"aligned, exactly 4 MiB", kBoundary, 4 * kMiB, kBoundary, 4 * kMiB},
      {"aligned, one byte above 4 MiB", kBoundary, 4 * kMiB + 1, kBoundary, 4 * kMiB},
      // glibc puts a 16-byte header before the data of an mmap'd block.
      {"16 bytes past a boundary, 4 MiB", kBoundary + 16, 4 * kMiB, kBoundary + 2 * kMiB, 2 * kMiB},
      {"16 bytes past a boundary, just below 4 MiB", kBoundary + 16, 4 * kMiB - 1, 0, 0},
      {"16 bytes past a boundary, ends 16 bytes short of one", kBoundary + 16, 6 * kMiB - 32,
       kBoundary + 2 * kMiB, 2 * kMiB},
      {"16 bytes past a boundary, ends on one", kBoundary + 16, 6 * kMiB - 16, kBoundary + 2 * kMiB,
       4 * kMiB},
      {"16 bytes before a boundary", kBoundary - 16, 4 * kMiB + 16, kBoundary, 4 * kMiB},
      {"half way between boundaries", kBoundary + kMiB, 4 * kMiB, kBoundary + 2 * kMiB, 2 * kMiB},
      {"page-aligned only, just above 4 MiB", kBoundary + 4096, 4 * kMiB + 1, kBoundary + 2 * kMiB,
       2 * kMiB},
      {"5 planes of 2^24 doubles, unaligned", kBoundary + 16, std::size_t(5) << 27,
       kBoundary + 2 * kMiB, (std::size_t(5) << 27) - 2 * kMiB},
      {"wraps around the address space", UINTPTR_MAX - 3 * kMiB, 4 * kMiB, 0, 0},
      {"ends at the top of the address space", UINTPTR_MAX - 4 * kMiB + 1, 4 * kMiB, 0, 0},
  };
  for (const InteriorCase& c : cases) {
    const noise::HugePageSpan span = noise::hugePageInterior(c.start, c.bytes);
    EXPECT_EQ(span.begin, c.begin) << c.what;
    EXPECT_EQ(span.bytes, c.spanBytes) << c.what;
  }
}

#if defined(__linux__)

struct Mapping {
  std::uintptr_t begin;
  std::uintptr_t end;
  bool hugePageAdvised;  // "hg" among its VmFlags
};

// This process's mappings that overlap [begin, end).
std::vector<Mapping> mappingsWithin(std::uintptr_t begin, std::uintptr_t end) {
  std::ifstream smaps("/proc/self/smaps");
  std::vector<Mapping> found;
  std::string line;
  Mapping current{0, 0, false};
  bool inside = false;
  while (std::getline(smaps, line)) {
    unsigned long long low = 0;
    unsigned long long high = 0;
    char dash = 0;
    std::istringstream header(line);
    if (header >> std::hex >> low >> dash >> high && dash == '-') {
      current = {std::uintptr_t(low), std::uintptr_t(high), false};
      inside = current.begin < end && current.end > begin;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      current.hugePageAdvised = (line + " ").find(" hg ") != std::string::npos;
      found.push_back(current);
    }
  }
  return found;
}

// Whether advice given by madvise itself shows in /proc/self/smaps: not
// without transparent huge pages, nor under user-mode emulation, whose
// mappings and flags are the emulator's own (it may advise the memory behind
// the guest's itself, so a probe can see advice that the test did not give).
bool adviceIsVisible() {
#if defined(NOISE_TESTS_EMULATED)
  return false;
#else
  std::ifstream modes("/sys/kernel/mm/transparent_hugepage/enabled");
  if (!modes) return false;
  const std::size_t reserve = 6 * kMiB;
  void* area = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return false;
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(area);
  const std::uintptr_t boundary = (base + 2 * kMiB - 1) & ~(2 * kMiB - 1);
  bool visible = madvise(reinterpret_cast<void*>(boundary), 2 * kMiB, MADV_HUGEPAGE) == 0;
  bool seen = false;
  for (const Mapping& m : mappingsWithin(boundary, boundary + 2 * kMiB)) {
    seen = seen || m.hugePageAdvised;
  }
  munmap(area, reserve);
  return visible && seen;
#endif
}

TEST(AdviseHugePages, MarksTheInteriorAndKeepsTheData) {
  if (!adviceIsVisible()) {
    GTEST_SKIP() << "huge-page advice does not show in /proc/self/smaps here "
                    "(no transparent huge pages, or user-mode emulation)";
  }

  // A block of 6 MiB + 1 KiB whose data starts 16 bytes into the page just
  // below a 2 MiB boundary: its interior is the two huge pages from there.
  const std::size_t reserve = 12 * kMiB;
  void* area = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(area, MAP_FAILED);
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(area);
  const std::uintptr_t boundary = (base + 4 * kMiB - 1) & ~(2 * kMiB - 1);
  const std::uintptr_t start = boundary - 4096 + 16;
  const std::size_t bytes = 6 * kMiB + 1024;
  unsigned char* block = reinterpret_cast<unsigned char*>(start);
  for (std::size_t i = 0; i < bytes; ++i) block[i] = static_cast<unsigned char>(i * 131u + 7u);

  noise::adviseHugePages(block, bytes);

  bool same = true;
  for (std::size_t i = 0; i < bytes; ++i) {
    same = same && block[i] == static_cast<unsigned char>(i * 131u + 7u);
  }
  EXPECT_TRUE(same) << "advising changed the block's bytes";
  std::vector<Mapping> advised;
  for (const Mapping& m : mappingsWithin(base, base + reserve)) {
    if (m.hugePageAdvised) advised.push_back(m);
  }
  ASSERT_EQ(advised.size(), 1u);
  EXPECT_EQ(advised[0].begin, boundary);
  EXPECT_EQ(advised[0].end, boundary + 4 * kMiB);
  munmap(area, reserve);
}

TEST(AdviseHugePages, LeavesBlocksBelow4MiBAlone) {
  // Under user-mode emulation the flags shown are the emulator's: its own
  // advice on the memory behind the guest's can mark the area.
  if (!adviceIsVisible()) {
    GTEST_SKIP() << "huge-page advice does not show in /proc/self/smaps here "
                    "(no transparent huge pages, or user-mode emulation)";
  }
  const std::size_t reserve = 8 * kMiB;
  void* area = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(area, MAP_FAILED);
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(area);
  const std::uintptr_t boundary = (base + 2 * kMiB - 1) & ~(2 * kMiB - 1);
  noise::adviseHugePages(reinterpret_cast<void*>(boundary), 4 * kMiB - 1);
  for (const Mapping& m : mappingsWithin(base, base + reserve)) {
    EXPECT_FALSE(m.hugePageAdvised) << std::hex << m.begin << "-" << m.end;
  }
  munmap(area, reserve);
}

#endif

}  // namespace
