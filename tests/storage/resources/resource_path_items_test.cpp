/*
 * Builds trees of path items from real files and folders in a temporary folder and checks what
 * comes of them. One test walks the tree itself, looking at item names, paths and order. The other
 * hands the tree and a file opener to the library writer, reads the result back and compares the
 * bytes, so the paths stored in the items have to lead to the files.
 */
#include "storage/resources/ResourcePathItems.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/text/YStringList.h"
#include "storage/resources/YLargeResourceLibrary.h"
#include "storage/resources/YResourceFileOpener.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"

namespace {

std::string Described(YXMLItem& item) {
  return Printable(item.GetName()) + " " + Printable(item.GetRequiredAttribute("path").AsString());
}

TEST(ResourcePathItems, FoldersBecomeDirItemsAndEverythingElseFileItemsInOrder) {
  TemporaryFolder folder;
  folder.Write("a.txt", "A");
  folder.MakeFolder("d");
  folder.Write("d/b.txt", "BB");
  std::filesystem::create_directory_symlink(folder.Native("d"), folder.Native("link"));
  YStringList paths;
  for (const char* name : {"d", "a.txt", "missing", "link", "d/b.txt"}) paths.Add(folder.Path(name));
  YXMLItem tree("backup");
  AddPathItems(paths, tree);
  // An empty list adds nothing: the walk below still ends after five items.
  AddPathItems(YStringList(), tree);

  // A link to a folder counts as the folder, a missing path as a file.
  const std::string expected[] = {"dir " + folder.Native("d"), "file " + folder.Native("a.txt"),
                                  "file " + folder.Native("missing"), "dir " + folder.Native("link"),
                                  "file " + folder.Native("d/b.txt")};
  // The items are siblings in list order; d/b.txt is not moved under d just because its path lies
  // there.
  YXMLItem* item = tree.GetFirstSubItem();
  for (const std::string& row : expected) {
    ASSERT_NE(item, nullptr) << row;
    EXPECT_EQ(Described(*item), row);
    item = item->GetNext();
  }
  EXPECT_EQ(item, nullptr);
}

TEST(ResourcePathItems, TheStandardOpenerWritesTheFilesTheyName) {
  TemporaryFolder folder;
  folder.Write("a.txt", "A");
  folder.MakeFolder("d");
  folder.Write("d/b.txt", "BB");
  YXMLItem tree("backup");
  AddPathItem(folder.Path("d"), tree);
  YXMLItem* dir = tree.GetFirstSubItem();
  // Nesting comes from the parent passed in, here the item made for d.
  AddPathItem(folder.Path("d/b.txt"), *dir);
  AddPathItem(folder.Path("a.txt"), tree);
  YMemoryStream output;
  YResourceFileOpener opener;
  YLargeResourceLibrary::Write("", tree, output, opener, 0);

  YLargeResourceLibrary library;
  output.Seek(0, 0);
  library.ReadDefinition(output);
  YXMLItem& read = library.GetDefinition();
  // A folder has no data of its own, so its item gets no start position.
  EXPECT_FALSE(read.GetFirstSubItem()->HasAttribute("filestart"));
  const std::pair<YXMLItem*, std::string> files[] = {{read.GetFirstSubItem()->GetFirstSubItem(), "BB"},
                                                     {read.GetFirstSubItem()->GetNext(), "A"}};
  for (const auto& [file, expected] : files) {
    ASSERT_NE(file, nullptr) << expected;
    auto entry = library.OpenEntry(*file);
    // Eight bytes are more than either file holds, so the count read is the entry's length, 2 for
    // "BB".
    std::string bytes(8, '\0');
    EXPECT_EQ(bytes.substr(0, static_cast<std::size_t>(entry->Read(bytes.data(), 8))), expected);
  }
}

}  // namespace
