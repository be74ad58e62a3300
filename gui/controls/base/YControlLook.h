#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "gui/styles/StyleVocabulary.h"

// What a control's painting reads of it besides its place: the caption text and bar, the font,
// the look kind, the colourising and the help text.
class YControlLook {
 public:
  // Whether the caption bar's text follows the style's upper-case setting.
  bool IsCaptionUpperCase() const { return captionUpperCase; }
  void SetCaptionUpperCase(bool on) { captionUpperCase = on; }
  const YString& GetCaptionText() const { return captionText; }
  // 0x02 maximise, 0x08 help, 0x10 collapse, among others.
  static constexpr std::uint8_t kHelpCaptionButton = 0x08;
  std::uint8_t GetCaptionBarButtons() const { return captionBarButtons; }
  void SetCaptionBarButtons(std::uint8_t buttons) { captionBarButtons = buttons; }
  void SetFont(std::int32_t index) { fontIndex = index; }
  std::int32_t GetControlType() const { return controlType; }
  void SetControlType(std::int32_t type) { controlType = type; }
  void SetColorize(std::uint32_t color) { colorize = color; }
  const YString& GetHelpText() const { return helpText; }

 private:
  friend class YControl;
  YString captionText;
  std::int32_t captionType = 0;
  std::int32_t controlType = style::kLookControl;
  std::int32_t fontIndex = 0;
  std::uint8_t captionBarButtons = 0x1f;
  bool captionUpperCase = true;
  // Set by the style before each paint: the look behind the text is bright.
  bool invertedText = false;
  std::uint32_t colorize = 0x808080;
  YString helpText;
};
