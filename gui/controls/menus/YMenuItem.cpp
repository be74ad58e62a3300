#include "gui/controls/menus/YMenuItem.h"

namespace {

YCaptionRef MakeCaption(const YString& text, std::int32_t icon) {
  YCaptionRef caption(text, YCaption::kSingleLineCentred);
  if (icon >= 0) caption.Edit().SetStdIcon(std::uint32_t(icon));
  return caption;
}

}  // namespace

YMenuItem::YMenuItem(const YString& caption, const YString& help, std::int32_t icon, std::int32_t command)
    : caption(MakeCaption(caption, icon)), helpText(help), value(command) {}

YMenuItem::YMenuItem(YCaptionRef caption, std::int32_t value) : caption(std::move(caption)), value(value) {}
