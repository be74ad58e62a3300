#include "gui/controls/lists/YScrollList.h"

#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YScrollBar.h"
#include "storage/tree/YXMLItem.h"

YScrollList::YScrollList(YControl* parent, const YString& name) : YControl(parent, name) {
  auto* side = new YSideLayout(this, YSideLayout::kRight);
  verticalBar = new YScrollBar(this, YString("VScrollBar"), 0, 0, 100, 0, 10);
  side->AddControl(*verticalBar);
  verticalBar->Events().Changed.AddHandler(this, &YScrollList::OnBarChanged);
}

void YScrollList::ReadDefinition(YXMLItem& node) {
  YControl::ReadDefinition(node);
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

std::int32_t YScrollList::OnBarChanged(YControlEventArgs&) {
  Invalidate();
  return 0;
}
