#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/selector/YDirectoryNode.h"
#include "gui/controls/dialogs/YEditorDialog.h"
#include "gui/controls/dialogs/YMessageBox.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/windows/YTimer.h"
#include "tests/gui/controls/dialogs/DialogTestSupport.h"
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

// The selector's FileChosen, as "chosen".
struct ChosenLog : EntryLog {
  std::int32_t Chosen(YControlEventArgs&) { return entries.push_back("chosen"), 0; }
};

// What a list or tree posts, as "select" or "change".
struct PostedEvents : EntryLog {
  std::int32_t Selected(YListEventArgs&) { return entries.push_back("select"), 0; }
  std::int32_t Changed(YControlEventArgs&) { return entries.push_back("change"), 0; }
  std::string Text() {
    DrainGuiQueue();
    return Joined();
  }
};

// Answers the message boxes and text dialogs as they open, in order, and records each one as
// "<title>: <message>" (a text dialog's prompt is its title). A dialog with no answer left is
// closed with 2 (cancelled) and recorded with "unexpected", so a test never waits for a user.
class Dialogs : public YTimer {
 public:
  using Answer = std::function<void(YControl& dialog)>;
  Dialogs() { Start(1); }
  ~Dialogs() override { Stop(); }

  Dialogs& Then(Answer answer) {
    answers.push_back(std::move(answer));
    return *this;
  }
  // Ends with a modal value: a box's "Close" 1, "Yes" 3, "No" 4; a text dialog's Ok 1.
  static Answer Press(std::int32_t value) {
    return [value](YControl& dialog) { dialog.EndModal(value); };
  }
  // Types the text into a text dialog and presses Ok.
  static Answer Type(const std::string& text) {
    return [text](YControl& dialog) {
      for (YControl* child : dialog.GetChildren())
        if (auto* edit = dynamic_cast<YEdit*>(child)) {
          edit->SetText(YString::FromLatin1(text.c_str()));
          break;
        }
      dialog.EndModal(1);
    };
  }
  // The Enter key, as the user presses it in the box: its default button answers.
  static Answer Enter() {
    return [](YControl& dialog) {
      for (std::int32_t type : {YInputEvent::kKeyDown, YInputEvent::kKeyUp}) {
        YInputEvent key = MakeInput(type, 0, 0, 0, 13);
        key.target = &dialog;
        dialog.DispatchEvent(&key);
      }
    };
  }

  // Notes the caption of the default button that has the focus, then answers.
  static Answer NoteFocusedDefault(std::string& caption, Answer then) {
    return [&caption, then = std::move(then)](YControl& dialog) {
      if (auto* box = dynamic_cast<YMessageBox*>(&dialog))
        for (std::int32_t i = 0; i < box->GetButtonCount(); ++i) {
          YButton* button = box->GetButton(i);
          if ((button->GetStyleFlags() & YButton::kDefaultButton) != 0 && button->HasFocus())
            caption = Printable(YCaption::GetText(*button->GetCaptionRef()));
        }
      then(dialog);
    };
  }

  std::string Seen() {
    std::string text;
    for (const std::string& entry : seen) text += (text.empty() ? "" : " | ") + entry;
    seen.clear();
    return text;
  }
  std::vector<std::string> seen;

 private:
  void Fire() override {
    YControl* window = dialog_test::NewestWindow();
    auto* box = dynamic_cast<YMessageBox*>(window);
    auto* editor = dynamic_cast<YEditorDialog*>(window);
    if (box == nullptr && editor == nullptr) return;
    if (window == last && window->GetModalResult() != 0) return;
    last = window;
    std::string entry = Printable(window->GetCaptionText());
    if (box != nullptr) entry += ": " + Printable(YCaption::GetText(*box->GetInfo()->GetCaptionRef()));
    if (editor != nullptr) {
      for (YControl* child : window->GetChildren())
        if (auto* edit = dynamic_cast<YEdit*>(child)) {
          entry += ": [" + Printable(edit->GetText()) + "]";
          break;
        }
    }
    if (answers.empty()) {
      seen.push_back(entry + " (unexpected)");
      window->EndModal(2);
      return;
    }
    seen.push_back(entry);
    Answer answer = std::move(answers.front());
    answers.pop_front();
    answer(*window);
  }

  std::deque<Answer> answers;
  YControl* last = nullptr;
};

}  // namespace selector_test

#include "gui/controls/base/ModalRunner.h"
#include "gui/controls/menus/YPopupMenu.h"

namespace selector_test {

// Stands in for the user at pop-up menus: records each menu as its entries' values ("-" for a
// separator) and chooses the next answer (-1 for none).
class MenuAnswers {
 public:
  MenuAnswers() {
    previous = SetModalRunner([this](YControl& modal) {
      auto& menu = dynamic_cast<YPopupMenu&>(modal);
      std::string entries;
      for (std::int32_t i = 0; i < menu.GetItemCount(); ++i) {
        const YMenuItem* item = menu.GetMenuItem(i);
        entries += (i == 0 ? "" : " ") + (item->IsSeparator() ? std::string("-") : std::to_string(item->GetValue()));
      }
      shown.push_back(entries);
      if (answers.empty()) return -1;
      const std::int32_t answer = answers.front();
      answers.pop_front();
      return answer;
    });
  }
  ~MenuAnswers() { SetModalRunner(std::move(previous)); }
  MenuAnswers(const MenuAnswers&) = delete;
  MenuAnswers& operator=(const MenuAnswers&) = delete;

  std::deque<std::int32_t> answers;
  std::vector<std::string> shown;

 private:
  ModalRunner previous;
};

}  // namespace selector_test
