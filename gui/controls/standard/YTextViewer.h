#pragma once

#include <cstdint>
#include <functional>

#include "foundation/graphics/YSize.h"
#include "foundation/text/YCaption.h"
#include "gui/controls/standard/YScrollContainer.h"

class YStatic;

// One wrapping text that scrolls vertically, by its bar or by the wheel without a modifier; it can
// size itself to its text against the monitor's work area. GUI thread only.
class YTextViewer : public YScrollContainer {
 public:
  YTextViewer(YControl* parent, const YString& name, const YCaptionRef& caption, bool fitToText);

  YStatic* GetText() const { return text; }

  // The size of a text of the natural size fitted to half the work area: the full width and half
  // height when it is too long for it, else the width that gives the text the work area's aspect,
  // with its height from heightForWidth, at most half the area's.
  static YSize FitToArea(YSize natural, YSize halfArea, const std::function<std::int32_t(std::int32_t)>& heightForWidth);

 private:
  void FitToText();

  YStatic* text = nullptr;
};
