#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/events/YEvent.h"
#include "gui/controls/base/YBarItemSides.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/menus/YMenuBarItem.h"

class YMenuBar;
class YPopupMenu;
class YXMLItem;

// The record of the bar's menu event: the bar, the root menu of the chain the choice was made in
// (null for a bar item without a menu) and the chosen item: the YMenuItem of that menu, or the
// YMenuBarItem itself.
struct YMenuBarEventArgs : YEventRecord {
  YMenuBar* bar = nullptr;
  YPopupMenu* menu = nullptr;
  void* chosen = nullptr;
};

// The horizontal menu strip of a window: items side by side, each with its drop-down menu or a
// command of its own. One item is hot (highlighted, the keyboard's target); while the bar is open
// the hot item's menu is shown and follows the hot item. The menus are modeless with the bar as
// their owner, so their results, Escape and Left and Right at their root come back to the bar.
// Choices are posted through the menu event. GUI thread only.
class YMenuBar : public YControl {
 public:
  YMenuBar(YControl* parent, const YString& name);
  ~YMenuBar() override;

  // Appends an item; the bar owns it.
  YMenuBarItem* AddItem(YCaptionRef caption, YPopupMenu* submenu, bool ownsSubmenu, bool enabled);
  std::int32_t GetItemCount() const { return std::int32_t(items.size()); }
  // Null outside the items.
  YMenuBarItem* GetItem(std::int32_t index) const;

  // The control attributes, then one item per "item" child: its caption from the child's caption
  // attributes, and an owned menu read from the child when it has "item" children of its own.
  void ReadDefinition(YXMLItem& node) override;

  // Width: the items side by side less their overlaps; height: the tallest item.
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  void UpdatePlacement() override;
  void Paint(YDrawer& drawer) override;
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint point) override;
  virtual void PaintItemCaption(YDrawer& drawer, std::int32_t index, const YRect& rect, std::uint8_t drawState);

  // Gives every item its caption's size; captions that wrap fill the height.
  void MeasureItems(std::int32_t height);
  // The first item whose columns and the frame's rows hold the point, or -1.
  std::int32_t HitTestItem(std::int32_t x, std::int32_t y) const;
  // The left edge of the item, in the control's coordinates.
  std::int32_t GetItemLeft(std::int32_t index) const;
  std::int32_t GetItemRight(std::int32_t index) const;

  // Stored as given; every reader checks the range.
  void SetHotItem(std::int32_t index);
  void OpenItemMenu(std::int32_t index);
  std::int32_t GetHotItem() const { return hotItem; }
  bool IsOpen() const { return open != 0; }

  YEventOf<YMenuBarEventArgs> MenuEvent;

 private:
  // 4, 4 and 0 without a style.
  YBarItemSides GetItemSides() const;
  bool IsItem(std::int32_t index) const { return index >= 0 && index < GetItemCount(); }
  std::int32_t ItemAtX(std::int32_t windowX) const;
  void PaintItem(YDrawer& drawer, std::int32_t index, std::uint8_t drawState);
  void PostMenuEvent(YPopupMenu* menu, void* chosen);
  void CloseHotMenu();

  std::vector<std::unique_ptr<YMenuBarItem>> items;
  std::int32_t hotItem = -1;
  std::uint8_t open = 0;
};
