#pragma once

#include <cstdint>

#include "gui/controls/standard/YTextControl.h"
#include "gui/styles/StyleVocabulary.h"

// A colour swatch with an optional caption over it: its own colour when that colour's alpha is
// not 0, else a style colour.
class YColorBox : public YTextControl {
 public:
  // Set on the box that shows the previous colour of a colour editor.
  static constexpr std::uint8_t kShowsPreviousColor = 0x01;

  YColorBox(YControl* parent, const YString& name);

  // Bytes blue, green, red, alpha; alpha 0 shows the style colour instead.
  void SetColor(std::uint32_t color) { explicitColor = color; }
  std::uint32_t GetColor() const { return explicitColor; }
  void SetStyleColorIndex(std::int32_t index) { styleColorIndex = index; }
  void SetOpacity(std::uint8_t value) { opacity = value; }
  void SetCornerRadius(std::int32_t radius) { cornerRadius = radius; }
  void SetInset(std::int32_t value) { inset = value; }
  std::uint8_t GetBoxFlags() const { return boxFlags; }
  void SetBoxFlags(std::uint8_t value) { boxFlags = value; }
  // A clickable box shows the link cursor; its clicks come as the control's click event.
  void SetClickable(bool on) { SetFlag(flags::kClickable, on); }
  void SetForcesLinkCursor(bool on) { forcesLinkCursor = on; }
  // The control whose cursor the box shows where it has none of its own (not owned).
  void SetCursorTarget(YControl* target) { cursorTarget = target; }

  // The shown colour for the drawer: own or style colour, its alpha scaled by the opacity and by
  // the alpha of the drawer's shape colour.
  std::uint32_t GetShownColor(YDrawer& drawer) const;

  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  void Paint(YDrawer& drawer) override;
  std::int32_t GetCursorShape(YPoint point) override;

 private:
  bool ShowsCaption();

  std::int32_t styleColorIndex = style::kColorShape;
  std::uint8_t opacity = 255;
  std::uint32_t explicitColor = 0x00FFFFFF;
  std::int32_t cornerRadius = 0;
  std::int32_t inset = 0;
  std::uint8_t boxFlags = 0;
  bool forcesLinkCursor = false;
  YControl* cursorTarget = nullptr;
};
