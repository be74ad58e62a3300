#pragma once

#include <functional>
#include <string>
#include <utility>

#include "gui/controls/base/YControl.h"
#include "gui/windows/YTimer.h"
#include "gui/windows/YWindows.h"
#include "support/StringPrinting.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace dialog_test {

// Runs the body once from the modal loop a dialog runs, a millisecond after it started.
struct WhileModal : YTimer {
  explicit WhileModal(std::function<void()> body) : body(std::move(body)) { Start(1); }
  void Fire() override {
    Stop();
    body();
  }
  std::function<void()> body;
};

// The newest top-level window: the dialog a runner made on its stack.
inline YControl* NewestWindow() {
  const auto& windows = YWindows::Get()->GetTopLevelWindows();
  return windows.empty() ? nullptr : windows.back()->GetControl();
}

// The first control of that name in the tree below root, depth first; null for none.
inline YControl* FindNamed(YControl* root, const std::string& name) {
  if (root == nullptr) return nullptr;
  for (YControl* child : root->GetChildren()) {
    if (Printable(child->GetName()) == name) return child;
    if (YControl* found = FindNamed(child, name)) return found;
  }
  return nullptr;
}

inline YString Latin(const char* text) { return YString::FromLatin1(text); }

// The headless GUI module with the given style (one that loaded its font) as the default.
template <class Style>
class StyledDialogTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(dialogStyle.loaded);
    desktop->SetDefaultStyle(&dialogStyle);
  }
  void TearDown() override {
    desktop->SetDefaultStyle(&style);
    ControlTest::TearDown();
  }
  Style dialogStyle;
};

}  // namespace dialog_test
