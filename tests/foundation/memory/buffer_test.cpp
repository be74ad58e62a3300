/*
 * Checks who owns the bytes of a buffer that either holds its own block or merely points at
 * someone else's. Attaching makes it external, whereas sizing or copying gives it memory of its
 * own, and moving passes the pointer on. Clearing, attaching again or assigning over a buffer has
 * to free an owned block but leave external bytes alone. The last tests look for a terminating
 * zero from an offset, with the buffer's size as the limit.
 */
#include "foundation/memory/YBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "support/ExpectException.h"

namespace {

std::string Bytes(const YBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<std::size_t>(buffer.GetSize()));
}

YBuffer Owned(const char* text, std::int64_t size) {
  YBuffer buffer;
  // The size has to be set first, because a fresh buffer has no block to copy into.
  buffer.SetSize(size);
  std::memcpy(buffer.GetData(), text, static_cast<std::size_t>(size));
  return buffer;
}

TEST(Buffer, StartsEmptyAndOwningNothing) {
  const YBuffer buffer;
  EXPECT_EQ(buffer.GetData(), nullptr);
  EXPECT_EQ(buffer.GetSize(), 0);
  EXPECT_FALSE(buffer.IsExternal());
}

// Under the sanitizers a byte freed twice, an external byte freed or an owned block lost fails
// these tests; the external bytes live on the stack, so freeing them would be caught at once.
TEST(Buffer, CopiesOfExternalBytesAreOwnedAndFreeOnlyThemselves) {
  char external[] = "abc";
  YBuffer attached;
  attached.Attach(external, 3);
  {
    const YBuffer copy(attached);
    EXPECT_FALSE(copy.IsExternal());
    // A different address shows that the bytes were duplicated, so the copy can free its block
    // without touching the stack array.
    EXPECT_NE(copy.GetData(), reinterpret_cast<std::uint8_t*>(external));
    EXPECT_EQ(Bytes(copy), "abc");
    YBuffer assigned;
    assigned = attached;
    EXPECT_FALSE(assigned.IsExternal());
    EXPECT_EQ(Bytes(assigned), "abc");
  }
  EXPECT_EQ(attached.GetData(), reinterpret_cast<std::uint8_t*>(external));
  EXPECT_TRUE(attached.IsExternal());

  const YBuffer emptyCopy{YBuffer()};
  EXPECT_EQ(emptyCopy.GetData(), nullptr);
  EXPECT_EQ(emptyCopy.GetSize(), 0);
}

TEST(Buffer, ClearForgetsExternalBytesAndFreesOwnedOnes) {
  char external[] = "keep";
  YBuffer attached;
  attached.Attach(external, 4);
  attached.Clear();
  EXPECT_EQ(attached.GetData(), nullptr);
  EXPECT_EQ(attached.GetSize(), 0);
  EXPECT_FALSE(attached.IsExternal());
  EXPECT_STREQ(external, "keep");

  YBuffer owned = Owned("xyz", 3);
  owned.Clear();
  EXPECT_EQ(owned.GetData(), nullptr);
  EXPECT_EQ(owned.GetSize(), 0);
  // Clearing a buffer that is already empty must do nothing, in particular not free the old block
  // again.
  owned.Clear();
}

TEST(Buffer, AttachFreesOwnedBytesFirstButNeverExternalOnes) {
  char first[] = "one";
  char second[] = "two";
  YBuffer buffer = Owned("owned", 5);
  buffer.Attach(first, 3);  // the owned block goes, or the leak check fails
  EXPECT_TRUE(buffer.IsExternal());
  EXPECT_EQ(Bytes(buffer), "one");
  buffer.Attach(second, 3);
  EXPECT_EQ(buffer.GetData(), reinterpret_cast<std::uint8_t*>(second));
  EXPECT_STREQ(first, "one");
}

TEST(Buffer, SetSizeKeepsTheCommonPrefix) {
  YBuffer buffer = Owned("abcdef", 6);
  buffer.SetSize(3);
  EXPECT_EQ(Bytes(buffer), "abc");
  buffer.SetSize(1000);
  EXPECT_EQ(buffer.GetSize(), 1000);
  // Growing from 3 to 1000 keeps only the first three bytes defined here; nothing is assumed about
  // the other 997.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), 3), "abc");
  buffer.SetSize(0);
  EXPECT_EQ(buffer.GetData(), nullptr);
  EXPECT_EQ(buffer.GetSize(), 0);
}

TEST(Buffer, MovesHandOverTheBytes) {
  YBuffer source = Owned("abc", 3);
  const std::uint8_t* bytes = source.GetData();
  YBuffer target(std::move(source));
  // The same address proves that the block changed hands without being copied. The source must
  // then be empty, or both destructors would free it.
  EXPECT_EQ(target.GetData(), bytes);
  EXPECT_EQ(source.GetData(), nullptr);
  EXPECT_EQ(source.GetSize(), 0);
  YBuffer other = Owned("zz", 2);
  // The destination already owns "zz", so the assignment has to free that block before or after
  // taking over the other one.
  other = std::move(target);
  EXPECT_EQ(other.GetData(), bytes);
  EXPECT_EQ(Bytes(other), "abc");
}

TEST(Buffer, GetStringLengthOfTerminatedTexts) {
  struct Row {
    const char* bytes;
    std::int64_t size;
    std::int64_t offset;
    std::int64_t length;  // -1: "Invalid buffer GetStringLength call.", -2: "Not a terminated string ..."
  };
  // Lengths count from the offset: "ab\0" from 1 finds the zero at 2 and gives 1. An offset below
  // zero or equal to the size is invalid. In "a\0b" a search from 2 has already passed the zero at
  // 1, so the text counts as not terminated.
  const Row rows[] = {
      {"ab\0", 3, 0, 2},  {"ab\0", 3, 2, 0},  {"ab\0", 3, 1, 1},  {"a\0b\0", 4, 2, 1}, {"\0", 1, 0, 0},
      {"ab\0", 3, 3, -1}, {"ab\0", 3, -1, -1}, {"ab\0", 3, INT64_MIN, -1}, {"ab", 2, 0, -2}, {"a\0b", 3, 2, -2},
      {"", 0, 0, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "size " << row.size << " offset " << row.offset);
    YBuffer buffer;
    // Attaching sets the size exactly, so the zero that the compiler appends to a literal lies
    // outside the buffer. That is why "ab" with size 2 must fail.
    buffer.Attach(row.bytes, row.size);
    if (row.length >= 0) {
      EXPECT_EQ(buffer.GetStringLength(row.offset), row.length);
    } else {
      ExpectYException([&] { buffer.GetStringLength(row.offset); },
                       row.length == -1 ? "Invalid buffer GetStringLength call."
                                        : "Not a terminated string for GetStringLength.");
    }
    EXPECT_EQ(buffer.GetSize(), row.size);
  }
}

// The search stops at the end of an owned block of exactly its size: AddressSanitizer sees any
// read behind it.
TEST(Buffer, GetStringLengthLooksNoFurtherThanTheBuffer) {
  const YBuffer buffer = Owned("abcd", 4);
  ExpectYException([&] { buffer.GetStringLength(1); }, "Not a terminated string for GetStringLength.");
}

}  // namespace
