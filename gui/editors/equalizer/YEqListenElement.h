#pragma once

#include "gui/controls/display/YDisplayElement.h"

class YEqResponseView;

// The listen tool of the response view: a left drag (with auto-listen, or Shift) plays a band-pass
// at the pointer: left to right 20 Hz to 20 kHz, bottom to top from narrow to wide. It draws
// nothing itself; while listening the graph's hint names the frequency and its note.
class YEqListenElement : public YDisplayElement {
 public:
  explicit YEqListenElement(YEqResponseView& view) : view(view) {}

  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;
  bool OnEvent(YDisplayElementOwner& owner, const YInputEvent& event) override;

 private:
  void Listen(YDisplayElementOwner& owner, YPoint mouse);

  YEqResponseView& view;
};
