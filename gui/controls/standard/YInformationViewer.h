#pragma once

#include "foundation/text/YCaption.h"
#include "gui/controls/base/YControl.h"

class YTextViewer;

// A top-level window owned by the owner's window that shows a text in a viewer fitted to it, over
// "Ok" and "Cancel" (a caption with content replaces a button's text) or a single "Close". The
// caller shows it modally: Ok and Close end it with 1. GUI thread only.
class YInformationViewer : public YControl {
 public:
  // An empty title reads "Information".
  YInformationViewer(YControl* owner, const YString& name, const YCaptionRef& caption, const YString& title,
                     bool withOkButton, const YCaptionRef& firstButtonCaption, const YCaptionRef& secondButtonCaption);

  YTextViewer* GetViewer() const { return viewer; }
  // A text placed at another width than it was fitted to (beside a wider caption row or button
  // row) wraps into other lines: further passes size the window to them.
  void LayoutWindow() override;

 private:
  YTextViewer* viewer = nullptr;
};
