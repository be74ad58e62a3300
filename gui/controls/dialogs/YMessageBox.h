#pragma once

#include <array>
#include <cstdint>

#include "foundation/text/YCaption.h"
#include "gui/controls/base/YControl.h"

class YButton;
class YStatic;

// A top-level window with a message ("Info") over a row of up to eight buttons ("Button0" to
// "Button7"), each with an empty caption and modal value 1 until the caller sets them. A message
// wider than 800 logical units wraps. The caller runs it modally (RunModal). GUI thread only.
class YMessageBox : public YControl {
 public:
  static constexpr std::int32_t kMaxButtons = 8;
  static constexpr std::int32_t kMaxWidth = 800;

  // The count is limited to 1 ... 8; a default index outside the buttons makes none the default.
  // The symbol is kept, not shown. An empty title reads "Error".
  YMessageBox(YControl* parent, const YString& title, const YCaptionRef& message, const YCaptionRef& symbol,
              std::int32_t count, std::int32_t defaultIndex);

  YStatic* GetInfo() const { return info; }
  const YCaptionRef& GetSymbol() const { return symbol; }
  std::int32_t GetButtonCount() const { return count; }
  // Null outside the buttons.
  YButton* GetButton(std::int32_t index) const;
  // The caption and modal value of one button.
  void SetButton(std::int32_t index, const YString& caption, std::int32_t modalValue);

 private:
  YStatic* info = nullptr;
  YCaptionRef symbol;
  std::array<YButton*, kMaxButtons> buttons{};
  std::int32_t count = 0;
};
