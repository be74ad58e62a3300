#pragma once

#include <functional>
#include <string>
#include <utility>

#include "gui/controls/base/YControl.h"
#include "gui/windows/YTimer.h"
#include "gui/windows/YWindows.h"
#include "support/StringPrinting.h"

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

}  // namespace dialog_test
