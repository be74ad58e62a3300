#include "gui/controls/dialogs/IconListItem.h"

#include "foundation/text/YCaptionContentMaker.h"
#include "gui/controls/menus/MenuItemMarkup.h"

std::unique_ptr<YMenuItem> CreateIconListItem(const YString& text, std::int32_t icon, std::int32_t value, bool bold) {
  YCaptionRef caption = MakeMarkupCaption(FormatIconRow(text, icon, bold));
  caption.Edit().Alignment = 0;
  return std::make_unique<YMenuItem>(std::move(caption), value);
}
