#pragma once

#include <cstdint>
#include <vector>

#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YSize.h"

class YControl;

// Where a control's input goes: the children that hold focus, hover and capture, its neighbours
// in the tab ring, its default buttons, and the window move or resize that is running.
class YControlInputState {
 public:
  YControl* GetFocusChild() const { return focusChild; }
  YControl* GetHoverChild() const { return hoverChild; }
  YControl* GetCaptureChild() const { return captureChild; }
  YControl* GetNextInTabRing() const { return nextInRing; }
  YControl* GetPreviousInTabRing() const { return previousInRing; }
  std::vector<YControl*>& DefaultButtons() { return defaultButtons; }
  std::uint8_t GetResizeEdges() const { return resizeEdges; }
  YSize GetNewSize() const { return newSize; }
  YPoint GetNewPosition() const { return grabPoint; }

 private:
  friend class YControl;
  std::vector<YControl*> defaultButtons;
  YControl* nextInRing = nullptr;
  YControl* previousInRing = nullptr;
  YControl* focusedControl = nullptr;
  YControl* focusChild = nullptr;
  YPoint grabPoint;
  YSize newSize;
  std::int8_t resizeBorderWidth = 24;
  // The running move or resize.
  std::uint8_t resizeEdges = 0;
  // Last, beside the flag bytes that follow: what every level of the mouse's route reads.
  // Set by the control's input event when a handler joins (see YControlInputEvent).
  bool inputHandlersJoined = false;
  YControl* hoverChild = nullptr;
  YControl* captureChild = nullptr;
};
