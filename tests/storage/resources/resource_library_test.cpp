/*
 * Checks YResourceLibrary, which loads a small library from a stream and finds its resources by
 * name. The file has a 12-byte header of a reserved word, the definition size and the data size,
 * then the saved tree, then one data block into which the resources point by offset and size.
 * LoadBytes hands a built file to Load, and the tests read the result through Find, OpenStream and
 * GetMemoryStream. Bad headers and bad places have to fail in Load, before a resource is asked
 * for.
 */
#include "storage/resources/YResourceLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "support/Bytes.h"
#include "support/ExpectException.h"
#include "support/ResourceLibraries.h"
#include "support/StringPrinting.h"
#include "support/TestStreams.h"

namespace resource_library_test {

namespace {

void LoadBytes(YResourceLibrary& library, const std::string& bytes) {
  // The stream ends with this function while callers read from the library afterwards, so Load has
  // to leave the library with everything it needs.
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  library.Load(stream);
}

std::string ReadAll(YStream& stream) {
  std::string out;
  char buffer[1000];
  // Longer content takes several reads: the 20000 bytes of text need at least 20, and one more
  // that returns zero ends the loop.
  for (std::int64_t got; (got = stream.Read(buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(got));
  return out;
}

const std::vector<SmallResource>& Sample() {
  // Built once and shared by the tests. The list has an empty resource of each kind, plain and
  // compressed, and two names that differ only by case; knob.png stands first and is the one Find
  // returns.
  static const std::vector<SmallResource> resources = {
      {"style.xml", "<style colour=\"red\"/>", false},
      {"knob.png", RandomBytes(5000, 1), true},
      {"empty", "", false},
      {"Knob.PNG", "the second of two names", false},
      {"text", std::string(20000, 'k'), true},
      {"nothing", "", true},
  };
  return resources;
}

TEST(ResourceLibrary, ReadsBackEveryResourcePlainAndInflated) {
  YResourceLibrary library;
  LoadBytes(library, SmallLibraryOf(Sample()));
  // The second of the two case variants counts too: it is loaded even though Find does not reach
  // it.
  ASSERT_EQ(library.GetResources().GetCount(), 6);
  for (const SmallResource& expected : Sample()) {
    if (expected.id == "Knob.PNG") continue;  // hidden behind its case variant
    YResource& resource = library.Find(YString::FromLatin1(expected.id.c_str()));
    EXPECT_EQ(Printable(resource.GetName()), expected.id);
    EXPECT_EQ(resource.IsCompressed(), expected.compressed);
    EXPECT_EQ(ReadAll(resource.OpenStream()), expected.bytes) << expected.id;
    // Opening again starts from the beginning, also for an inflating stream read to its end.
    EXPECT_EQ(ReadAll(resource.OpenStream()), expected.bytes) << expected.id;
    // GetMemoryStream raises for a compressed resource, so it is tried on plain ones. It has to
    // start at the first byte although the resource has just been read to its end twice.
    if (!expected.compressed) {
      EXPECT_EQ(ReadAll(resource.GetMemoryStream()), expected.bytes);
    }
    EXPECT_TRUE(library.HasResource(YString::FromLatin1(expected.id.c_str())));
  }
}

TEST(ResourceLibrary, FindsTheFirstNameWithoutCaseAndAccentsAndRewindsIt) {
  YResourceLibrary library;
  // E9 is the small e with an acute accent in Latin-1 and C9 the capital one. Without case and
  // accents both names are the same, so the first in the file answers to each spelling.
  LoadBytes(library, SmallLibraryOf({{"caf\xE9.txt", "first", false}, {"CAFE.TXT", "second", false}}));
  YResource& found = library.Find("Cafe.txt");
  EXPECT_EQ(Printable(found.GetName()), "caf\\u00E9.txt");
  char byte;
  found.GetMemoryStream().Read(&byte, 1);
  // One byte was read from this resource just before, so position 0 shows that fetching it again
  // rewinds the stream.
  EXPECT_EQ(library.Find("CAF\xC9.TXT").GetMemoryStream().GetPosition(), 0);
  EXPECT_EQ(&library.Find("cafe.txt"), &found);
  // A name has to match in full: cafe without its extension finds nothing.
  EXPECT_FALSE(library.HasResource("cafe"));
  ExpectYException([&] { library.Find("missing.png"); }, "Cannot find requested resource (missing.png).");
}

TEST(ResourceLibrary, RefusesAMemoryStreamOfACompressedResource) {
  YResourceLibrary library;
  LoadBytes(library, SmallLibraryOf({{"z", "zzzz", true}}));
  // The message also shows which call fails: Find would have named a missing resource, so the
  // error comes from GetMemoryStream.
  ExpectYException([&] { library.Find("z").GetMemoryStream(); },
                   "Attempt to attach compressed resource using memory-stream.");
}

TEST(ResourceLibrary, SavesWhatItLoadedAndIgnoresTheReservedWord) {
  const std::string file = SmallLibraryOf(Sample());
  YResourceLibrary library;
  // Four nonzero bytes replace the reserved word. Load has to accept them, and Save puts zeros in
  // their place, which is why the saved bytes equal the unchanged file at the end.
  LoadBytes(library, "\x12\x34\x56\x78" + file.substr(4));
  YMemoryStream saved;
  library.Save(saved);
  const std::string bytes = BytesOf(saved);
  EXPECT_EQ(bytes.substr(0, 4), std::string(4, '\0'));
  const std::string definition = SavedTree(library.GetDefinition());
  EXPECT_EQ(bytes.substr(4, 4), Int32Bytes(static_cast<std::int64_t>(definition.size())));
  EXPECT_EQ(bytes.substr(8, 4), Int32Bytes(library.GetData().GetSize()));
  EXPECT_EQ(bytes, file);
}

TEST(ResourceLibrary, ATreeWithoutResourcesIsAnEmptyLibrary) {
  YXMLItem root("library");
  // This resource item lies under something and not under resources, so it is not taken up. It has
  // no id, offset or size, and Load would raise if it were.
  root.AddSubItem("something")->AddSubItem("resource");
  const std::string definition = SavedTree(root);
  YResourceLibrary library;
  LoadBytes(library, SmallLibraryFile(0, static_cast<std::int64_t>(definition.size()), 3, definition, "abc"));
  EXPECT_EQ(library.GetResources().GetCount(), 0);
  ExpectYException([&] { library.Find("a"); }, "Cannot find requested resource (a).");
  library.Clear();
  EXPECT_EQ(library.GetData().GetSize(), 0);
  EXPECT_EQ(library.GetDefinition().GetSubItemCount(), 0);
}

TEST(ResourceLibrary, LoadingAgainReplacesTheContent) {
  YResourceLibrary library;
  LoadBytes(library, SmallLibraryOf(Sample()));
  // The second load goes into the same library without a Clear in between, so Load itself has to
  // drop the earlier resources.
  LoadBytes(library, SmallLibraryOf({{"only", "one", false}}));
  EXPECT_EQ(library.GetResources().GetCount(), 1);
  EXPECT_EQ(ReadAll(library.Find("only").OpenStream()), "one");
  EXPECT_FALSE(library.HasResource("style.xml"));
}

TEST(ResourceLibrary, ReadsFromAForwardOnlySourceInSmallPieces) {
  // At 7 bytes a read the 12-byte header alone takes two reads, so Load has to go on after a short
  // read and do without seeking.
  ReadOnlyStream source(SmallLibraryOf(Sample()), 7);
  YResourceLibrary library;
  library.Load(source);
  EXPECT_EQ(ReadAll(library.Find("text").OpenStream()), std::string(20000, 'k'));
}

// One resource item with these attributes (absent ones as null) over a data block of 10 bytes.
std::string LibraryWithItem(const char* offset, const char* size, const char* id = "r") {
  YXMLItem root("library");
  // Null leaves an attribute out, so one helper serves both the bad places and the missing
  // attributes. The places are not checked here, which lets them point outside the ten data bytes.
  YXMLItem* item = root.AddSubItem("resources")->AddSubItem("resource");
  YVariant value;
  if (id != nullptr) {
    value.SetString(YString::FromLatin1(id));
    item->SetAttribute("id", value);
  }
  if (offset != nullptr) {
    value.SetInt64(std::stoll(offset));
    item->SetAttribute("offset", value);
  }
  if (size != nullptr) {
    value.SetInt64(std::stoll(size));
    item->SetAttribute("size", value);
  }
  const std::string definition = SavedTree(root);
  return SmallLibraryFile(0, static_cast<std::int64_t>(definition.size()), 10, definition, "0123456789");
}

TEST(ResourceLibrary, CorruptFilesGiveClearErrors) {
  const std::string good = SmallLibraryOf(Sample());
  struct Row {
    const char* what;
    std::string file;
    std::string message;
    std::int32_t code;
  };
  const std::string tree = SavedTree(YXMLItem("library"));
  const std::int64_t treeSize = static_cast<std::int64_t>(tree.size());
  // Places are held against 10 data bytes: 5 + 6 = 11 is one too many, and offset 11 is past the
  // end even for an empty resource. 2147483647 twice makes 4294967294, which would wrap to -2 in
  // 32 signed bits and look small, so the check needs wider numbers or a subtraction. The size
  // rows ask for one byte more than the file has, or for far more.
  const Row rows[] = {
      {"no header", "", "Could not read the required data from stream.", kErrorStreamData},
      {"reserved word only", good.substr(0, 4), "Could not read the required data from stream.", kErrorStreamData},
      {"header cut short", good.substr(0, 11), "Could not read the required data from stream.", kErrorStreamData},
      {"negative definition size", SmallLibraryFile(0, -1, 0, tree, ""),
       "Invalid file contents. The definition size -1 is negative.", kErrorStreamData},
      {"most negative definition size", SmallLibraryFile(0, INT32_MIN, 0, tree, ""),
       "Invalid file contents. The definition size -2147483648 is negative.", kErrorStreamData},
      {"negative data size", SmallLibraryFile(0, treeSize, -7, tree, ""),
       "Invalid file contents. The data size -7 is negative.", kErrorStreamData},
      {"definition longer than the file", SmallLibraryFile(0, treeSize + 1, 0, tree, ""),
       "Invalid file contents. The definition is cut short.", kErrorStreamData},
      {"huge definition size", SmallLibraryFile(0, INT32_MAX, 0, tree, ""),
       "Invalid file contents. The definition is cut short.", kErrorStreamData},
      {"data longer than the file", SmallLibraryFile(0, treeSize, 5, tree, "abcd"),
       "Invalid file contents. The data block is cut short.", kErrorStreamData},
      {"huge data size", SmallLibraryFile(0, treeSize, INT32_MAX, tree, "abcd"),
       "Invalid file contents. The data block is cut short.", kErrorStreamData},
      {"negative offset", LibraryWithItem("-1", "2"), "Invalid file contents. Resource (r) lies outside the data block.",
       kErrorStreamData},
      {"negative size", LibraryWithItem("2", "-1"), "Invalid file contents. Resource (r) lies outside the data block.",
       kErrorStreamData},
      {"beyond the data", LibraryWithItem("5", "6"), "Invalid file contents. Resource (r) lies outside the data block.",
       kErrorStreamData},
      {"offset past the data", LibraryWithItem("11", "0"),
       "Invalid file contents. Resource (r) lies outside the data block.", kErrorStreamData},
      {"sum beyond 32 bits", LibraryWithItem("2147483647", "2147483647"),
       "Invalid file contents. Resource (r) lies outside the data block.", kErrorStreamData},
      {"no id", LibraryWithItem("0", "1", nullptr), "Could not find required attribute (id).", kErrorGeneral},
      {"no offset", LibraryWithItem(nullptr, "1"), "Could not find required attribute (offset).", kErrorGeneral},
      {"no size", LibraryWithItem("0", nullptr), "Could not find required attribute (size).", kErrorGeneral},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    YResourceLibrary library;
    // Each row gets a new library, and LoadBytes is the only call in the lambda, so the error has
    // to come out of Load.
    ExpectYException([&] { LoadBytes(library, row.file); }, row.message, row.code);
  }
  // A resource that fills the data block to its last byte, and an empty one at its end, are fine.
  for (const auto& [offset, size] : {std::pair{"0", "10"}, {"10", "0"}, {"9", "1"}}) {
    YResourceLibrary library;
    LoadBytes(library, LibraryWithItem(offset, size));
    EXPECT_EQ(library.Find("r").GetMemoryStream().GetSize(), std::stoll(size));
  }
}

}  // namespace

}  // namespace resource_library_test
