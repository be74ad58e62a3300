/*
 * Builds real folder trees on disk and checks how YDirectoryNode lists, orders, decorates and
 * probes them. A test first lays out its folders, links and ".dirsettings" files, then creates a
 * root node and has it listed, because the listing takes order, font and icon from what is on disk
 * at that moment. Child nodes start unprobed: IsLeaf looks for a sub-folder on demand and
 * EnsureLoaded does the full listing, so the order of these calls matters to the load flags and
 * child counts checked. One test runs a second thread beside the listing, so that a blocked open
 * becomes a failed expectation instead of a hang.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "files/selector/DirectorySettings.h"
#include "files/selector/FileIcons.h"
#include "files/selector/YDirectoryNode.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "storage/tree/YXMLItem.h"
#include "storage/files/YFile.h"
#include "tests/files/selector/SelectorFixtures.h"

namespace directory_node_test {

using selector_test::ChildNames;
using selector_test::Name;
using selector_test::SelectorTest;

struct DirectoryNodeTest : SelectorTest {
  // Call it before Root(), which lists at once; the folder is given from the temporary folder
  // down, as in "fs/b".
  void Settings(const std::string& folder, const std::string& content) const {
    disk.Write(folder + "/.dirsettings", content);
  }
  // The decorated root of fs/<folder>, its children listed.
  std::unique_ptr<YDirectoryNode> Root(const std::string& folder = "fs") const {
    auto root = std::make_unique<YDirectoryNode>(Path(folder), true);
    root->EnsureLoaded();
    return root;
  }
};

// The order value decides first: b has -3, a has 1, and the folders without settings have 0. Among
// those, "take 2" precedes "Take 10" because digits compare as numbers and case is ignored. The
// hidden folder isn't listed.
TEST_F(DirectoryNodeTest, SiblingsGoByOrderValueThenNaturalNameWithoutCase) {
  Folders({"fs/Take 10", "fs/take 2", "fs/b", "fs/a", "fs/.hidden", "fs/c"});
  Settings("fs/b", "<d priority=\"-3\"/>");
  Settings("fs/a", "<d priority=\"1\"/>");
  const auto root = Root();
  EXPECT_EQ(ChildNames(*root), "b c take 2 Take 10 a");
  EXPECT_EQ(root->GetChildNode(0)->GetOrder(), -3);
  EXPECT_EQ(root->GetChildNode(4)->GetOrder(), 1);
  for (std::int32_t i = 0; i < root->GetChildCount(); ++i) {
    const YDirectoryNode& child = *root->GetChildNode(i);
    EXPECT_EQ(child.GetFlags(), 0x24) << Name(child);
    EXPECT_EQ(child.GetLoadFlags(), 0) << Name(child);
    EXPECT_TRUE(child.IsDecorated());
    EXPECT_EQ(child.GetIcon(), GetFileIcon(child.GetFullPath()));
    EXPECT_EQ(Printable(child.GetCaption().GetText()), Name(child));
  }
  // Without decoration no settings file is read.
  YDirectoryNode plain(Path("fs"), false);
  // With no settings read all orders are equal, so a moves from last place to first.
  EXPECT_EQ(ChildNames(plain), "a b c take 2 Take 10");
  EXPECT_EQ(plain.GetChildNode(0)->GetIcon(), nullptr);
}

TEST_F(DirectoryNodeTest, DirectorySettingsGiveTheFontAndTheOrder) {
  const struct {
    const char* content;
    // A font attribute that is empty or unknown gives 0, while a missing attribute or text that
    // doesn't parse gives -1. Only the outer element counts: the bold child leaves "normal" at 0.
    std::int32_t font;
    // The number is cut to a signed 8-bit value: 300 - 256 = 44, while -3 fits and stays. Text
    // that is no number gives 0.
    std::int32_t order;
  } rows[] = {
      {"<d font=\"BOLD\"/>", 1, 0},
      {"<d font=\"large3\"/>", 6, 0},
      {"<d font=\"\"/>", 0, 0},
      {"<d font=\"fancy\"/>", 0, 0},
      {"<d font=\"normal\" other=\"x\"><child font=\"bold\"/></d>", 0, 0},
      {"<d priority=\"300\"/>", -1, 44},
      {"<d priority=\"-3\"/>", -1, -3},
      {"<d priority=\"x\"/>", -1, 0},
      {"<d/>", -1, 0},
      {"not a tree at all", -1, 0},
      {"<d font=\"bold\"", -1, 0},
      {"", -1, 0},
  };
  for (const auto& row : rows) {
    // The folder is made anew for each row, so no settings file of the row before is left.
    Remove("fs/x");
    Folders({"fs/x"});
    Settings("fs/x", row.content);
    const auto root = Root();
    ASSERT_EQ(root->GetChildCount(), 1) << row.content;
    const YDirectoryNode& node = *root->GetChildNode(0);
    EXPECT_EQ(node.GetFontIndex(), row.font) << row.content;
    EXPECT_EQ(node.GetOrder(), row.order) << row.content;
    EXPECT_EQ(node.GetCaption().Get().FontIndex, row.font) << row.content;
  }
  // A number stored as a binary 8-bit value is taken as it is, any other number as 0 or 1.
  YDirectorySettings settings;
  YXMLItem* tree = YXMLItem::AllocateXMLItem(YString("d"));
  YVariant value;
  value.SetInt8(-7);
  tree->SetAttribute(YHashedName(YString("priority")), value);
  YMemoryStream stream;
  tree->SaveToStream(stream, false);
  // The stream holds the written bytes by now, so the tree can go before they are parsed.
  YXMLItem::FreeXMLItem(tree);
  ParseDirectorySettings(stream.GetData(), stream.GetSize(), settings);
  EXPECT_EQ(settings.order, -7);
}

TEST_F(DirectoryNodeTest, HostileSettingsFilesAreIgnored) {
  Folders({"fs/garbage", "fs/large", "fs/deep", "fs/folder"});
  std::string garbage;
  // 131 is odd, so the bytes run through all 256 values before repeating: 0, 131, 6, 137 and so
  // on.
  for (int i = 0; i < 5000; ++i) garbage += char((i * 131) % 256);
  Settings("fs/garbage", garbage);
  // The attributes are well formed; the 10 MiB of padding alone takes the file over the limit, so
  // font -1 and order 0 show that nothing of it was used.
  Settings("fs/large", "<d font=\"bold\" priority=\"-5\" pad=\"" + std::string(10 << 20, 'x') + "\"/>");
  std::string deep;
  // The elements are never closed, so the nesting reaches 10000 levels in about 30 KB, which stays
  // under the size limit.
  for (int i = 0; i < 10000; ++i) deep += "<a>";
  Settings("fs/deep", "<d font=\"bold\">" + deep);
  // Here the settings name belongs to a folder, which has no content to read as a file.
  disk.MakeFolder("fs/folder/.dirsettings");
  const auto root = Root();
  ASSERT_EQ(ChildNames(*root), "deep folder garbage large");
  for (std::int32_t i = 0; i < root->GetChildCount(); ++i) {
    const YDirectoryNode& node = *root->GetChildNode(i);
    EXPECT_EQ(node.GetOrder(), 0) << Name(node);
    // The deep file names its font before the nesting starts, so its font is left open and just
    // its order is checked.
    if (Name(node) != "deep") {
      EXPECT_EQ(node.GetFontIndex(), -1) << Name(node) << ": over 64 KiB or no tree";
    }
  }
}

// Once the time is up, opens the writing end of each pipe again and again, so that a reader
// waiting in its open goes on and reads nothing; Stop tells whether that was needed.
class PipeRescue {
 public:
  explicit PipeRescue(std::vector<std::string> pipes)
      : thread([this, pipes = std::move(pipes)] {
          std::unique_lock lock(mutex);
          // Waiting releases the mutex, so Stop can set the flag. If that happens within five
          // seconds, the thread ends with rescued still false.
          if (done.wait_for(lock, std::chrono::seconds(5), [this] { return stopped; })) return;
          while (!stopped) {
            for (const std::string& pipe : pipes) {
              // A non-blocking open for writing fails on a pipe that nobody has open for reading,
              // so a valid descriptor proves that a reader was there.
              const int descriptor = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (descriptor < 0) continue;
              rescued = true;
              // With its only writer gone, the reader gets end of file.
              close(descriptor);
            }
            done.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopped; });
          }
        }) {}
  // Call it exactly once before the object goes: destroying a std::thread that was not joined ends
  // the program, and a second join throws.
  bool Stop() {
    {
      // The lock must be released before the join, since the thread needs the mutex to wake up and
      // see the flag.
      const std::lock_guard lock(mutex);
      stopped = true;
    }
    done.notify_one();
    thread.join();
    return rescued;
  }

 private:
  std::mutex mutex;
  std::condition_variable done;
  bool stopped = false;
  bool rescued = false;
  // Stays the last member: members are initialised in the order of declaration, and the thread
  // uses the others as soon as it starts.
  std::thread thread;
};

TEST_F(DirectoryNodeTest, PipesNamedLikeTheFolderFilesAreNeverOpened) {
  Folders({"fs/pipes"});
  const std::vector<std::string> pipes = {disk.Native("fs/pipes/.directoryicon"), disk.Native("fs/pipes/.dirsettings")};
  for (const std::string& pipe : pipes) ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0) << pipe;
  // Must run before the listing starts, or a blocked open would never return.
  PipeRescue rescue(pipes);
  const auto root = Root();
  EXPECT_FALSE(rescue.Stop()) << "a listing waited for a writer";
  ASSERT_EQ(root->GetChildCount(), 1);
  const YDirectoryNode& node = *root->GetChildNode(0);
  EXPECT_EQ(node.GetIcon(), GetFolderIcon(Path("fs"))) << "the plain folder icon";
  EXPECT_EQ(node.GetFontIndex(), -1);
  EXPECT_EQ(node.GetOrder(), 0);
}

TEST_F(DirectoryNodeTest, NamesWithMarkupAndBadBytesListAsTheyAre) {
  Folders({"fs/a<b&c", "fs/bad\xff\xfe"});
  const auto root = Root();
  ASSERT_EQ(root->GetChildCount(), 2);
  EXPECT_EQ(Name(*root->GetChildNode(0)), "a<b&c");
  EXPECT_TRUE(DirectoryExists(root->GetChildNode(1)->GetFullPath())) << "the full path reaches the folder";
}

TEST_F(DirectoryNodeTest, TheProbeLooksForTheFirstVisibleSubFolder) {
  Folders({"fs/git/.git", "fs/full/one", "fs/full/two", "fs/empty", "fs/gone/sub"});
  disk.Write("fs/empty/file.txt", "x");
  const auto root = Root();
  // Only for folders made above: FindChild answers -1 for an unknown name.
  const auto node = [&](const char* name) { return root->GetChildNode(root->FindChild(YString::FromLatin1(name))); };
  EXPECT_TRUE(node("git")->IsLeaf()) << "only a hidden sub-folder";
  EXPECT_TRUE(node("empty")->IsLeaf()) << "files only";
  EXPECT_FALSE(node("full")->IsLeaf());
  // The flags are 0 after the parent's listing; the IsLeaf call just before set this one.
  EXPECT_EQ(node("full")->GetLoadFlags(), YDirectoryNode::kProbed) << "probed, not listed";
  EXPECT_EQ(node("full")->GetChildCount(), 0);
  EXPECT_EQ(node("git")->GetLoadFlags(), YDirectoryNode::kProbed | YDirectoryNode::kEmpty);

  // A folder deleted after its probe: the probe said it has sub-folders, opening it lists nothing,
  // and from then on it is a leaf.
  YDirectoryNode* gone = node("gone");
  // This call does the probe, so it has to come before the folder is removed.
  EXPECT_FALSE(gone->IsLeaf());
  Remove("fs/gone");
  EXPECT_FALSE(gone->IsLeaf()) << "the probe is kept";
  gone->EnsureLoaded();
  EXPECT_EQ(gone->GetChildCount(), 0);
  EXPECT_TRUE(gone->IsLeaf());
}

TEST_F(DirectoryNodeTest, ALinkIsListedButNeverProbed) {
  Folders({"fs/real/inside"});
  Link("fs/real", "fs/link");
  const auto root = Root();
  YDirectoryNode* link = root->GetChildNode(root->FindChild(YString("link")));
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->IsLink());
  EXPECT_FALSE(link->IsLeaf());
  EXPECT_EQ(link->GetChildCount(), 0) << "not listed by the probe";
  EXPECT_EQ(ChildNames(*link), "inside") << "opening it lists the target";
}

TEST_F(DirectoryNodeTest, PathsRemovalAndTheTopLevel) {
  Folders({"fs/Drums/Kicks"});
  YDirectoryNode root(Path("fs"), false);
  EXPECT_EQ(Printable(root.GetFullPath()), Printable(Path("fs")));
  EXPECT_EQ(Printable(root.GetRelativePath()), "");
  // Nothing was listed before: FindChild lists the children itself, and it ignores case, so
  // "drums" finds "Drums".
  YDirectoryNode* drums = root.GetChildNode(root.FindChild(YString("drums")));
  YDirectoryNode* kicks = drums->GetChildNode(drums->FindChild(YString("Kicks")));
  EXPECT_EQ(Printable(kicks->GetFullPath()), Printable(Path("fs/Drums/Kicks")));
  EXPECT_EQ(Printable(kicks->GetRelativePath()), "Drums/Kicks");
  EXPECT_EQ(root.FindChild(YString("Snares")), -1);
  // The root has one child, so these are the indexes just outside the valid range on either side.
  for (std::int32_t index : {-1, 1}) {
    try {
      root.RemoveChildAt(index);
      ADD_FAILURE() << index;
    } catch (const YException& failure) {
      EXPECT_EQ(Printable(failure.GetMessage()), "Index out of range.");
    }
  }
  root.RemoveChildAt(0);
  EXPECT_EQ(root.GetChildCount(), 0);
  EXPECT_TRUE(DirectoryExists(Path("fs/Drums"))) << "only the node goes";

  // The top level: "/" first, then the home, desktop, documents and downloads folders by their
  // last name, each named by its full path.
  YDirectoryNode top(YString(), true);
  // An empty path stands for the top level; creating the node lists nothing yet.
  ASSERT_EQ(top.GetChildCount(), 0);
  top.EnsureLoaded();
  std::string shown;
  for (std::int32_t i = 0; i < top.GetChildCount(); ++i) {
    const YDirectoryNode& node = *top.GetChildNode(i);
    shown += (shown.empty() ? "" : " ") + Printable(node.GetDisplayText()) + ":" + std::to_string(node.GetOrder());
    EXPECT_EQ(Printable(node.GetFullPath()), Name(node));
    EXPECT_EQ(node.NameIsPath(), i > 0);
  }
  // "/" leads by its order 0. The others share order 1 and keep their fixed sequence; sorted by
  // name, home would come last.
  EXPECT_EQ(shown, "/:0 home:1 Desktop:1 Documents:1 Downloads:1");
}

}  // namespace directory_node_test
