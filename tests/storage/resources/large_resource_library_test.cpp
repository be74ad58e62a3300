/*
 * Checks YLargeResourceLibrary by writing libraries, reading them back and damaging them on
 * purpose. Most tests build an item tree and an opener holding the source bytes; Write copies the
 * sources into entries and notes their places in the tree, and ReadDefinition or Open then gives a
 * library whose entries are compared with those bytes. The layout is entries first, then the saved
 * tree, then a 28-byte trailer of digest, length and flags. The tree is shared state: Write sets
 * filestart and filesize on it, so its saved form has to be taken after the write.
 */
#include "storage/resources/YLargeResourceLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/TransformBytes.h"
#include "foundation/streams/YMemoryStream.h"
#include "storage/files/YFileStream.h"
#include "storage/resources/YResourceFileOpener.h"
#include "storage/streams/YMD5Stream.h"
#include "storage/tree/YXMLWalker.h"
#include "support/Bytes.h"
#include "support/ExpectException.h"
#include "support/LargeLibraries.h"
#include "support/ResourceLibraries.h"
#include "support/TemporaryFolder.h"
#include "support/StringPrinting.h"

namespace large_resource_library_test {

namespace {

// Reads until Read returns zero or less, so a stream may hand out less than the 70000 bytes asked
// for. An error raised midway passes to the caller, which the tests on damaged entries rely on.
std::string ReadAll(YStream& stream) {
  std::string out;
  std::vector<char> buffer(70000);
  for (std::int64_t got; (got = stream.Read(buffer.data(), static_cast<std::int64_t>(buffer.size()))) > 0;) {
    out.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return out;
}

// The result is the key into MemoryOpener::files, so it has to be the text under which the source
// was stored. An item without a path raises instead of giving an empty key.
std::string PathOf(YXMLItem& item) { return Printable(item.GetRequiredAttribute("path").AsString()); }

// Changes the tree as well as returning the file: Write sets filestart and filesize on the file
// items, and callers use them afterwards. The stream starts empty, so each filestart is also an
// index into the returned string.
std::string WriteLibrary(YXMLItem& tree, MemoryOpener& opener, std::int32_t flags) {
  YMemoryStream output;
  YLargeResourceLibrary::Write("", tree, output, opener, flags);
  return BytesOf(output);
}

// Every item of the written tree has an entry exactly when it is a "file", and each entry reads
// back as its source.
void ExpectEntriesReadBack(YLargeResourceLibrary& library, const MemoryOpener& opener) {
  // Counted so that a walk that misses items, or a definition without them, fails at the end
  // instead of passing with nothing compared.
  int files = 0;
  YXMLWalker walker;
  for (walker.Begin(&library.GetDefinition()); walker.Next();) {
    YXMLItem& item = *walker.GetCurrent();
    const bool isFile = item.GetName().CompareNoCase("file") == 0;
    EXPECT_EQ(item.HasAttribute("filestart"), isFile) << Printable(item.GetName());
    EXPECT_EQ(item.HasAttribute("filesize"), isFile) << Printable(item.GetName());
    if (!isFile) continue;
    ++files;
    const std::string& expected = opener.files.at(PathOf(item));
    EXPECT_EQ(item.GetRequiredAttribute("filesize").AsInt64(), static_cast<std::int64_t>(expected.size()));
    auto entry = library.OpenEntry(item);
    // The size is asked before a byte is read, so for compressed entries too it has to be the
    // unpacked length, the same number as filesize.
    EXPECT_EQ(entry->GetSize(), static_cast<std::int64_t>(expected.size()));
    EXPECT_TRUE(ReadAll(*entry) == expected) << PathOf(item);
    EXPECT_TRUE(entry->IsEnd());
  }
  EXPECT_EQ(files, static_cast<int>(opener.files.size()));
}

// Plain, zlib, bzip2, with and without the transform and a compressed definition; the parallel
// writer for compressed entries unless kResourceSequential.
const std::int32_t kFlagRows[] = {0x00, 0x02, 0x01, 0x03, 0x05, 0x07, 0x11, 0x13, 0x12,
                                  0x09, 0x0B, 0x0D, 0x19, 0x1B, 0x1F, 0x17};

TEST(LargeResourceLibraryThreads, WritesAndReadsBackEveryEntryUnderEveryFlagCombination) {
  for (const std::int32_t flags : kFlagRows) {
    SCOPED_TRACE("flags " + std::to_string(flags));
    YXMLItem tree("backup");
    MemoryOpener opener;
    AddSampleFiles(tree, opener, 70, 3000, static_cast<std::uint32_t>(flags));
    const std::string file = WriteLibrary(tree, opener, flags);
    EXPECT_EQ(opener.opened, 70);
    // The flags are the last four bytes of the file, so a reader can learn from the end how the
    // definition in front of them is packed.
    EXPECT_EQ(file.substr(file.size() - 4), Int32Bytes(flags));

    YMemoryStream stream;
    stream.Attach(file.data(), static_cast<std::int64_t>(file.size()));
    YLargeResourceLibrary library;
    library.ReadDefinition(stream);
    EXPECT_EQ(library.GetFlags(), flags);
    // The written tree already holds the places that Write set, so equality also covers filestart
    // and filesize in the stored definition.
    EXPECT_EQ(library.GetDefinition().Compare(tree), 0);
    ExpectEntriesReadBack(library, opener);
  }
}

TEST(LargeResourceLibraryThreads, ReadsEntriesThroughTheMappedFile) {
  TemporaryFolder folder;
  for (const std::int32_t flags : {0x00, 0x03, 0x07, 0x13, 0x0D}) {
    SCOPED_TRACE("flags " + std::to_string(flags));
    YXMLItem tree("backup");
    MemoryOpener opener;
    AddSampleFiles(tree, opener, 20, 100000, 7);
    {
      // The inner block ends the life of the file stream before the library opens the same path,
      // so the mapping sees a finished file.
      YFileStream output(folder.Path("backup.lib"), YFileStream::kWrite | YFileStream::kCreate);
      YLargeResourceLibrary::Write("", tree, output, opener, flags);
    }
    YLargeResourceLibrary library;
    library.Open(folder.Path("backup.lib"));
    ExpectEntriesReadBack(library, opener);
    // Two entries read side by side: each has its own window onto the view.
    YXMLItem* first = library.GetDefinition().FindSubItem("file");
    YXMLItem* second = first->GetNext();
    auto a = library.OpenEntry(*first);
    auto b = library.OpenEntry(*second);
    char byteA, byteB;
    // The second entry is read first. If the two shared a position, this byte would move the first
    // entry and the full read of it below would not match. An empty second file gives 0 bytes, not
    // an error.
    ASSERT_EQ(b->Read(&byteB, 1), opener.files.at(PathOf(*second)).empty() ? 0 : 1);
    EXPECT_EQ(ReadAll(*a), opener.files.at(PathOf(*first)));
    (void)byteA;
  }
}

TEST(LargeResourceLibrary, PlainEntriesLieOneAfterAnotherInWalkOrder) {
  YXMLItem tree("backup");
  MemoryOpener opener;
  AddSampleFiles(tree, opener, 12, 500, 3);
  YMemoryStream output;
  // Six bytes in front show that filestart is relative: the first file item has filestart 0 while
  // its bytes lie at index 6 of the output.
  output.Write("prefix", 6);
  YLargeResourceLibrary::Write("", tree, output, opener, 0);
  const std::string file = BytesOf(output);
  std::int64_t expectedStart = 0;
  YXMLWalker walker;
  for (walker.Begin(&tree); walker.Next();) {
    YXMLItem& item = *walker.GetCurrent();
    if (item.GetName().CompareNoCase("file") != 0) continue;
    const std::string& bytes = opener.files.at(PathOf(item));
    // Places count from where writing began.
    EXPECT_EQ(item.GetRequiredAttribute("filestart").AsInt64(), expectedStart);
    EXPECT_EQ(item.GetRequiredAttribute("filesize").AsInt64(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(file.substr(6 + static_cast<std::size_t>(expectedStart), bytes.size()), bytes);
    // An empty source adds nothing, so the item after it gets the same filestart. Sources of 5, 0
    // and 7 bytes would lie at 0, 5 and 5.
    expectedStart += static_cast<std::int64_t>(bytes.size());
  }
}

TEST(LargeResourceLibrary, TheTrailerHoldsTheDigestTheLengthAndTheFlags) {
  YXMLItem tree("backup");
  MemoryOpener opener;
  AddSampleFiles(tree, opener, 3, 100, 1);
  // One tree serves all rows. SavedTree has to be taken inside the loop, after WriteLibrary,
  // because the definition is stored with the places that the write has set.
  for (const std::int32_t flags : {0x08, 0x0A, 0x0E, 0x1A}) {
    const std::string file = WriteLibrary(tree, opener, flags);
    const std::string trailer = file.substr(file.size() - 28);
    std::uint64_t length = 0;
    // The length is little-endian in bytes 16 to 23 of the trailer, so the loop goes from the
    // highest byte down. Bytes 2C 01 followed by six zeros give 0x01 and then 0x012C, which is
    // 300.
    for (int i = 7; i >= 0; --i) length = length << 8 | static_cast<std::uint8_t>(trailer[16 + i]);
    const std::string saved = SavedTree(tree);
    // The 28 bytes are 16 of digest, 8 of length and 4 of flags. The length counts the definition
    // as stored, so for a compressed one it is the packed size, and the bytes cannot be compared
    // with the saved tree directly.
    const std::string stored = file.substr(file.size() - 28 - length, length);
    if ((flags & kResourceDefinitionCompressed) == 0) {
      EXPECT_EQ(stored, saved);
    }
    YMD5Stream md5;
    // The digest covers the tree as saved, before packing, so the same calculation has to match
    // whether or not the definition is compressed. Finish completes the digest and therefore comes
    // before WriteDigest.
    md5.Write(saved.data(), static_cast<std::int64_t>(saved.size()));
    md5.Finish();
    YMemoryStream digest;
    md5.WriteDigest(digest);
    EXPECT_EQ(trailer.substr(0, 16), BytesOf(digest)) << flags;
    EXPECT_EQ(trailer.substr(24), Int32Bytes(flags));
  }
}

TEST(LargeResourceLibrary, TheStandardOpenerReadsFileItemsFromTheirPaths) {
  TemporaryFolder folder;
  folder.Write("a.txt", "contents of a");
  folder.Write("b.txt", "contents of b");
  YXMLItem tree("backup");
  // The dir item names a path that does not exist in the folder. The write still succeeds because
  // sources are opened for items called file, in whatever case, and not for others that happen to
  // have a path.
  YXMLItem* dir = AddPathChild(tree, "dir", "nowhere");
  AddPathChild(*dir, "File", "a.txt");
  YXMLItem* renamed = AddPathChild(tree, "file", "missing.txt");
  YVariant source;
  source.SetString("b.txt");
  // srcpath takes the place of path as the source: missing.txt does not exist, yet the write
  // succeeds with the bytes of b.txt.
  renamed->SetAttribute("srcpath", source);
  AddPathChild(tree, "other", "a.txt");
  YMemoryStream output;
  YResourceFileOpener opener;
  YLargeResourceLibrary::Write(folder.Path(""), tree, output, opener, 0);
  EXPECT_FALSE(dir->HasAttribute("filestart"));
  EXPECT_FALSE(tree.FindSubItem("other")->HasAttribute("filestart"));
  EXPECT_FALSE(tree.HasAttribute("filestart"));
  const std::string file = BytesOf(output);
  // Two texts of 13 bytes make 26. The nested File item comes first, since the walk goes into dir
  // before it reaches the next item beside it.
  EXPECT_EQ(file.substr(0, 26), "contents of acontents of b");

  YXMLItem pathless("backup");
  pathless.AddSubItem("file");
  ExpectYException([&] { YLargeResourceLibrary::Write("", pathless, output, opener, 0); },
                   "Could not find required attribute (path).");
}

// A definition read from somebody else's library must not reach files outside the base folder:
// every name here would open an existing file if it were joined as it is.
TEST(LargeResourceLibrary, TheStandardOpenerRefusesNamesThatLeaveItsFolder) {
  TemporaryFolder folder;
  folder.MakeFolder("base/sub");
  folder.Write("base/sub/inside.txt", "inside");
  folder.Write("outside.txt", "secret");
  const std::string absolute = folder.Native("outside.txt");
  // Seen from base, sub/../../outside.txt goes down one level and up two, and so ends beside base.
  // The list also has that climb with backslashes, a full path, the same path with a backslash in
  // front, and an empty name.
  const std::string unsafe[] = {"../outside.txt", "sub/../../outside.txt", "sub\\..\\..\\outside.txt", absolute,
                                "\\" + absolute.substr(1), ""};
  YResourceFileOpener opener;
  for (const std::string& name : unsafe) {
    for (const char* attribute : {"path", "srcpath"}) {
      YXMLItem tree("backup");
      // While srcpath is tested the path is a good one, so the refusal must come from srcpath.
      YXMLItem* item = AddPathChild(tree, "file", std::string(attribute) == "path" ? name : "sub/inside.txt");
      if (std::string(attribute) == "srcpath") {
        YVariant source;
        source.SetString(YString::FromLatin1(name.c_str()));
        item->SetAttribute("srcpath", source);
      }
      YMemoryStream output;
      ExpectYException([&] { YLargeResourceLibrary::Write(folder.Path("base"), tree, output, opener, kResourceSequential); },
                       "Resource library file is corrupt.");
      // The empty output shows that the name is checked before an entry byte is written, and that
      // no definition or trailer follows the error.
      EXPECT_EQ(output.GetSize(), 0) << attribute << " " << name;
    }
  }
  // A nested relative name is fine, and without a base folder a full path is taken as it is.
  YXMLItem tree("backup");
  AddPathChild(tree, "file", "sub/inside.txt");
  YMemoryStream output;
  YLargeResourceLibrary::Write(folder.Path("base"), tree, output, opener, 0);
  EXPECT_EQ(BytesOf(output).substr(0, 6), "inside");
  YXMLItem full("backup");
  // With an empty base folder the full path that was refused above is read. The rule belongs to
  // having a base folder, not to the form of the name.
  AddPathChild(full, "file", absolute);
  YMemoryStream fullOutput;
  YLargeResourceLibrary::Write("", full, fullOutput, opener, 0);
  EXPECT_EQ(BytesOf(fullOutput).substr(0, 6), "secret");
}

// Notes, at each source it opens, how many file items already have their entry written: tasks
// only run between openings, so the counts show where each batch ended.
class BatchWatchingOpener : public MemoryOpener {
 public:
  // Keeps a reference, so the tree has to outlive the opener. It must also be the tree handed to
  // Write, or the counts tell nothing about that write.
  explicit BatchWatchingOpener(YXMLItem& tree) : tree(tree) {}

  std::unique_ptr<YStream> OpenSource(const YString& basePath, YXMLItem& item) override {
    std::unique_ptr<YStream> source = MemoryOpener::OpenSource(basePath, item);
    // Counted after the base class has opened the source, and not for a null one, so the vector
    // holds one number for each opened source in the order of opening.
    if (source != nullptr) writtenAtOpening.push_back(CountWritten());
    return source;
  }

  // An item has filestart once its entry is in the output, so counting the attribute counts the
  // entries written so far. This needs a tree that has not been written before; otherwise the old
  // places would count from the start.
  int CountWritten() {
    int written = 0;
    YXMLWalker walker;
    for (walker.Begin(&tree); walker.Next();) written += walker.GetCurrent()->HasAttribute("filestart") ? 1 : 0;
    return written;
  }

  std::vector<int> writtenAtOpening;

 private:
  YXMLItem& tree;
};

TEST(LargeResourceLibraryThreads, SeventyCompressedEntriesGoInBatchesOfSixtyFiveAndFive) {
  YXMLItem tree("backup");
  BatchWatchingOpener opener(tree);
  AddSampleFiles(tree, opener, 70, 2000, 4);
  YMemoryStream output;
  YLargeResourceLibrary::Write("", tree, output, opener, kResourceEntriesCompressed | kResourceDefinitionCompressed);
  // An ASSERT, because the loop below indexes the vector up to 69.
  ASSERT_EQ(opener.writtenAtOpening.size(), 70u);
  // Nothing runs while the first 65 sources are opened; the first batch has finished before the 66th.
  for (int k = 0; k < 70; ++k) EXPECT_EQ(opener.writtenAtOpening[k], k < 65 ? 0 : 65) << "source " << k + 1;
  // The last five entries are written after the last opening, so none of the noted counts can
  // include them; this count, taken after Write has returned, does.
  EXPECT_EQ(opener.CountWritten(), 70);
}

// The transform scrambles the zlib bytes of every entry and of the definition, each from the
// initial key, and leaves bzip2 alone.
TEST(LargeResourceLibrary, TheByteTransformScramblesEachZlibEntryAndTheDefinition) {
  // Each call fills a new opener with the same arguments, so that two calls start from the same
  // sources and their files differ through the flags alone.
  const auto write = [](std::int32_t flags, YXMLItem& tree) {
    MemoryOpener opener;
    AddSampleFiles(tree, opener, 9, 3000, 8);
    return WriteLibrary(tree, opener, flags | kResourceSequential);
  };
  // Takes the bytes by value, which leaves the plain file unchanged, and starts with a new key on
  // each call. TransformBytes gets the key by pointer and can carry its state on, so scrambling
  // two pieces in one run would not equal scrambling each by itself.
  const auto scrambled = [](std::string bytes) {
    std::uint8_t key = kTransformInitialState;
    TransformBytes(reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::int32_t>(bytes.size()), &key);
    return bytes;
  };
  YXMLItem plainTree("backup"), transformedTree("backup");
  const std::string plain = write(kResourceEntriesCompressed | kResourceDefinitionCompressed, plainTree);
  const std::string transformed =
      write(kResourceEntriesCompressed | kResourceDefinitionCompressed | kResourceTransform, transformedTree);
  // The transform keeps the length, so places taken from the plain tree also fit the transformed
  // file. Without this the pieces compared below would not line up.
  ASSERT_EQ(plain.size(), transformed.size());
  // The pieces of the file: each entry from its start to the next one, then the definition.
  std::vector<std::int64_t> starts;
  YXMLWalker walker;
  for (walker.Begin(&plainTree); walker.Next();) {
    if (walker.GetCurrent()->HasAttribute("filestart")) starts.push_back(walker.GetCurrent()->GetAttribute().AsInt64());
  }
  std::sort(starts.begin(), starts.end());
  std::uint64_t definitionSize = 0;
  // The length field begins 12 bytes before the end, with 8 bytes of length and 4 of flags. Its
  // value leads back to the first byte of the definition.
  for (int i = 7; i >= 0; --i) definitionSize = definitionSize << 8 | static_cast<std::uint8_t>(plain[plain.size() - 12 + i]);
  starts.push_back(static_cast<std::int64_t>(plain.size() - 28 - definitionSize));
  starts.push_back(static_cast<std::int64_t>(plain.size() - 28));
  // Nine entries, the start of the definition and its end make 11 borders and so 10 pieces. The
  // loop below stops one short of the last border, since each piece needs the next border as its
  // end.
  ASSERT_EQ(starts.size(), 11u);
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    const auto at = static_cast<std::size_t>(starts[i]);
    const auto length = static_cast<std::size_t>(starts[i + 1] - starts[i]);
    EXPECT_EQ(transformed.substr(at, length), scrambled(plain.substr(at, length))) << "piece " << i;
  }
  // The digest and the length are those of the same tree.
  EXPECT_EQ(transformed.substr(plain.size() - 28, 24), plain.substr(plain.size() - 28, 24));

  YXMLItem bzip2Tree("backup"), bzip2TransformedTree("backup");
  const std::string bzip2 = write(kResourceEntriesCompressed | kResourceDefinitionCompressed | kResourceBZIP2, bzip2Tree);
  const std::string bzip2Transformed = write(
      kResourceEntriesCompressed | kResourceDefinitionCompressed | kResourceBZIP2 | kResourceTransform, bzip2TransformedTree);
  // Both files are cut by their last four bytes because the stored flags differ by
  // kResourceTransform. The rest, entries, definition, digest and length, must match byte for
  // byte.
  EXPECT_TRUE(bzip2Transformed.substr(0, bzip2.size() - 4) == bzip2.substr(0, bzip2.size() - 4));
}

// The path of the n-th file item (from 1) in walk order.
std::string FilePath(YXMLItem& tree, int n) {
  YXMLWalker walker;
  for (walker.Begin(&tree); walker.Next();) {
    // The count goes down for file items alone, because && stops at its first false part. For n =
    // 3 the first two file items bring n to 1 and the third brings it to 0. With fewer than n file
    // items the loop runs out and the result is empty.
    if (walker.GetCurrent()->GetName().CompareNoCase("file") == 0 && --n == 0) return PathOf(*walker.GetCurrent());
  }
  return "";
}

TEST(LargeResourceLibraryThreads, AFailingEntryMakesTheParallelWriteRaise) {
  for (const std::int32_t flags : {0x01, 0x05, 0x09}) {
    YXMLItem tree("backup");
    MemoryOpener opener;
    AddSampleFiles(tree, opener, 140, 200, 5);
    // The numbers count openings from 1. The first batch takes 65 of the 140 files, so 3 and 60
    // fail in it, while 100 would belong to the second batch and is therefore missing from the
    // expected message.
    opener.failing = {3, 60, 100};
    YMemoryStream output;
    // Printable shows each line break as \u000A.
    const std::string message = (flags & kResourceSequential) != 0
                                    ? "The source went away."
                                    : "Could not write every resource library entry:\\u000A" + FilePath(tree, 3) +
                                          ": The source went away.\\u000A" + FilePath(tree, 60) +
                                          ": The source went away.";
    // A sequential write stops at the first failure and passes on the source's own message and
    // code. A parallel one still opens its full batch, gathers the failures in walk order and
    // raises a single general error that names each path.
    ExpectYException([&] { YLargeResourceLibrary::Write("", tree, output, opener, flags); }, message,
                     (flags & kResourceSequential) != 0 ? kErrorStreamData : kErrorGeneral);
    // The first batch failed, so the second was never opened.
    EXPECT_EQ(opener.opened, (flags & kResourceSequential) != 0 ? 3 : 65);
  }
}

TEST(LargeResourceLibrary, RefusesToWriteADefinitionNoReaderAccepts) {
  YXMLItem tree("backup");
  // Noise 100 bytes over the limit pushes the saved tree past kMaxDefinitionSize, however little
  // the markup adds. The error has to come before the first output byte, so the stream is still
  // empty afterwards.
  const std::string noise = RandomBytes(YLargeResourceLibrary::kMaxDefinitionSize + 100, 9);
  tree.AddSubItem("blob")->SetValueBuffer(noise.data(), static_cast<std::int64_t>(noise.size()), false);
  YMemoryStream output;
  ExpectYException([&] { YLargeResourceLibrary::WriteDefinition(tree, output, 0); },
                   "Invalid large resource library format (incorrect definition size " +
                       std::to_string(SavedTree(tree).size()) + ").");
  EXPECT_EQ(output.GetSize(), 0);
}

// A library of three plain entries "abc", "defgh", "" written at position 0.
std::string ThreeEntryLibrary(std::int32_t flags, YXMLItem& tree) {
  // The entries take 3 + 5 + 0 bytes: a starts at 0, b at 3 and the empty c at 8, where the
  // definition begins as well.
  MemoryOpener opener;
  opener.files = {{"a", "abc"}, {"b", "defgh"}, {"c", ""}};
  AddPathChild(tree, "file", "a");
  AddPathChild(tree, "file", "b");
  AddPathChild(tree, "file", "c");
  return WriteLibrary(tree, opener, flags | kResourceSequential);
}

void Overwrite(std::string& file, std::size_t at, std::uint64_t value, int bytes) {
  // Puts the low byte first, as the trailer does: 0x200001 over 8 bytes becomes 01 00 20 and five
  // zeros. The caller has to keep at + bytes inside the string and bytes at 8 or less, since a
  // shift by 64 is undefined.
  for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<char>(value >> (8 * i));
}

TEST(LargeResourceLibrary, CorruptTrailersAndDefinitionsGiveClearErrors) {
  YXMLItem tree("backup");
  const std::string good = ThreeEntryLibrary(0, tree);
  YXMLItem compressedTree("backup");
  const std::string compressed = ThreeEntryLibrary(kResourceDefinitionCompressed, compressedTree);
  const std::size_t end = good.size();
  // The tree already holds the places set by ThreeEntryLibrary, so its saved size equals the
  // stored length of the uncompressed definition. The offsets below build on that.
  const std::uint64_t definitionSize = SavedTree(tree).size();
  struct Row {
    std::string what;
    std::string file;
    std::string message;
    std::int32_t code;
  };
  std::vector<Row> rows;
  const std::string readError = "Could not read the required data from stream.";
  const std::string corrupt = "Resource library file is corrupt.";
  // Each tail is shorter than the 28-byte trailer, the longest by one byte, so the failure is a
  // read error and not one about the content.
  for (std::size_t keep : {0, 1, 16, 24, 27}) {
    rows.push_back({"file of " + std::to_string(keep) + " bytes", good.substr(end - keep), readError, kErrorStreamData});
  }
  // Works on a copy, so good and compressed stay whole for the rows that follow.
  auto changed = [&](const std::string& base, std::size_t at, std::uint64_t value, int bytes) {
    std::string file = base;
    Overwrite(file, at, value, bytes);
    return file;
  };
  rows.push_back({"length above 2 MiB", changed(good, end - 12, 0x200001, 8),
                  "Invalid large resource library format (incorrect definition size 2097153).", kErrorGeneral});
  rows.push_back({"length of 64 bits", changed(good, end - 12, UINT64_MAX, 8),
                  "Invalid large resource library format (incorrect definition size 18446744073709551615).",
                  kErrorGeneral});
  // In front of the trailer lie end - 28 bytes. A length of end - 27 asks for one byte more than
  // that. The next row's end - 28 fits, but it draws the 8 entry bytes into the definition, which
  // is then not the tree the digest was made from.
  rows.push_back({"length beyond the file", changed(good, end - 12, end - 27, 8), corrupt, kErrorGeneral});
  rows.push_back({"length of all of the file", changed(good, end - 12, end - 28, 8), corrupt, kErrorGeneral});
  rows.push_back({"length one short", changed(good, end - 12, definitionSize - 1, 8), corrupt, kErrorGeneral});
  rows.push_back({"length zero", changed(good, end - 12, 0, 8), corrupt, kErrorGeneral});
  // These are the first, the eighth and the last byte of the 16-byte digest. The changed value
  // passes through a 64-bit integer, but with a width of 1 just its low byte is written.
  for (std::size_t at : {end - 28, end - 21, end - 13}) {
    rows.push_back({"digest byte " + std::to_string(end - at), changed(good, at, good[at] ^ 0x40, 1), corrupt,
                    kErrorGeneral});
  }
  // The definition lies directly in front of the trailer, so these are its first byte, one near
  // its middle and its last.
  for (std::size_t at : {end - 28 - definitionSize, end - 29 - definitionSize / 2, end - 29}) {
    rows.push_back({"definition byte " + std::to_string(end - at), changed(good, at, good[at] ^ 0x01, 1), corrupt,
                    kErrorGeneral});
    const std::size_t back = compressed.size() - end + at;
    if (compressed.size() - back > 28) {
      rows.push_back({"compressed definition byte " + std::to_string(end - at),
                      changed(compressed, back, compressed[back] ^ 0x01, 1), corrupt, kErrorGeneral});
    }
  }
  // From here the rows change the flags and nothing else, so an intact definition is unpacked the
  // wrong way: plain text as zlib, then zlib bytes as plain text, as bzip2 and through the
  // transform.
  rows.push_back({"second compression claimed", changed(good, end - 4, kResourceDefinitionCompressed, 4), corrupt,
                  kErrorGeneral});
  rows.push_back({"second compression denied", changed(compressed, compressed.size() - 4, 0, 4), corrupt,
                  kErrorGeneral});
  rows.push_back({"second compression as bzip2",
                  changed(compressed, compressed.size() - 4, kResourceDefinitionCompressed | kResourceBZIP2, 4),
                  corrupt, kErrorGeneral});
  rows.push_back({"second compression transformed",
                  changed(compressed, compressed.size() - 4, kResourceDefinitionCompressed | kResourceTransform, 4),
                  corrupt, kErrorGeneral});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    YMemoryStream stream;
    stream.Attach(row.file.data(), static_cast<std::int64_t>(row.file.size()));
    YLargeResourceLibrary library;
    ExpectYException([&] { library.ReadDefinition(stream); }, row.message, row.code);
  }
}

// A library whose definition, with a valid digest, holds one file item with these attributes
// (absent ones as null) behind the entries' bytes.
std::string CraftedLibrary(const char* start, const char* size, std::int32_t flags,
                           const std::string& entries = "0123456789") {
  // The numbers come as strings so that null can stand for an absent attribute. stoll covers the
  // full signed 64-bit range, which the rows with the smallest and the largest value need.
  YXMLItem tree("backup");
  YXMLItem* item = tree.AddSubItem("file");
  YVariant value;
  if (start != nullptr) {
    value.SetInt64(std::stoll(start));
    item->SetAttribute("filestart", value);
  }
  if (size != nullptr) {
    value.SetInt64(std::stoll(size));
    item->SetAttribute("filesize", value);
  }
  YMemoryStream output;
  output.Write(entries.data(), static_cast<std::int64_t>(entries.size()));
  // WriteDefinition stores the tree as it stands, without holding the places against the entry
  // bytes, and adds a matching digest. What the callers see fail is therefore the entry, not the
  // definition.
  YLargeResourceLibrary::WriteDefinition(tree, output, flags);
  return BytesOf(output);
}

TEST(LargeResourceLibrary, EntriesOutsideTheFileAreRefusedEvenWithAValidDigest) {
  TemporaryFolder folder;
  struct Row {
    const char* start;
    const char* size;
    std::int32_t flags;
    std::string message;
  };
  const std::string corrupt = "Resource library file is corrupt.";
  // The entry bytes fill places 0 to 9; definition and trailer follow. An empty entry at 1000000
  // is refused because it starts past the end. 5 + 9223372036854775807 does not fit into 64 signed
  // bits, so a check cannot rest on that plain sum. For compressed entries filesize is the
  // unpacked size, so those rows test the start and the sign.
  const Row rows[] = {
      {"-1", "1", 0, corrupt},
      {"0", "-1", 0, corrupt},
      {"-9223372036854775808", "1", 0, corrupt},
      {"9223372036854775807", "1", 0, corrupt},
      {"1000000", "0", 0, corrupt},
      {"5", "9223372036854775807", 0, corrupt},
      {"0", "1000000", 0, corrupt},
      {"1000000", "5", kResourceEntriesCompressed, corrupt},
      {"-5", "5", kResourceEntriesCompressed | kResourceBZIP2, corrupt},
      {"0", "-1", kResourceEntriesCompressed, corrupt},
      {nullptr, "1", 0, "Could not find required attribute (filestart)."},
      {"0", nullptr, 0, "Could not find required attribute (filesize)."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.start ? row.start : "-") + " " + (row.size ? row.size : "-"));
    const std::string file = CraftedLibrary(row.start, row.size, row.flags);
    folder.Write("crafted.lib", file);
    YLargeResourceLibrary mapped;
    // Open succeeds although the item is bad, because places are checked in OpenEntry. The row
    // then goes through ReadDefinition as well, so that mapped and streamed libraries have to give
    // the same error.
    mapped.Open(folder.Path("crafted.lib"));
    ExpectYException([&] { mapped.OpenEntry(*mapped.GetDefinition().GetFirstSubItem()); }, row.message);
    YMemoryStream stream;
    stream.Attach(file.data(), static_cast<std::int64_t>(file.size()));
    YLargeResourceLibrary streamed;
    streamed.ReadDefinition(stream);
    ExpectYException([&] { streamed.OpenEntry(*streamed.GetDefinition().GetFirstSubItem()); }, row.message);
  }
  // An entry that runs right up to the end of the file, and an empty one there, are fine.
  const std::string file = CraftedLibrary("4", "6", 0);
  YMemoryStream stream;
  stream.Attach(file.data(), static_cast<std::int64_t>(file.size()));
  YLargeResourceLibrary library;
  library.ReadDefinition(stream);
  // The entry covers places 4 to 9: 4 + 6 = 10 ends exactly where the definition begins.
  EXPECT_EQ(ReadAll(*library.OpenEntry(*library.GetDefinition().GetFirstSubItem())), "456789");
}

TEST(LargeResourceLibrary, CompressedEntriesOverWrongBytesFailWhileReading) {
  // Flags claiming compression over the raw bytes: the digest matches, the entries do not inflate.
  for (const std::int32_t flags : {0x01, 0x05}) {
    const std::string file = CraftedLibrary("0", "10", flags);
    YMemoryStream stream;
    stream.Attach(file.data(), static_cast<std::int64_t>(file.size()));
    YLargeResourceLibrary library;
    library.ReadDefinition(stream);
    // The opening stands outside EXPECT_THROW, so an error here would fail the test: the wrong
    // bytes have to show up in the reading.
    auto entry = library.OpenEntry(*library.GetDefinition().GetFirstSubItem());
    EXPECT_THROW(ReadAll(*entry), YException);
  }
}

// The entry "abc" compressed as the flags say, with a "filesize" that claims more or fewer bytes:
// an entry that ends early is damaged, one that holds more is cut at its size.
TEST(LargeResourceLibrary, ACompressedEntryThatEndsBeforeItsSizeIsCorrupt) {
  TemporaryFolder folder;
  for (const std::int32_t flags : {0x01, 0x05, 0x11}) {
    SCOPED_TRACE("flags " + std::to_string(flags));
    YMemoryStream source;
    source.Write("abc", 3);
    // Writing leaves the position behind abc, so the source is rewound before it is packed.
    source.Seek(0, 0);
    YMemoryStream packed;
    CopyPacked(source, packed, true, flags);
    const std::string entry = BytesOf(packed);
    // The first element gives the list its type, a pair of const char*, which lets nullptr mark
    // the sizes that must fail. Size 2 gives ab and size 0 an empty result without an error, while
    // 4 and 1000 ask for more than the packed data holds.
    for (const auto& [size, expected] : {std::pair{"3", "abc"}, {"2", "ab"}, {"0", ""}, {"4", nullptr}, {"1000", nullptr}}) {
      const std::string file = CraftedLibrary("0", size, flags, entry);
      folder.Write("crafted.lib", file);
      // Both libraries live for one pass, so the mapping of crafted.lib is gone before the next
      // pass writes that file again.
      YLargeResourceLibrary mapped;
      mapped.Open(folder.Path("crafted.lib"));
      YMemoryStream stream;
      stream.Attach(file.data(), static_cast<std::int64_t>(file.size()));
      YLargeResourceLibrary streamed;
      streamed.ReadDefinition(stream);
      for (YLargeResourceLibrary* library : {&mapped, &streamed}) {
        // Opening succeeds for the wrong sizes too, since the true length of packed data is known
        // only after unpacking it.
        auto opened = library->OpenEntry(*library->GetDefinition().GetFirstSubItem());
        if (expected != nullptr) {
          EXPECT_EQ(ReadAll(opened->GetStream()), expected) << size;
        } else {
          ExpectYException([&] { ReadAll(opened->GetStream()); }, "Resource library file is corrupt.");
        }
      }
    }
  }
}

}  // namespace

}  // namespace large_resource_library_test
