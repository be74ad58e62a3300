#pragma once

#include <cstdint>

#include "foundation/events/YEvent.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/YControl.h"

class YScrollBar;
class YXMLItem;

// The record of the list and tree events: the list and, for item events, the item.
struct YListEventArgs : YEventRecord {
  YControl* list = nullptr;
  void* item = nullptr;
};

// The common base of the controls that show a vertical run of equally tall rows beside a vertical
// scroll bar: the list box (and through it the pop-up menu) and the tree control. The bar's range
// is measured in pixels of the whole run of rows. It paints nothing itself. GUI thread only.
class YScrollList : public YControl {
 public:
  // Bit 0: rows carry a check box; bit 1: the item height is already in device pixels.
  static constexpr std::uint8_t kItemChecks = 0x01;
  static constexpr std::uint8_t kItemHeightUnscaled = 0x02;

  YScrollList(YControl* parent, const YString& name);

  // "itemchecks", "itemheight", "minvisiblerows" after the control attributes.
  void ReadDefinition(YXMLItem& node) override;
  // Both stretch bits, without asking the children.
  std::uint8_t GetCustomGUIFlags() override {
    ComputeBorder();
    return kStretchesBoth;
  }
  std::int32_t WantsMouseWheel() override { return 1; }

  YScrollBar& GetVerticalBar() const { return *verticalBar; }
  std::int32_t GetRowHeight() const { return rowHeight; }
  std::uint8_t GetListFlags() const { return listFlags; }
  void SetListFlags(std::uint8_t flags) { listFlags = flags; }
  bool HasItemChecks() const { return (listFlags & kItemChecks) != 0; }
  std::int32_t GetCheckBoxSize() const { return checkBoxSize; }
  std::int32_t GetCheckBoxGap() const { return checkBoxGap; }
  std::int32_t GetMinimalVisibleRows() const { return minimalVisibleRows; }
  void SetMinimalVisibleRows(std::int32_t rows) { minimalVisibleRows = rows; }
  std::int32_t GetItemHeight() const { return itemHeight; }
  void SetItemHeight(std::int32_t height) { itemHeight = height; }

  // For the derived classes: the list box posts the selection event when its selection changes and
  // the activation event when Enter activates the selected item; the tree posts the selection
  // event when its current item changes. The middle one is the derived classes' own.
  YEventOf<YListEventArgs> SelectionEvent;
  YEventOf<YListEventArgs> ItemEvent;
  YEventOf<YListEventArgs> ActivationEvent;

 protected:
  // Row height = the largest of the font's line height, the item height (scaled unless marked
  // unscaled) and the style's default row height metric scaled vertically; the check box side is
  // the check box metric scaled horizontally.
  void ComputeRowHeight(std::int32_t defaultHeightMetric, std::int32_t checkBoxMetric);
  // Posts one of the events with this list and the item.
  void PostListEvent(YEventOf<YListEventArgs>& event, void* item = nullptr);

  std::int32_t rowHeight = 0;
  std::int32_t checkBoxSize = 0;
  std::int32_t checkBoxGap = 4;
  std::int32_t minimalVisibleRows = 2;
  // Design pixels unless kItemHeightUnscaled is set; 0 takes the style's default row height.
  std::int32_t itemHeight = 0;
  std::uint8_t listFlags = 0;

 private:
  YScrollBar* verticalBar;
};
