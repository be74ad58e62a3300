#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/controls/base/YValueLink.h"
#include "gui/controls/lists/YListItem.h"
#include "gui/controls/lists/YListModel.h"
#include "gui/controls/lists/YScrollList.h"

class YXMLItem;

// The record of a drag-move: the item where the move began and where it is now (or ended).
struct YListMoveArgs : YEventRecord {
  YControl* list = nullptr;
  std::int32_t from = -1;
  std::int32_t to = -1;
};

// A list of rows from an item list, laid out column by column in columns of one width, with a
// current row and, in a multi-selection list, the items' own selected flags; rows can carry check
// boxes and be reordered by dragging. It posts the selection event when the user changes the
// selection, the activation event when Enter activates the current row, the check event with the
// item whose check the user changed, and the move events of a drag-move. Saved state names items
// by their text, never by index. GUI thread only.
class YListBox : public YScrollList {
 public:
  // Flag byte.
  static constexpr std::uint8_t kOwnsSource = 0x01;
  static constexpr std::uint8_t kMultiSelection = 0x02;
  static constexpr std::uint8_t kKeepOneSelected = 0x04;
  static constexpr std::uint8_t kSelectOnMove = 0x08;
  static constexpr std::uint8_t kItemsMovable = 0x10;
  static constexpr std::uint8_t kDragText = 0x20;
  static constexpr std::uint8_t kComputeColumnCount = 0x40;
  static constexpr std::uint8_t kSkipDisabled = 0x80;

  YListBox(YControl* parent, const YString& name);
  ~YListBox() override;

  // The scroll list attributes, then "multiselect", "selectonmove", "itemmovable", "columncount",
  // "columnwidth", "computecolumncount" and "selected" (a valid index becomes current, no event).
  void ReadDefinition(YXMLItem& node) override;
  // "selected": the current item's text; one "item" child ("id" the text, "check", "selected")
  // per checked or selected item. Nothing of the list when its items have no text identity.
  bool SaveState(YXMLItem& node) override;
  // Clears every check and selection silently, then restores what the texts still name, with
  // events.
  void LoadState(YXMLItem& node) override;
  // "controlname" and one "controlitem" per way of using the list.
  void ExportHelp(YXMLItem& node) override;

  // Width 0, the minimal visible rows' height.
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  void UpdatePlacement() override;
  // Refreshes the item list, keeps the current row off disabled items when they are skipped,
  // measures the rows (and the columns when they are computed), sets the scroll range, gives a
  // keep-one-selected list its selection back and runs a waiting scroll.
  void Actualise() override;
  void Paint(YDrawer& drawer) override;
  std::int32_t OnEvent(YInputEvent* event) override;
  // Not accepted: the moved items stay where they are and nothing is posted.
  void OnDragFinished(YControl* target, const YString& data, YPoint point, bool accepted) override;

  // Paints a row's caption; the menu reserves room for its submenu arrow first.
  virtual void PaintItemCaption(YDrawer& drawer, std::int32_t row, const YCaptionRef& caption, const YRect& rect,
                                std::uint8_t state);
  // What a mouse event over a row does: a press (or a move with the left button held) selects it,
  // unless the item or one of the hooks below handled the click.
  virtual void OnItemMouse(YInputEvent* event, std::int32_t row);
  // Hooks for derived lists, asked after the item itself; true when handled.
  virtual bool OnItemLeftClick(std::int32_t row) { return (void)row, false; }
  virtual bool OnItemDoubleClick(std::int32_t row) { return (void)row, false; }
  virtual bool OnItemRightClick(std::int32_t row) { return (void)row, false; }
  // The Delete key; false leaves it to the base (a file list deletes its selected files).
  virtual bool OnDeleteKey() { return false; }

  // With owned the list box deletes the source.
  void SetItemSource(YListModel* newSource, bool owned);
  YListModel* GetItemSource() const { return source; }
  std::int32_t GetItemCount() const { return source != nullptr ? source->GetItemCount() : 0; }
  YListItem* GetItem(std::int32_t row) const { return source != nullptr ? source->GetItem(row) : nullptr; }
  std::uint8_t GetFlagByte() const { return flagByte; }
  void SetFlagByte(std::uint8_t flags) { flagByte = flags; }

