/*
 * Sets up what the row lists share: a scroll bar at the right edge whose changes repaint the
 * control, and the settings read from the description. A derived class calls the measuring step
 * with its own two style metrics, and the resulting row height then drives its layout and
 * scrolling. List events are posted to the global queue.
 */
#include "gui/controls/lists/YScrollList.h"

#include <algorithm>

#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"

YScrollList::YScrollList(YControl* parent, const YString& name) : YControl(parent, name) {
  auto* side = new YSideLayout(this, YSideLayout::kRight);
  verticalBar = new YScrollBar(this, YString("VScrollBar"), 0, 0, 100, 0, 10);
  side->AddControl(*verticalBar);
  // The bar moved: the rows scroll with it.
  verticalBar->Events().Changed.AddHandler(this, &YScrollList::Invalidate);
}

void YScrollList::ReadDefinition(YXMLItem& node) {
  YControl::ReadDefinition(node);
  // GetAttribute takes no name and reads the attribute HasAttribute has just found, so the two
  // calls must stay paired. A missing attribute leaves the setting unchanged.
  if (node.HasAttribute("itemchecks")) {
    const bool on = node.GetAttribute().AsInt32() != 0;
    listFlags = std::uint8_t(on ? listFlags | kItemChecks : listFlags & ~kItemChecks);
  }
  if (node.HasAttribute("itemheight")) itemHeight = node.GetAttribute().AsInt32();
  if (node.HasAttribute("minvisiblerows")) minimalVisibleRows = node.GetAttribute().AsInt32();
}

void YScrollList::PostListEvent(YEventOf<YListEventArgs>& event, void* item) {
  YListEventArgs args;
  args.list = this;
  args.item = item;
  event.Post(&GlobalEventQueue(), args);
}

void YScrollList::ComputeRowHeight(std::int32_t defaultHeightMetric, std::int32_t checkBoxMetric) {
  YStyle* style = GetStyle();
  // Stays 0 without a style, font or face, so the item height then decides.
  std::int32_t lineHeight = 0;
  if (style != nullptr)
    if (const YFont* font = style->GetFont(GetFontIndex(), this, GetDrawState()))
      if (const YFontFace* face = font->GetFace()) lineHeight = face->LineHeight;
  std::int32_t requested = itemHeight;
  if ((listFlags & kItemHeightUnscaled) == 0 && style != nullptr) requested = style->ScaleY(requested);
  // A line height of 14 and a scaled item height of 20 give 20; a scaled metric of 24 then raises
  // it to 24.
  rowHeight = std::max(lineHeight, requested);
  if (style != nullptr) {
    rowHeight = std::max(rowHeight, style->ScaleY(style->GetMetric(defaultHeightMetric)));
    checkBoxSize = style->ScaleX(style->GetMetric(checkBoxMetric));
  }
}
