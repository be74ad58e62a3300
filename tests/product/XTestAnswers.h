#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <functional>
#include <string>

#include "gui/controls/base/YControl.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/windows/YTimer.h"
#include "platform/x11/testing/X11TestInput.h"
#include "tests/gui/controls/dialogs/DialogTestSupport.h"

// A user at the windows the product opens in a host, through XTest: a timer does each step from
// inside the modal loops the windows run, once the step is ready.
class XTestAnswers : public YTimer {
 public:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  XTestAnswers() { Start(20); }
  ~XTestAnswers() override { Stop(); }
  std::deque<Step> steps;

 private:
  int waited = 0;
  void Fire() override {
    if (steps.empty()) return;
    if (!steps.front().ready()) {
      // A window nobody answers would keep its modal loop, and the test, forever. Thirty seconds:
      // on a starved machine a dialog can take several seconds to come up.
      if (++waited == 1500) {
        ADD_FAILURE() << steps.size() << " answers left: the newest window closed";
        if (YControl* window = dialog_test::NewestWindow()) window->EndModal(2);
        steps.clear();
      }
      return;
    }
    waited = 0;
    const Step step = steps.front();
    steps.pop_front();
    step.act();
  }
};

// A key pressed and let go, with Shift or Ctrl held around it.
inline void StrokeKey(platform::X11TestInput& input, const char* key, bool shift = false, bool control = false) {
  if (shift) input.Key("Shift_L", true);
  if (control) input.Key("Control_L", true);
  input.Key(key, true);
  input.Key(key, false);
  if (control) input.Key("Control_L", false);
  if (shift) input.Key("Shift_L", false);
}

// The text typed key by key into the focused field: letters, digits and the signs of a path.
inline void TypeKeys(platform::X11TestInput& input, const std::string& text) {
  for (const char c : text) {
    const std::string plain(1, char(std::tolower(static_cast<unsigned char>(c))));
    switch (c) {
      case '/': StrokeKey(input, "slash"); break;
      case '.': StrokeKey(input, "period"); break;
      case '-': StrokeKey(input, "minus"); break;
      case '_': StrokeKey(input, "minus", true); break;
      case ' ': StrokeKey(input, "space"); break;
      default: StrokeKey(input, plain.c_str(), std::isupper(static_cast<unsigned char>(c)) != 0);
    }
  }
  input.Sync();
}

// Pointer clicks at a point of a control in a window that knows its place on the screen; the modal
// loop in which a step runs takes them in.
inline void PressOn(platform::X11TestInput& input, YControl& control, YPoint offset, int clicks = 1) {
  const YPoint at = control.GetWindow()->GetScreenPosition();
  const YPoint inside = control.GetWindowPosition();
  input.MovePointer(at.x + inside.x + offset.x, at.y + inside.y + offset.y);
  input.Click(1, clicks);
  input.Sync();
}
inline void PressCentreOf(platform::X11TestInput& input, YControl& control) {
  PressOn(input, control, {control.GetSize().width / 2, control.GetSize().height / 2});
}

// The field clicked, its text erased from its end and the new one typed.
inline void TypeIntoField(platform::X11TestInput& input, YEdit& field, const std::string& text) {
  PressCentreOf(input, field);
  StrokeKey(input, "End");
  for (std::int32_t i = 0; i < field.GetText().GetLength(); ++i) StrokeKey(input, "BackSpace");
  TypeKeys(input, text);
}
