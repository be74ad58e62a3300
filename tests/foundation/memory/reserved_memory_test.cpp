/*
 * Checks address space that is reserved first and then committed or given back by stating an old
 * and a new size. Sizes are rounded up to whole pages, so the caller must pass the previous size
 * correctly for the right pages to change. Failures raise an exception, and touching a page that
 * is not committed faults, which the death test observes in a child process.
 */
#include "foundation/memory/ReservedMemory.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/PlatformMemory.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"

namespace {

const std::int64_t kPage = static_cast<std::int64_t>(platform::MemoryPageSize());

// Volatile keeps the compiler from dropping writes whose value is not read again, such as the ones
// that are meant to fault.
volatile unsigned char* Bytes(void* base) { return static_cast<volatile unsigned char*>(base); }

TEST(ReservedMemory, NothingToReserveAndNothingToRelease) {
  EXPECT_EQ(ReserveVirtualMemory(0), nullptr);
  EXPECT_EQ(ReserveVirtualMemory(-4096), nullptr);
  ReleaseVirtualMemory(nullptr);
}

TEST(ReservedMemory, PagesAreCommittedAndGivenBackByTheRoundedSizes) {
  void* base = ReserveVirtualMemory(16 * kPage);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(base) % static_cast<std::uintptr_t>(kPage), 0u);
  ResizeVirtualMemory(base, 0, 1);  // one page
  Bytes(base)[0] = 1;
  Bytes(base)[kPage - 1] = 2;
  ResizeVirtualMemory(base, 1, kPage);  // the same page: nothing changes
  EXPECT_EQ(Bytes(base)[kPage - 1], 2);
  // Three pages and one byte round up to four pages, which makes the byte at 3 * kPage writable.
  ResizeVirtualMemory(base, kPage, 3 * kPage + 1);
  Bytes(base)[3 * kPage] = 3;
  ResizeVirtualMemory(base, 3 * kPage + 1, kPage);  // the pages after the first go back
  EXPECT_EQ(Bytes(base)[0], 1);
  ResizeVirtualMemory(base, kPage, 4 * kPage);
  // This byte held 3 before its page was given back; reading 0 shows that the old contents were
  // really discarded.
  EXPECT_EQ(Bytes(base)[3 * kPage], 0);  // committed anew
  ResizeVirtualMemory(base, 4 * kPage, 16 * kPage);
  Bytes(base)[16 * kPage - 1] = 4;
  ResizeVirtualMemory(base, 16 * kPage, 0);
  ReleaseVirtualMemory(base);
}

TEST(ReservedMemory, PagesOutsideTheReservationAreRefused) {
  void* base = ReserveVirtualMemory(2 * kPage);
  ASSERT_NE(base, nullptr);
  ResizeVirtualMemory(base, 0, kPage);
  Bytes(base)[0] = 7;
  ExpectYException([&] { ResizeVirtualMemory(base, kPage, 3 * kPage); },
                   "Error reallocating virtual memory: Cannot allocate memory");
  EXPECT_EQ(Bytes(base)[0], 7);  // what was committed stays committed
  ResizeVirtualMemory(base, kPage, 2 * kPage);
  ReleaseVirtualMemory(base);
  // The null of a refused reservation has no pages: resizing it raises instead of faulting.
  ExpectYException([] { ResizeVirtualMemory(nullptr, 0, 1); }, "Error reallocating virtual memory: Invalid argument");
  ExpectYException([] { ResizeVirtualMemory(nullptr, kPage, 0); }, "Error reallocating virtual memory: Invalid argument");
  ResizeVirtualMemory(nullptr, 0, 0);
}

using ReservedMemoryDeathTest = testing::Test;

TEST(ReservedMemoryDeathTest, UncommittedPagesFault) {
  // This style runs the test afresh in the child process instead of continuing after a bare fork,
  // which matters when other threads may exist.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  void* base = ReserveVirtualMemory(4 * kPage);
  ASSERT_NE(base, nullptr);
  ResizeVirtualMemory(base, 0, 2 * kPage);
  // The second page was committed a moment ago, so the fault below proves that shrinking withdraws
  // access.
  ResizeVirtualMemory(base, 2 * kPage, kPage);
  EXPECT_DEATH(Bytes(base)[kPage] = 1, "");
  EXPECT_DEATH(Bytes(base)[-1] = 1, "");  // below the range
  Bytes(base)[kPage - 1] = 1;
  ReleaseVirtualMemory(base);
}

}  // namespace