  // The selected row, negative for none.
  // -1 when the current index (perhaps another object's int) names no item.
  std::int32_t GetSelectedRow() const {
    const std::int32_t row = current.Get();
    return row >= 0 && row < GetItemCount() ? row : -1;
  }
  const YValueLink<std::int32_t>& GetCurrentLink() const { return current; }
  // Selects one row (negative: none); with notify a change posts the selection event.
  void SetSelectedRow(std::int32_t row, bool notify);
  // The current row from a link: bound to another object's int it follows that storage, with a
  // written value of its own it takes that value, without one it goes back to the list's own
  // storage. A storage or value naming no item changes nothing; a change makes the row the anchor,
  // scrolls it into view and, with notify, posts the selection event.
  void SelectItem(const YValueLink<std::int32_t>& link, bool notify);
  bool IsMultiSelection() const { return (flagByte & kMultiSelection) != 0; }
  std::int32_t GetAnchor() const { return anchor; }

  // The item's state byte; 0x04 for an invalid index.
  std::uint8_t GetItemState(std::int32_t index) const;
  // Multi-selection only; a change repaints the row and, with notify, posts the selection event.
  void SetItemSelected(std::int32_t index, bool selected, bool notify);
  void SelectAll(bool selected, bool notify);
  // True for an empty list.
  bool AreAllSelected() const;
  // A change repaints the row and, with notify, posts the check event with the item.
  void SetItemCheck(std::int32_t index, std::int8_t check, bool notify);
  // Every selected enabled item of a multi-selection list.
  void CheckSelected(std::int8_t check, bool notify);
  // On a selected item of a multi-selection list every selected enabled item takes the toggled
  // check of this one; else an enabled item toggles alone.
  void ToggleItemCheck(std::int32_t index, bool notify);
  // The first item whose text equals the text without case and accents; -1 for an empty text, an
  // empty list or items without text identity.
  std::int32_t FindItemByText(const YString& text) const;
  void InvalidateItem(std::int32_t index);
  // Scrolls as little as brings the item's row into view; before the first layout (no row height
  // yet) the index waits for it.
  void ScrollToIndex(std::int32_t index);
  std::int32_t GetPendingScrollIndex() const { return pendingScroll; }
  // The check box square of a row, empty when the row shows none.
  YRect GetCheckBoxRect(std::int32_t index) const;
  std::int32_t GetCursorShape(YPoint point) override;

  // A drag-move step (executed at once) and its end (posted), with the list, start and index.
  YEventOf<YListEventArgs> CheckChanged;
  YEventOf<YListMoveArgs> ItemMoving;
  YEventOf<YListMoveArgs> ItemMoved;

  std::int32_t GetColumnCount() const { return columns; }
  void SetColumnCount(std::int32_t count) { columns = std::max(1, count); }
  void UpdateRowHeight();
  std::int32_t GetRowsPerColumn() const;
  // The row's rectangle in the control's coordinates; {0, 0, -1, -1} for an invalid index.
  YRect GetItemRect(std::int32_t row) const;
  // The row under a point of the control, or -1.
  std::int32_t ItemAtPoint(YPoint point) const;
  const YString& GetText() const { return text; }
  void SetText(const YString& newText) { text = newText; }

 protected:
  // The style metric of the smallest row height.
  static constexpr std::int32_t kMetricDefaultListBoxItemHeight = 8;

  std::int32_t MoveSelection(std::int32_t key);
  std::int32_t OnKeyDown(YInputEvent* event);
  // A click on a row of a multi-selection list: Shift selects from the anchor, Ctrl inverts, a
  // plain click selects the row alone.
  void ClickMultiSelection(const YInputEvent& event, std::int32_t row);
  // One step of a drag-move to the row under the pointer.
  void DragMoveTo(std::int32_t target);
  // Ends a drag-move; unless cancelled the end is posted.
  void EndDragMove(bool cancelled);
  bool IsValid(std::int32_t index) const { return source != nullptr && index >= 0 && index < GetItemCount(); }

 private:
  YListModel* source = nullptr;
  std::uint8_t flagByte = 5;
  // -1 for none.
  YValueLink<std::int32_t> current{-1};
  std::int32_t columns = 1;
  std::int32_t columnWidth = 10;
  std::int32_t anchor = 0;
  std::int32_t pendingScroll = -1;
  std::int32_t moveStart = -1;
  std::int32_t moveCurrent = -1;
  bool buttonDown = false;
  bool doubleClicked = false;
  YString text;
};
