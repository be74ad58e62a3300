/*
 * Checks `YMappedFile`, a read-only stream over a file mapped into memory. Positions outside the
 * file are clamped to its ends, and reads past the end come back short, where `YFileStream` would
 * raise on a seek before the start. After a failed open the object is closed but still knows the
 * name, while `Close` clears the name too.
 */
#include <gtest/gtest.h>

#include <string>

#include "storage/files/YMappedFile.h"
#include "support/ExpectException.h"
#include "support/TemporaryFolder.h"
#include "support/StringPrinting.h"

namespace {

// Byte i has the value i, so a read from the wrong position shows in the contents. The first byte
// is zero, which is why lengths are given explicitly.
std::string Hundred() {
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += static_cast<char>(i);
  return bytes;
}

TEST(MappedFile, ReadsAndClampsItsPosition) {
  TemporaryFolder folder;
  folder.Write("a.bin", Hundred());
  YMappedFile file;
  EXPECT_FALSE(file.IsOpen());
  file.Open(folder.Path("a.bin"));
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.GetSize(), 100);
  struct Row {
    std::int64_t offset;
    std::int32_t origin;
    std::int64_t expected;
  };
  // The rows share one file object and their order matters, since origin 1 starts from the row
  // before. -10 from the end gives 90, then +5 gives 95, then -200 would be -105 and is clamped to
  // 0. The two extreme offsets must not wrap around.
  const Row rows[] = {{150, 0, 100}, {-5, 0, 0}, {-10, 2, 90}, {5, 1, 95}, {-200, 1, 0},
                      {INT64_MAX, 1, 100}, {INT64_MIN, 2, 0}, {40, 0, 40}};
  for (const Row& row : rows) {
    EXPECT_EQ(file.Seek(row.offset, row.origin), row.expected) << row.offset << " from " << row.origin;
    EXPECT_EQ(file.GetPosition(), row.expected);
  }
  file.Seek(90, 0);
  char buffer[20];
  // From position 90 ten bytes are left, so a request for 20 returns 10.
  EXPECT_EQ(file.Read(buffer, 20), 10);
  EXPECT_EQ(std::string(buffer, 10), Hundred().substr(90));
  EXPECT_TRUE(file.IsEnd());
  EXPECT_EQ(file.Read(buffer, 20), 0);
  EXPECT_EQ(file.Read(buffer, 0), 0);
  ExpectYException([&] { file.Read(buffer, -1); }, "Trying to read a block of negative size.");
  ExpectYException([&] { file.Seek(0, 3); }, "Invalid seek origin.", kErrorInvalidArgument);
  // Neither the refused read nor the refused seek has moved the position.
  EXPECT_EQ(file.GetPosition(), 100);
}

TEST(MappedFile, IsReadOnly) {
  TemporaryFolder folder;
  folder.Write("a.bin", "abc");
  YMappedFile file;
  file.Open(folder.Path("a.bin"));
  // Writing, flushing and truncating raise, and are not silently ignored.
  ExpectYException([&] { file.Write("x", 1); }, "Service \"write to stream\" is not implemented.", kErrorNotImplemented);
  ExpectYException([&] { file.Flush(); }, "Service \"flush stream\" is not implemented.", kErrorNotImplemented);
  ExpectYException([&] { file.Truncate(); }, "Service \"truncate stream\" is not implemented.", kErrorNotImplemented);
}

TEST(MappedFile, CloseEmptiesEverything) {
  TemporaryFolder folder;
  folder.Write("a.bin", "abc");
  YMappedFile file;
  file.Open(folder.Path("a.bin"));
  // Moves off 0 so that the reset of the position by `Close` can be seen.
  file.Seek(2, 0);
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(file.GetName().IsEmpty());
  EXPECT_EQ(file.GetSize(), 0);
  EXPECT_EQ(file.GetPosition(), 0);
  char byte;
  // Reading when closed gives 0 bytes, where a closed `YFileStream` raises.
  EXPECT_EQ(file.Read(&byte, 1), 0);
  file.Close();
  // A second open of another file after the first.
  folder.Write("b.bin", "xy");
  file.Open(folder.Path("a.bin"));
  // Opening again without a `Close` switches to the new file: size 2 and 'x' come from `b.bin`.
  file.Open(folder.Path("b.bin"));
  EXPECT_EQ(file.GetSize(), 2);
  EXPECT_EQ(file.Read(&byte, 1), 1);
  EXPECT_EQ(byte, 'x');
}

TEST(MappedFile, OpenMessagesKeepTheName) {
  TemporaryFolder folder;
  folder.Write("empty.bin", "");
  std::filesystem::create_directory(folder.Native("sub"));
  struct Row {
    const char* name;
    std::string expected;
  };
  // The three names fail at different steps. The missing file fails at the open, the folder when
  // its size is asked for, and the empty file at the mapping itself, since a mapping of length
  // zero is refused.
  const Row rows[] = {
      {"missing.bin", "Could not open file " + folder.Native("missing.bin") + " for mapping. Error: No such file or directory"},
      {"empty.bin", "Could not create file mapping for " + folder.Native("empty.bin") + ". Error: Invalid argument"},
      {"sub", "Could not retrieve size of file " + folder.Native("sub") + " for mapping. Error: Is a directory"},
  };
  for (const Row& row : rows) {
    // A new object per row, so that the name checked below comes from this open.
    YMappedFile file;
    ExpectYException([&] { file.Open(folder.Path(row.name)); }, row.expected);
    EXPECT_FALSE(file.IsOpen()) << row.name;
    EXPECT_EQ(Printable(file.GetName()), folder.Native(row.name));
  }
}

TEST(MappedFile, NamesKeepTheirSlashes) {
  TemporaryFolder folder;
  std::filesystem::create_directory(folder.Native("sub"));
  folder.Write("sub/a.bin", "abc");
  YMappedFile file;
  file.Open(folder.Path("sub/a.bin"));
  EXPECT_EQ(Printable(file.GetName()), folder.Native("sub/a.bin"));
  EXPECT_EQ(file.GetSize(), 3);
}

}  // namespace
