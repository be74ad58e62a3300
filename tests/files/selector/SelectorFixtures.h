#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "files/selector/YDirectoryNode.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"
#include "tests/gui/controls/EntryLog.h"
#include "tests/gui/controls/TreeFixtures.h"

namespace selector_test {

// Every folder the selector may reach lies in a temporary folder: the user's home, desktop,
// documents and downloads, the per-user data folder, and the folders of the test ("fs/..."); the
// user has no mounted drives.
struct SelectorTest : TreeWindowTest {
  SelectorTest()
      : home("HOME", disk.Native("home")),
        desktopFolder("XDG_DESKTOP_DIR", disk.Native("home/Desktop")),
        documents("XDG_DOCUMENTS_DIR", disk.Native("home/Documents")),
        downloads("XDG_DOWNLOAD_DIR", disk.Native("home/Downloads")),
        user("USER", "kelvory-test-user-without-drives") {
    for (const char* name : {"home/Desktop", "home/Documents", "home/Downloads", "fs"}) disk.MakeFolder(name);
    YFile::ForgetSystemPaths();
  }
  ~SelectorTest() override { YFile::ForgetSystemPaths(); }

  YString Path(const std::string& name = "") const { return disk.Path(name); }
  void Folders(std::initializer_list<const char*> names) const {
    for (const char* name : names) disk.MakeFolder(name);
  }
  void Link(const std::string& target, const std::string& name) const {
    std::filesystem::create_directory_symlink(disk.Native(target), disk.Native(name));
  }
  void Remove(const std::string& name) const { std::filesystem::remove_all(disk.Native(name)); }

  TemporaryFolder disk;
  ScopedEnvironment home, desktopFolder, documents, downloads, user;
};

inline std::string Name(const YDirectoryNode& node) { return Printable(node.GetName()); }

// The names of the node's children, "a b c" (listing them first).
inline std::string ChildNames(YDirectoryNode& node) {
  node.EnsureLoaded();
  std::string text;
  for (std::int32_t i = 0; i < node.GetChildCount(); ++i) text += (text.empty() ? "" : " ") + Name(*node.GetChildNode(i));
  return text;
}

// What a list or tree posts, as "select" or "change".
struct PostedEvents : EntryLog {
  std::int32_t Selected(YListEventArgs&) { return entries.push_back("select"), 0; }
  std::int32_t Changed(YControlEventArgs&) { return entries.push_back("change"), 0; }
  std::string Text() {
    DrainGuiQueue();
    return Joined();
  }
};

}  // namespace selector_test
