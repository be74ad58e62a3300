#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "gui/controls/base/YControl.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YInformationViewer.h"
#include "gui/windows/YTimer.h"
#include "gui/windows/YWindowClient.h"
#include "gui/windows/YWindows.h"

// Waits, from inside the modal loop of a "Help" box, until the box has been on the screen long
// enough for its paint to reach the server, hands it to the check and closes it with its button.
class X11HelpBoxCloser : public YTimer {
 public:
  explicit X11HelpBoxCloser(std::function<void(YInformationViewer&)> check) : check(std::move(check)) { Start(20); }
  void Fire() override {
    std::vector<YInformationViewer*> boxes;
    for (YWindowClient* window : YWindows::Get()->GetTopLevelWindows())
      if (auto* box = dynamic_cast<YInformationViewer*>(window->GetControl()); box != nullptr && box->IsWindowShown())
        boxes.push_back(box);
    if (boxes.empty()) return;
    Stop();
    count = std::int32_t(boxes.size());
    if (++waited < 10) {
      Start(20);
      return;
    }
    check(*boxes.front());
    if (YButton* close = FindButton(*boxes.front())) close->Click({0, 0});
    ++closed;
  }
  static YButton* FindButton(YControl& control) {
    for (YControl* child : control.GetChildren()) {
      if (auto* button = dynamic_cast<YButton*>(child)) return button;
      if (YButton* inner = FindButton(*child)) return inner;
    }
    return nullptr;
  }

  std::function<void(YInformationViewer&)> check;
  // The boxes shown when the first was found.
  std::int32_t count = 0;
  std::int32_t waited = 0;
  std::int32_t closed = 0;
};
