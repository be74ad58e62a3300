#pragma once

#include <cstdint>
#include <functional>

#include "foundation/graphics/YSize.h"
#include "foundation/text/YCaption.h"
#include "gui/controls/standard/YScrollContainer.h"

class YOccupyBorderLayout;
class YStatic;

// One wrapping text that scrolls vertically, by its bar or by the wheel without a modifier. A
// viewer fitted to its text sizes itself at every layout pass, measuring with the drawer that
// paints the text: the text wrapped to fit half the monitor's work area with the viewer's borders,
// as wide as its widest line and as high as all of its lines; beyond half the work area's height
// it scrolls, and only then shows its bar. GUI thread only.
class YTextViewer : public YScrollContainer {
 public:
  YTextViewer(YControl* parent, const YString& name, const YCaptionRef& caption, bool fitToText);

  YStatic* GetText() const { return text; }

  // The size of a text of the natural size fitted to half the work area: the full width and half
  // height when it is too long for it, else the width that gives the text the work area's aspect,
  // with its height from heightForWidth, at most half the area's.
  static YSize FitToArea(YSize natural, YSize halfArea, const std::function<std::int32_t(std::int32_t)>& heightForWidth);

  // Fitted: the text's width with the gap beside the bar (which the corners leave unmeasured),
  // and, when it scrolls, the height half the work area leaves the text.
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  // Fitted: a text placed at another width than its height was measured at is measured again
  // there, so the scroll range reaches its last line.
  void UpdatePlacement() override;
  // True once after such a placement: the window's own size follows only from another pass.
  bool TakeRelayoutRequest();

 private:
  class FittedText;

  // The fitted text's size for this pass, in pixels of the window; sets whether the viewer scrolls.
  YSize FitText(YStatic& shown);
  // What the layouts keep around the text: the borders, and the bar when shown with its gap.
  YSize RoomAroundText();
  std::int32_t GapBesideBar();

  YStatic* text = nullptr;
  YOccupyBorderLayout* borders = nullptr;
  bool fitted = false;
  // The height the text may take before the viewer scrolls.
  std::int32_t roomHeight = 0;
  // The text's width at the last placement (0 before the first), and the width its height was
  // measured at.
  std::int32_t placedWidth = 0;
  std::int32_t measuredWidth = 0;
  bool relayoutWanted = false;
};
