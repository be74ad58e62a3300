#pragma once

#include <cstdint>

#include "foundation/graphics/YSize.h"
#include "gui/drawing/drawer/YDrawerTypes.h"

class YWindowClient;

// A control as its style reads it: what measuring, colouring and painting by look kind need.
// The control base implements it; the style never owns a control.
class YStyledControl : public YDrawOwner {
 public:
  // 0 none, 1 small, 2 normal, 3 large.
  virtual std::int32_t GetCaptionType() const = 0;
  // Alpha in the top byte; 0 alpha when colourising is off for the control.
  virtual std::uint32_t GetColorize() const = 0;
  virtual YSize GetSize() const = 0;
  // The size kept while collapsed.
  virtual YSize GetCollapsedSize() const = 0;
  virtual bool IsCollapsed() const = 0;
  // The size the style measures and paints with: while collapsed the wider of both widths and
  // the collapsed height.
  YSize GetMeasuredSize() const {
    const YSize size = GetSize();
    if (!IsCollapsed()) return size;
    const YSize collapsed = GetCollapsedSize();
    return {size.width > collapsed.width ? size.width : collapsed.width, collapsed.height};
  }
  virtual YSize GetMinimalSize() const = 0;
  // Framed as a window: the frame border comes from the window border metrics.
  virtual bool HasWindowFrame() const = 0;
  // Value editors and selectors: their value alpha and colourise amount, -1 for the style's
  // default; other controls answer -1.
  virtual std::int16_t GetValueAlpha() const = 0;
  virtual std::int16_t GetValueColorize() const = 0;
  virtual void SetHeight(std::int32_t height) = 0;
  virtual void SetMinimalHeight(std::int32_t height) = 0;
  virtual YStyledControl* GetStyledParent() const = 0;
  // The flag HasInvertedText answers: the style sets it from the state it paints. A control that
  // keeps no such flag ignores it.
  virtual void SetInvertedText(bool) {}
  // Trackers that lay out a value button when their look has one.
  virtual bool HasTrackerValueButton() const { return false; }
  // The window client of the control's root window, null while it has no native window.
  virtual YWindowClient* GetWindowClient() const = 0;

 protected:
  ~YStyledControl() = default;
};
