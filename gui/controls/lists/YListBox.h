#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/controls/lists/YListItem.h"
#include "gui/controls/lists/YListModel.h"
#include "gui/controls/lists/YScrollList.h"

// A list of rows from an item source, laid out column by column in columns of one width, with a
// selection. It posts the selection event when the user changes the selection and the activation
// event when Enter activates the selected row. GUI thread only.
class YListBox : public YScrollList {
 public:
  // Flag byte: bit 0 the list box owns its item source.
  static constexpr std::uint8_t kOwnsSource = 0x01;

  YListBox(YControl* parent, const YString& name);
  ~YListBox() override;

  // Width 0, the minimal visible rows' height.
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  void UpdatePlacement() override;
  void Paint(YDrawer& drawer) override;
  std::int32_t OnEvent(YInputEvent* event) override;

  // Paints a row's caption; the menu reserves room for its submenu arrow first.
  virtual void PaintItemCaption(YDrawer& drawer, std::int32_t row, const YCaptionRef& caption, const YRect& rect,
                                std::uint8_t state);
  // What a mouse event over a row does: a press (or a move with the left button held) selects it.
  virtual void OnItemMouse(YInputEvent* event, std::int32_t row);

  // With owned the list box deletes the source.
  void SetItemSource(YListModel* newSource, bool owned);
  YListModel* GetItemSource() const { return source; }
  std::int32_t GetItemCount() const { return source != nullptr ? source->GetItemCount() : 0; }
  YListItem* GetItem(std::int32_t row) const { return source != nullptr ? source->GetItem(row) : nullptr; }
  std::uint8_t GetFlagByte() const { return flagByte; }
  void SetFlagByte(std::uint8_t flags) { flagByte = flags; }

  // The selected row, negative for none.
  std::int32_t GetSelectedRow() const { return selection.empty() ? -1 : selection.front(); }
  const std::vector<std::int32_t>& GetSelection() const { return selection; }
  // Selects one row (negative: none); with notify a change posts the selection event.
  void SetSelectedRow(std::int32_t row, bool notify);

  std::int32_t GetColumnCount() const { return columns; }
  void SetColumnCount(std::int32_t count) { columns = std::max(1, count); }
  void UpdateRowHeight();
  std::int32_t GetRowsPerColumn() const;
  // The row's rectangle in the control's coordinates.
  YRect GetRowRect(std::int32_t row) const;
  // The row under a point of the control, or -1.
  std::int32_t GetRowAt(YPoint point) const;
  const YString& GetText() const { return text; }
  void SetText(const YString& newText) { text = newText; }

 protected:
  std::int32_t MoveSelection(std::int32_t key);

 private:
  YListModel* source = nullptr;
  std::uint8_t flagByte = 5;
  std::vector<std::int32_t> selection;
  std::int32_t columns = 1;
  YString text;
};
