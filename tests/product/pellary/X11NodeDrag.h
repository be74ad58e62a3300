#pragma once

#include <functional>

#include "foundation/graphics/YPoint.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/X11EditorHostTest.h"

// A drag with the pointer as a hand makes it: the left button pressed at a point of the parent
// window, moved by the offset in four steps with the host's loop turning between them, released.
// The button goes up however the caller's checks end.
class X11NodeDragTest : public X11EditorHostTest {
 protected:
  void DragInParent(const std::function<void()>& pump, YPoint at, YPoint by) {
    input.MovePointer(kParentX + at.x, kParentY + at.y);
    pump();
    input.Button(1, true);
    struct Release {
      platform::X11TestInput& input;
      ~Release() { input.Button(1, false); }
    } release{input};
    for (int step = 1; step <= 4; ++step) {
      PumpUntil(pump, [] { return false; }, 3);
      input.MovePointer(kParentX + at.x + by.x * step / 4, kParentY + at.y + by.y * step / 4);
    }
    PumpUntil(pump, [] { return false; }, 3);
  }
};
