#include "gui/controls/lists/YCaptionListItem.h"

#include "gui/controls/lists/YListBox.h"
#include "gui/controls/lists/YMeasuringDrawer.h"

std::int32_t YCaptionListItem::MeasureHeight(YListBox& list, std::int32_t width, bool) {
  YMeasuringDrawer measuring(list);
  YDrawer& drawer = measuring.Get();
  if (width < 1) return YCaption::GetHeight(caption, drawer);
  return YCaption::GetHeightForWidth(caption, drawer, width, nullptr);
}
