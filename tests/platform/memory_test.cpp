#include <gtest/gtest.h>
#include <sys/mman.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/PlatformMemory.h"
#include "support/MappedPages.h"

namespace {

// A prefault makes pages, never writes: written bytes, the fresh zeros after them and the bytes
// around the block stay, whatever the block's size and its start within a page.
TEST(PlatformMemory, APrefaultLeavesEveryByteAsItWas) {
  struct Case {
    std::size_t offset;
    std::size_t bytes;
  };
  const std::size_t page = platform::MemoryPageSize();
  const Case cases[] = {{0, 0}, {0, 4096}, {100, 128 * 1024 - 1}, {0, 128 * 1024},
                        {100, 256 * 1024 - 1}, {0, 256 * 1024}, {33, 600 * 1024 + 7}, {page, 1 << 20}};
  const std::size_t reserved = 2 << 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", " << c.bytes << " bytes");
    auto* base = static_cast<std::uint8_t*>(platform::ReserveAddressRange(reserved));
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(platform::CommitPages(base, 0, reserved));
    // Written: the first half of the block and a byte on each side of it; the rest is fresh.
    for (std::size_t i = 0; i < c.bytes / 2; ++i) base[c.offset + i] = static_cast<std::uint8_t>(i * 7 + 1);
    if (c.offset > 0) base[c.offset - 1] = 0x5A;
    base[c.offset + c.bytes] = 0xA5;
    platform::PrefaultLargeBlock(base + c.offset, c.bytes);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < c.bytes; ++i) {
      const std::uint8_t expected = i < c.bytes / 2 ? static_cast<std::uint8_t>(i * 7 + 1) : 0;
      if (base[c.offset + i] != expected) ++changed;
    }
    EXPECT_EQ(changed, 0u);
    if (c.offset > 0) {
      EXPECT_EQ(base[c.offset - 1], 0x5A);
    }
    EXPECT_EQ(base[c.offset + c.bytes], 0xA5);
    platform::ReleaseAddressRange(base);
  }
  platform::PrefaultLargeBlock(nullptr, 1 << 20);
}

// How many of a block's pages from base are in memory after a prefault of its bytes; the block is
// reserved and committed fresh, with none of its pages made.
std::size_t PagesMadeByPrefault(std::size_t bytes) {
  auto* base = static_cast<std::uint8_t*>(platform::ReserveAddressRange(bytes));
  if (base == nullptr || !platform::CommitPages(base, 0, bytes)) return 0;
  platform::PrefaultLargeBlock(base, bytes);
  std::vector<unsigned char> states(bytes / platform::MemoryPageSize());
  std::size_t made = 0;
  if (mincore(base, bytes, states.data()) == 0)
    for (unsigned char state : states) made += state & 1;
  platform::ReleaseAddressRange(base);
  return made;
}

// From 128 KiB up, the size from which the heap maps a block fresh, a block's pages are made at
// once; a smaller block, which mostly lies in pages the heap holds, is left to fault.
TEST(PlatformMemory, APrefaultMakesThePagesOfBlocksFrom128KiB) {
  const std::size_t page = platform::MemoryPageSize();
  if (PagesMadeByPrefault(1 << 20) == 0) GTEST_SKIP() << "The system makes no pages ahead.";
  const std::size_t cases[] = {64 * 1024, 128 * 1024 - page, 128 * 1024, 168 * 1024, 256 * 1024};
  for (const std::size_t bytes : cases) {
    SCOPED_TRACE(testing::Message() << bytes << " bytes");
    EXPECT_EQ(PagesMadeByPrefault(bytes), bytes >= 128 * 1024 ? bytes / page : 0u);
  }
}

constexpr std::uint8_t ConstantByte(std::size_t i) { return static_cast<std::uint8_t>(i * 13 + 5); }

// A quarter of a megabyte of the program's constant data, away from what the test touches otherwise.
constexpr std::size_t kConstantBytes = 256 * 1024;
constexpr auto MakeConstants() {
  std::array<std::uint8_t, kConstantBytes> bytes{};
  // Rows of a kilobyte: one loop of all its steps is more than the compiler evaluates.
  for (std::size_t row = 0; row < bytes.size(); row += 1024) {
    for (std::size_t i = row; i < row + 1024; ++i) bytes[i] = ConstantByte(i);
  }
  return bytes;
}
// Made by the compiler, so that no write at the program's start maps its pages.
alignas(4096) constexpr std::array<std::uint8_t, kConstantBytes> kConstants = MakeConstants();

// Mapping constant data in maps every page the block reaches, also the ones it starts and ends
// within, and none far past them; its bytes read as they were.
TEST(PlatformMemory, APrefaultOfConstantDataMapsThePagesItReaches) {
  const std::size_t page = platform::MemoryPageSize();
  const std::uint8_t* base = kConstants.data();
  // A quarter of the data from a start within a page; the second half but its last 64 KiB is far
  // past it (a fault maps its neighbours within 64 KiB, and the program's other data lies beside
  // the end), though other reads may have mapped some of it before.
  const std::size_t offset = 100, bytes = kConstantBytes / 4;
  const std::uint8_t* end = base + (offset + bytes + page - 1) / page * page;
  const std::uint8_t* far = base + kConstantBytes / 2;
  const int before = MappedPages(base, end);
  const std::uint8_t* farEnd = base + kConstantBytes - 64 * 1024;
  const int farBefore = MappedPages(far, farEnd);
  if (before < 0 || !SystemMapsPagesAhead()) GTEST_SKIP() << "The system does not tell which pages are mapped, or maps none ahead.";
  if (before == static_cast<int>((end - base) / page)) GTEST_SKIP() << "The block's pages are mapped already.";
  platform::PrefaultConstantBlock(base + offset, bytes);
  EXPECT_EQ(MappedPages(base, end), static_cast<int>((end - base) / page));
  EXPECT_EQ(MappedPages(far, farEnd), farBefore);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < kConstantBytes / 2; ++i) changed += kConstants[i] != ConstantByte(i);
  EXPECT_EQ(changed, 0u);
  platform::PrefaultConstantBlock(nullptr, 1 << 20);
  platform::PrefaultConstantBlock(base, 0);
}

}  // namespace
