#pragma once

#include <cstdint>
#include <vector>

#include "gui/controls/lists/YScrollList.h"
#include "gui/controls/lists/YTreeControlItem.h"

// A tree of items shown as a scrolling column of rows: each row indented by its depth, with
// connecting lines, an expander box for items with children, an optional check box and the
// caption. Mouse, wheel and keys select, open and check items; the open, check and selection
// state is saved by caption texts. The rows are a cache of the open part of the tree, rebuilt on
// every placement and Actualise. GUI thread only; the events are posted.
class YTreeControl : public YScrollList {
 public:
  // Tree flags.
  static constexpr std::uint8_t kOwnsRoot = 0x01;
  static constexpr std::uint8_t kShowRoot = 0x02;
  // A click opens the clicked item and its ancestors ...
  static constexpr std::uint8_t kOpenOnClick = 0x04;
  // ... after closing the root's children.
  static constexpr std::uint8_t kCloseOthersOnClick = 0x08;

  YTreeControl(YControl* parent, const YString& name);
  ~YTreeControl() override;

  // The scroll list's attributes, then "showroot".
  void ReadDefinition(YXMLItem& node) override;
  // Width 0; the minimal visible rows' height.
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  void UpdatePlacement() override;
  void Paint(YDrawer& drawer) override;
  void Actualise() override;
  // The control's own help, then the tree's usage lines.
  void ExportHelp(YXMLItem& node) override;
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint point) override;
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;

  // The row's background, lines, expander, caption and check box; the rectangle is the row's,
  // narrowed by 2 on each side.
  virtual void PaintRow(YDrawer& drawer, const YRect& rect, const YRect& clip, std::int32_t row);
  virtual YCaptionRef GetItemCaption(const YTreeControlItem& item, std::uint8_t rowFlags);
  // True when something of the item or below it was written.
  virtual bool SaveItemState(YTreeControlItem& item, YXMLItem& node);
  virtual void LoadItemState(YTreeControlItem& item, YXMLItem& node);
  // What saved states know an item by: its caption text here.
  virtual YString GetItemKey(const YTreeControlItem& item) const;
  // Trees whose items load their children on demand: the step before an item's children are
  // looked at (each item reached by a rebuild, an item about to open), whether the item can
  // have children (an expander and opening), and the step after it closed.
  virtual void PrepareItem(YTreeControlItem&) {}
  virtual bool CanOpen(const YTreeControlItem& item) const { return item.HasChildren(); }
  virtual void ItemClosed(YTreeControlItem&) {}

  // The tree; with owned the control deletes it. Forgets the current and the pending item.
  void SetRoot(YTreeControlItem* newRoot, bool owned);
  YTreeControlItem* GetRoot() const { return root; }
  YTreeControlItem* GetCurrentItem() const { return currentItem; }
  std::uint8_t GetTreeFlags() const { return treeFlags; }
  void SetTreeFlags(std::uint8_t flags) { treeFlags = flags; }
  bool ShowsRoot() const { return (treeFlags & kShowRoot) != 0; }
  void SetShowLines(bool on) { showLines = on ? 1 : 0; }
  const std::vector<YTreeControlItem*>& GetRows() const { return rows; }
  std::int32_t GetRowCount() const { return std::int32_t(rows.size()); }
  // The row that shows the item, or -1.
  std::int32_t FindRow(const YTreeControlItem* item) const;
  // The row under a point of the control, or -1 (also while the row height is unknown).
  std::int32_t RowAt(YPoint point) const;
  // The row's rectangle in the control's coordinates (it may lie outside the frame).
  YRect GetRowRect(std::int32_t row) const;
  YTreeControlItem* GetPendingItem() const { return pendingItem; }

  // The row model.
  void UpdateRowHeight();
  void RebuildRows();
  void ScrollToItem(YTreeControlItem* item);
  void ScrollToRow(std::int32_t row);

  // The tree operations.
  void SelectRow(std::int32_t row, bool notify);
  // The item becomes current and is scrolled into view, without an event.
  void SetCurrentItem(YTreeControlItem* item);
  void ToggleItemCheck(YTreeControlItem& item);
  void ToggleItemOpen(YTreeControlItem& item);
  // Open: the item's whole subtree (the root's without an item) opens; closed: only its direct
  // children close. Its ancestors follow in both cases.
  void SetBranchOpen(YTreeControlItem* item, bool open, bool actualise);
  bool SaveSelectedPath(YTreeControlItem* item, YXMLItem& node, const YString& name);
  void ClearItemStates(YTreeControlItem& item);
  YTreeControlItem* FindSavedPath(YXMLItem& node, const YString& name);
  // The first child whose caption text equals the text without regard to case; none for "".
  static YTreeControlItem* FindChildByText(YTreeControlItem& item, const YString& text);
  // The same by GetItemKey, accents and case folded.
  YTreeControlItem* FindChildByKey(YTreeControlItem& item, const YString& key) const;
  void SaveItemCheck(YTreeControlItem& item, YXMLItem& node);

  // Posted with the item when the user toggles its check state, and when it opens or closes.
  YEventOf<YListEventArgs> ItemCheckEvent;
  YEventOf<YListEventArgs> ItemOpenEvent;

 private:
  // 1 when the root has a row of its own.
  std::int32_t RootLevel() const { return ShowsRoot() ? 1 : 0; }
  // Left edges measured from x: the expander zone and the check box (and, without a box, the
  // caption) of an item.
  std::int32_t ExpanderLeft(std::int32_t x, const YTreeControlItem& item) const;
  std::int32_t CheckBoxLeft(std::int32_t x, const YTreeControlItem& item) const;
  bool ShowsCheckBox(const YTreeControlItem& item) const { return HasItemChecks() && item.HasCheckBox(); }
  bool IsOnCheckBox(const YTreeControlItem& item, std::int32_t x) const;
  bool IsOnExpander(const YTreeControlItem& item, std::int32_t x) const;
  std::int32_t OnLeftPress(YInputEvent* event, YPoint point);
  std::int32_t OnKeyDown(YInputEvent* event);
  void OpenAncestors(YTreeControlItem& item);

  YTreeControlItem* root = nullptr;
  YTreeControlItem* currentItem = nullptr;
  YTreeControlItem* pendingItem = nullptr;
  std::vector<YTreeControlItem*> rows;
  std::int32_t showLines = 1;
  std::int32_t indentStart = 2;
  std::int32_t indent = 14;
  std::int32_t lineOffset = 5;
  std::int32_t lineGap = 2;
  std::int32_t expanderSize = 9;
  std::uint8_t treeFlags = 0x0B;
};
