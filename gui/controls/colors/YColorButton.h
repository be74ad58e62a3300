#pragma once

#include <cstdint>

#include "gui/controls/base/YValueLink.h"
#include "gui/controls/standard/YButton.h"

// A button that shows one colour as a framed swatch (bytes blue, green, red, alpha; 0xAARRGGBB as
// a number). Its colour is its own (opaque white at first) or storage another object owns. Clicks
// are the button's; the swatch's alpha plays no part in painting, so a transparent colour still
// shows its red, green and blue. GUI thread only.
class YColorButton : public YButton {
 public:
  // Bound like a YValueLink: a link holding its own value leaves the button its own storage,
  // taking the value when the link's was written; a link to other storage makes it the button's.
  YColorButton(YControl* parent, const YString& name,
               const YValueLink<std::uint32_t>& link = YValueLink<std::uint32_t>());

  std::uint32_t GetColor() const { return color.Get(); }
  // Writes the colour (the written flag set) and repaints when it changed.
  void SetColor(std::uint32_t newColor);
  const YValueLink<std::uint32_t>& GetColorLink() const { return color; }

  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  bool PaintBackground(YDrawer& drawer) override;
  void Paint(YDrawer& drawer) override;
  void ReadDefinition(YXMLItem& node) override;
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;

 private:
  YValueLink<std::uint32_t> color{0xFFFFFFFFu};
};
