/*
 * Drives the file selector with synthetic mouse and key events, and checks that the registered XML
 * elements build its controls. Events are sent to the window at window coordinates; what they post
 * is run by draining the queue, so a test drains before it reads the tree, the list or the log of
 * chosen files. The second test goes through the shared type registry, which it has to leave as it
 * was by uninstalling the elements again.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/selector/FileSelectorElements.h"
#include "files/selector/YDirectoryTree.h"
#include "files/selector/YFileList.h"
#include "files/selector/YFileSelector.h"
#include "foundation/system/YFileFilter.h"
#include "gui/controls/description/YGUIElementType.h"
#include "gui/controls/description/YGUITypeRegistry.h"
#include "gui/controls/standard/YButton.h"
#include "tests/files/selector/SelectorFixtures.h"
#include "tests/gui/styles/StyleTestSupport.h"

namespace file_selector_input_test {

using selector_test::ChosenLog;
using selector_test::Dialogs;
using selector_test::SelectorTest;

struct FileSelectorInputTest : SelectorTest {
  // A press (and its release) at a point of a control, in window coordinates.
  void Click(YControl& control, YPoint at, bool twice = false) {
    // The event goes to the window, so the point is moved by the control's position inside it.
    const YPoint p{control.GetWindowPosition().x + at.x, control.GetWindowPosition().y + at.y};
    for (std::int32_t type : {YInputEvent::kLeftDown, YInputEvent::kLeftUp}) Send(window, MakeInput(type, p.x, p.y));
    // The double click follows a full press and release, so the control receives down, up, double
    // click, up.
    if (twice)
      for (std::int32_t type : {YInputEvent::kLeftDoubleClick, YInputEvent::kLeftUp}) Send(window, MakeInput(type, p.x, p.y));
  }
  static void Drain() {
    // Handlers can post further events while one round runs, so a single round could stop before
    // their effects show.
    for (int round = 0; round < 3; ++round) DrainGuiQueue();
  }
};

TEST_F(FileSelectorInputTest, ExpandSelectChooseAndDeleteWithTheMouseAndKeys) {
  Folders({"fs/Drums/Kicks", "fs/Loops"});
  for (const char* file : {"Kick.wav", "Snare.wav"}) disk.Write(std::string("fs/Drums/") + file, "x");
  YFileFilterList filters;
  filters.Add(YString("Audio"), YString("wav;flac"));
  auto* selector = new YFileSelector(window, YString("Selector"), Path("fs"), &filters, YFileSelector::kStandardFlags);
  selector->Place({0, 0}, {400, 300});
  window->LayoutWindow();
  ChosenLog chosen;
  selector->FileChosen.AddHandler(&chosen, &ChosenLog::Chosen);
  YDirectoryTree& tree = selector->GetTree();
  ASSERT_EQ(tree.GetRowCount(), 3) << "Root, Drums, Loops";

  // The expander of Drums opens it: its folder is listed.
  const YRect drums = tree.GetRowRect(1);
  // This point is 21 pixels in from the tree's frame and opens the row; the next click, 80 pixels
  // into the same row, selects it instead.
  Click(tree, {tree.GetFrameRect().left + 2 + 14 + 5, (drums.top + drums.bottom) / 2});
  Drain();
  // Kicks now has a row of its own between Drums and Loops: three rows become four.
  ASSERT_EQ(tree.GetRowCount(), 4);
  EXPECT_TRUE(tree.GetRowItem(1)->IsOpen());
  // A click on its name selects it and lists its files.
  Click(tree, {drums.left + 80, (drums.top + drums.bottom) / 2});
  Drain();
  EXPECT_EQ(tree.GetSelectedNode(), tree.GetRowItem(1));
  YFileList& list = selector->GetFileList();
  ASSERT_EQ(list.GetItemCount(), 2);
  // A double click on a file chooses it.
  // The test style has no font: the rows get a height of their own.
  list.SetItemHeight(20);
  // Brings the list up to date with the new height before the row's rectangle is read, since the
  // click point is computed from it.
  list.Actualise();
  const YRect second = list.GetItemRect(1);
  Click(list, {second.left + 20, (second.top + second.bottom) / 2}, true);
  Drain();
  EXPECT_EQ(list.GetSelectedRow(), 1);
  EXPECT_EQ(chosen.Joined(), "chosen");

  // The Delete key asks, "No" focused as the default; Enter keeps the file.
  Dialogs dialogs;
  std::string focused;
  // The answer is queued before the key is sent because the question opens while the key press is
  // being handled.
  dialogs.Then(Dialogs::NoteFocusedDefault(focused, Dialogs::Enter()));
  list.SetFocus();
  Send(window, MakeInput(YInputEvent::kKeyDown, 0, 0, 0, 46));
  Send(window, MakeInput(YInputEvent::kKeyUp, 0, 0, 0, 46));
  EXPECT_EQ(dialogs.Seen(), "Question: Are you sure you want to delete the file?<p><p singleline=1><cred>Snare.wav</cred>");
  EXPECT_EQ(focused, "No");
  EXPECT_TRUE(disk.Has("fs/Drums/Snare.wav"));
  Drain();
}

TEST_F(FileSelectorInputTest, TheElementsBuildTheSelectorsControls) {
  FileSelectorElements::Install();
  // Finds the element for the XML, lets it create a control in the window and returns the window's
  // newest child. A missing element fails the expectation and gives null, which the casts below
  // pass on.
  const auto build = [&](const char* xml) -> YControl* {
    std::unique_ptr<YXMLItem> node = TreeFromXML(xml);
    YGUIElementType* element = EnsureTypeRegistry().FindElement(*node);
    EXPECT_NE(element, nullptr) << xml;
    if (element == nullptr) return nullptr;
    element->Create(window, *node, false);
    return window->GetChildren().back();
  };
  auto* tree = dynamic_cast<YDirectoryTree*>(build("<directorytree showroot=\"0\"/>"));
  ASSERT_NE(tree, nullptr);
  // Without a root folder in the XML the path of the top level is empty.
  EXPECT_EQ(Printable(tree->GetNodePath(nullptr)), "") << "the top level";
  EXPECT_EQ(tree->GetItemHeight(), 18) << "decorated";
  EXPECT_FALSE(tree->ShowsRoot());
  auto* list = dynamic_cast<YFileList*>(build("<filelistbox/>"));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->ShowsIcons());
  auto* selector = dynamic_cast<YFileSelector*>(build("<fileselector/>"));
  ASSERT_NE(selector, nullptr);
  // 62 is 32 + 16 + 8 + 4 + 2, so the lowest bit is clear.
  EXPECT_EQ(selector->GetSelectorFlags(), 62);
  EXPECT_EQ(selector->GetFilters(), nullptr);
  FileSelectorElements::Uninstall();
  // An element is still found for the tag, but the control it makes is no YFileList, so the cast
  // gives null.
  EXPECT_EQ(dynamic_cast<YFileList*>(build("<filelistbox/>")), nullptr) << "a plain control again";
  DrainGuiQueue();
}

}  // namespace file_selector_input_test
