/*
 * Runs `YFileStream` against real files and checks positions, sizes, open flags and the exact text
 * and code of its exceptions. Tests that write usually close the stream before reading the file
 * back through `TemporaryFolder`, because written bytes can still sit in the stream's buffer. The
 * permission test needs a user whom file modes bind, so it does its opens in a child process that
 * gives up superuser rights first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <functional>
#include <string>

#include "storage/files/YFileStream.h"
#include "support/ExpectException.h"
#include "support/TemporaryFolder.h"
#include "support/StringPrinting.h"

namespace {

// Makes room for `length` bytes, then shrinks the string to the count the stream reports, so a
// short read gives a short string. `length` must not be negative, since the cast would turn it
// into a huge size.
std::string Read(YFileStream& stream, std::int64_t length) {
  std::string bytes(static_cast<std::size_t>(length), '\0');
  bytes.resize(static_cast<std::size_t>(stream.Read(bytes.data(), length)));
  return bytes;
}

TEST(FileStream, ReadsWritesAndMeasuresAtOpen) {
  TemporaryFolder folder;
  folder.Write("a.bin", "0123456789");
  YFileStream stream(folder.Path("a.bin"), YFileStream::kRead);
  EXPECT_EQ(stream.GetSize(), 10);
  EXPECT_FALSE(stream.IsEnd());
  EXPECT_EQ(Read(stream, 4), "0123");
  // `Seek` returns 0 for success and not the new position. Origin 1 counts from the current
  // position, so 4 + 2 gives 6.
  EXPECT_EQ(stream.Seek(2, 1), 0);
  EXPECT_EQ(stream.GetPosition(), 6);
  // Past the end: what is left, then nothing, never an exception.
  EXPECT_EQ(Read(stream, 100), "6789");
  EXPECT_EQ(Read(stream, 100), "");
  EXPECT_TRUE(stream.IsEnd());
  // Origin 2 counts from the end: 10 - 3 is position 7, where "78" starts.
  EXPECT_EQ(stream.Seek(-3, 2), 0);
  EXPECT_EQ(Read(stream, 2), "78");
}

TEST(FileStream, CreateEmptiesAnExistingFileAndIsAtTheEndWhileWriting) {
  TemporaryFolder folder;
  folder.Write("a.bin", "old contents");
  YFileStream stream(folder.Path("a.bin"), YFileStream::kWrite | YFileStream::kCreate);
  EXPECT_EQ(stream.GetSize(), 0);
  EXPECT_TRUE(stream.IsEnd());
  stream.Write("new", 3);
  stream.Write("", 0);
  // A negative length writes nothing and raises nothing, unlike a negative length given to `Read`.
  // The contents checked below would show a stray 'x'.
  stream.Write("x", -4);
  // The size measured at open drives IsEnd.
  EXPECT_TRUE(stream.IsEnd());
  // Reading after writing on the same handle sees the written bytes.
  stream.Seek(0, 0);
  EXPECT_EQ(Read(stream, 10), "new");
  // The read left the position at 3, behind "new", so the '!' is appended. This also covers
  // turning from reading back to writing without a seek in between.
  stream.Write("!", 1);
  stream.Close();
  EXPECT_EQ(folder.Read("a.bin"), "new!");
}

TEST(FileStream, CreateReplacesAWriteProtectedFile) {
  TemporaryFolder folder;
  folder.Write("locked.bin", "old");
  // With this mode an ordinary user may not open the file for writing, yet creating over it has to
  // succeed.
  std::filesystem::permissions(folder.Native("locked.bin"), std::filesystem::perms::owner_read);
  YFileStream stream(folder.Path("locked.bin"), YFileStream::kWrite | YFileStream::kCreate);
  stream.Write("new", 3);
  stream.Close();
  EXPECT_EQ(folder.Read("locked.bin"), "new");
}

TEST(FileStream, WriteWithoutCreateKeepsTheRest) {
  TemporaryFolder folder;
  folder.Write("a.bin", "0123456789");
  // Without `kCreate` the old contents survive the open, and the write replaces bytes 3 to 5 in
  // place.
  YFileStream stream(folder.Path("a.bin"), YFileStream::kWrite);
  stream.Seek(3, 0);
  stream.Write("abc", 3);
  stream.Close();
  EXPECT_EQ(folder.Read("a.bin"), "012abc6789");
}

TEST(FileStream, TruncateCutsAtThePositionAndExtends) {
  TemporaryFolder folder;
  folder.Write("a.bin", std::string(100, 'a'));
  YFileStream stream(folder.Path("a.bin"), YFileStream::kRead | YFileStream::kWrite);
  stream.Seek(10, 0);
  stream.Truncate();
  // The size measured at open was 100, so `Truncate` has to update it as well as the file.
  EXPECT_EQ(stream.GetSize(), 10);
  // Buffered bytes written before the cut land before it, not after.
  stream.Seek(0, 0);
  stream.Write("bb", 2);
  // Position 20 lies past the ten bytes left, so this `Truncate` lengthens the file. The result is
  // "bb", eight 'a' and ten zero bytes, 20 in all.
  stream.Seek(20, 0);
  stream.Truncate();
  stream.Close();
  EXPECT_EQ(folder.Read("a.bin"), "bb" + std::string(8, 'a') + std::string(10, '\0'));
}

TEST(FileStream, EmptyNameReopensThePreviousFile) {
  TemporaryFolder folder;
  folder.Write("a.bin", "abc");
  YFileStream stream(folder.Path("a.bin"), YFileStream::kRead);
  EXPECT_EQ(Read(stream, 1), "a");
  // An empty name falls back on the name of the last open. The result 3 is the file's size, and
  // reading starts at the beginning again although one byte had been consumed.
  EXPECT_EQ(stream.Open(YString(), YFileStream::kRead), 3);
  EXPECT_EQ(Read(stream, 3), "abc");
  EXPECT_EQ(Printable(stream.GetName()), folder.Native("a.bin"));
}

TEST(FileStream, OpenMessages) {
  TemporaryFolder folder;
  const std::string missing = folder.Native("missing.bin");
  // No earlier open has left a name to fall back on, so here the empty name is an error.
  ExpectYException([] { YFileStream stream(YString(), YFileStream::kRead); },
                   "Empty filename cannot be created. This is an internal error.");
  ExpectYException([&] { YFileStream stream(folder.Path("missing.bin"), YFileStream::kRead); },
                   "File \"" + missing + "\" could not be opened. Make sure that it exists.\\u000AError: \"No such file or directory\".",
                   kErrorCannotOpen);
  // Writing alone does not create a file, so a missing one gives the same message as for reading.
  ExpectYException([&] { YFileStream stream(folder.Path("missing.bin"), YFileStream::kWrite); },
                   "File \"" + missing + "\" could not be opened. Make sure that it exists.\\u000AError: \"No such file or directory\".",
                   kErrorCannotOpen);
  // A folder cannot be opened as a file even by root, whatever its permissions.
  const std::string sub = folder.Native("sub");
  std::filesystem::create_directory(sub);
  ExpectYException([&] { YFileStream stream(folder.Path("sub"), YFileStream::kWrite | YFileStream::kCreate); },
                   "File \"" + sub + "\" could not be created. Make sure there is no write-protected file already existing.\\u000AError: \"Is a directory\".",
                   kErrorCannotOpen);
  ExpectYException([&] { YFileStream stream(folder.Path("sub"), YFileStream::kRead); },
                   "File \"" + sub + "\" could not be opened. Make sure that it exists.\\u000AError: \"Is a directory\".",
                   kErrorCannotOpen);
  EXPECT_TRUE(std::filesystem::is_directory(sub));
  // The flags choose between the two wordings: with `kCreate` it is the create message, even
  // though the cause is a missing parent folder.
  ExpectYException([&] { YFileStream stream(folder.Path("missing/x.bin"), YFileStream::kWrite | YFileStream::kCreate); },
                   "File \"" + folder.Native("missing/x.bin") +
                       "\" could not be created. Make sure there is no write-protected file already existing.\\u000AError: \"No such file or directory\".",
                   kErrorCannotOpen);
}

// The message and code of the open, or "no exception".
std::string OpenFailure(const YString& name, std::uint8_t flags) {
  try {
    YFileStream stream(name, flags);
  } catch (const YException& error) {
    return Printable(error.GetMessage()) + " code " + std::to_string(error.GetCode());
  }
  return "no exception";
}

// Exits with 0 when the three opens fail with the expected messages; prints what they gave.
[[noreturn]] void OpenAsAnOrdinaryUser(const TemporaryFolder& folder, const std::string& open, const std::string& create) {
  // The group has to go first, because after `setuid` the process may no longer change it. An
  // ordinary user skips both calls. Exit code 2 keeps a failed drop apart from a wrong message,
  // which exits with 1.
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
    std::fputs("could not drop the superuser's rights\n", stderr);
    std::exit(2);
  }
  // The order matters to the comparison below: the first two must match `open`, the third
  // `create`.
  const std::string failures[] = {OpenFailure(folder.Path("locked.bin"), YFileStream::kRead),
                                  OpenFailure(folder.Path("locked.bin"), YFileStream::kWrite),
                                  OpenFailure(folder.Path("closed/new.bin"), YFileStream::kWrite | YFileStream::kCreate)};
  for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
  std::exit(failures[0] == open && failures[1] == open && failures[2] == create ? 0 : 1);
}

// Permissions do not bind the superuser, so then the child that tries drops to an ordinary user.
TEST(FileStream, DeniedPermissionGivesTheOpenAndCreateMessages) {
  TemporaryFolder folder;
  // Lets other users enter the temporary folder, so that the refusals come from `locked.bin` and
  // `closed` themselves.
  chmod(folder.Native().c_str(), 0755);
  folder.Write("locked.bin", "keep");
  chmod(folder.Native("locked.bin").c_str(), 0);
  folder.MakeFolder("closed");
  // Others may list and enter this folder but not create files in it.
  chmod(folder.Native("closed").c_str(), 0555);
  const std::string open = "File \"" + folder.Native("locked.bin") +
                           "\" could not be opened. Make sure that it exists.\\u000AError: \"Permission denied\". code 257";
  const std::string create = "File \"" + folder.Native("closed/new.bin") +
                             "\" could not be created. Make sure there is no write-protected file already existing."
                             "\\u000AError: \"Permission denied\". code 257";
  // In this style the child process runs the test again from its start up to the `EXPECT_EXIT`, so
  // the set-up above must work when repeated.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The empty pattern matches whatever the child prints; the exit code alone decides.
  EXPECT_EXIT(OpenAsAnOrdinaryUser(folder, open, create), testing::ExitedWithCode(0), "");
  // The mode has to be opened up again before an ordinary user can read the contents back.
  chmod(folder.Native("locked.bin").c_str(), 0644);
  EXPECT_EQ(folder.Read("locked.bin"), "keep");
  EXPECT_FALSE(folder.Has("closed/new.bin"));
}

TEST(FileStream, NameWithANulByteOpensNothing) {
  TemporaryFolder folder;
  folder.Write("a", "abc");
  const std::string path = folder.Native("a");
  // A C string made from this name would end at the NUL and name the existing file "a". The count
  // passed to `FromUnits` is what carries the NUL and the 'x' along.
  const std::u16string units = std::u16string(path.begin(), path.end()) + u'\0' + u"x";
  const YString name = YString::FromUnits(units.data(), static_cast<std::int32_t>(units.size()));
  try {
    YFileStream stream(name, YFileStream::kRead);
    ADD_FAILURE() << "opened the name in front of the NUL";
  } catch (const YException& error) {
    EXPECT_EQ(error.GetCode(), kErrorCannotOpen);
    EXPECT_NE(Printable(error.GetMessage()).find("Invalid argument"), std::string::npos);
  }
}

TEST(FileStream, ExclusiveCreateNeverTakesAnExistingFile) {
  TemporaryFolder folder;
  folder.Write("a.bin", "keep");
  // `kCreate` without `kExclusive` would empty the file; with it the open fails and "keep"
  // survives.
  ExpectYException([&] { YFileStream stream(folder.Path("a.bin"), YFileStream::kWrite | YFileStream::kCreate | YFileStream::kExclusive); },
                   "File \"" + folder.Native("a.bin") +
                       "\" could not be created. Make sure there is no write-protected file already existing.\\u000AError: \"File exists\".",
                   kErrorCannotOpen);
  EXPECT_EQ(folder.Read("a.bin"), "keep");
}

TEST(FileStream, EveryOperationOnAClosedStreamRaises) {
  TemporaryFolder folder;
  folder.Write("a.bin", "abc");
  YFileStream stream(folder.Path("a.bin"), YFileStream::kRead);
  stream.Close();
  // Closing twice is allowed and does nothing the second time.
  stream.Close();
  EXPECT_FALSE(stream.IsOpen());
  char byte;
  // The empty write is in the list because an open stream ignores it: on a closed one the check
  // for being open has to come before the look at the length.
  const std::function<void()> operations[] = {
      [&] { stream.Write("x", 1); },  [&] { stream.Read(&byte, 1); },   [&] { stream.Seek(0, 0); },
      [&] { stream.GetPosition(); },  [&] { stream.Flush(); },          [&] { stream.IsEnd(); },
      [&] { stream.Truncate(); },     [&] { stream.GetSize(); },        [&] { stream.Write("", 0); },
  };
  for (const auto& operation : operations) ExpectYException(operation, "File stream is not initialized.", kErrorNotInitialized);
}

TEST(FileStream, FailuresOnAnOpenStream) {
  TemporaryFolder folder;
  folder.Write("a.bin", "abc");
  YFileStream stream(folder.Path("a.bin"), YFileStream::kRead);
  // A position before the start raises here, whereas `YMappedFile` clamps it to 0.
  ExpectYException([&] { stream.Seek(-1, 0); }, "Error performing seek \"" + folder.Native("a.bin") + "\", error \"Invalid argument\".",
                   kErrorStreamData);
  char byte;
  ExpectYException([&] { stream.Read(&byte, -1); }, "Trying to read a block of negative size.");
  // A write on a read-only handle fails at the latest when the buffer goes out.
  ExpectYException(
      [&] {
        stream.Write("x", 1);
        stream.Flush();
      },
      "Error writing to file \"" + folder.Native("a.bin") + "\", error \"Bad file descriptor\".", kErrorStreamData);
  // A failed operation does not close the stream.
  EXPECT_TRUE(stream.IsOpen());
}

TEST(FileStream, FullDiskShowsAtTheWriteOrTheFlush) {
  // This device can be opened, but refuses written data with "No space left on device". Systems
  // without it skip the test.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  YFileStream stream(YString("/dev/full"), YFileStream::kWrite);
  ExpectYException(
      [&] {
        // A single byte may get no further than the buffer, so the `Flush` is what makes the error
        // certain to appear.
        stream.Write("x", 1);
        stream.Flush();
      },
      "Error writing to file \"/dev/full\", error \"No space left on device\".", kErrorStreamData);
}

TEST(FileStream, GetFileSize) {
  TemporaryFolder folder;
  folder.Write("empty", "");
  folder.Write("five", "12345");
  // -1 tells a file that cannot be measured from an empty one, which gives 0.
  EXPECT_EQ(GetFileSize(folder.Path("missing")), -1);
  EXPECT_EQ(GetFileSize(folder.Path("empty")), 0);
  EXPECT_EQ(GetFileSize(folder.Path("five")), 5);
  EXPECT_EQ(GetFileSize(YString()), -1);
}

}  // namespace
