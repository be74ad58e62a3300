#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"
#include "foundation/text/YString.h"

class YControl;
class YLayout;

// Tears a control out of its parent into a window of its own and puts it back where it was: in
// its layout at its place, or as its parent's client control, with its caption and control type
// and its visibility. The window's last screen rectangle is used again on the next tear-off.
class YReparentOperation {
 public:
  // Framework exceptions are swallowed; the control stays where the failure left it.
  void Detach(YControl& control, YControl* owner, const YString& title);
  void Execute();
  YControl* GetControl() const { return control; }

 private:
  YControl* control = nullptr;
  YControl* parent = nullptr;
  YLayout* layout = nullptr;
  std::int32_t layoutIndex = -1;
  bool wasClientControl = false;
  bool wasVisible = false;
  std::int32_t captionType = 0;
  std::int32_t controlType = 0;
  bool rectSaved = false;
  YRect screenRect{0, 0, -1, -1};
};
