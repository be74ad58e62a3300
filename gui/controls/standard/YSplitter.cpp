#include "gui/controls/standard/YSplitter.h"

#include <algorithm>
#include <bit>

#include "gui/styles/StyleVocabulary.h"

YSplitter::YSplitter(YControl* parent, const YString& name, bool background) : YControl(parent, name) {
  SetFlag(flags::kTabStop, false);
  SetFlag(flags::kNoStateRepaint, true);
  SetFlag(flags::kRepaintsOnHover, true);
  SetFlag(flags::kHelpRoot, true);
  SetFlag(flags::kFreeChildren, false);
  if (background) {
    SetControlType(style::kLookPanel);
  } else {
    SetControlType(style::kLookNoBackground);
    SetFlag(flags::kUseParentHelp, true);
  }
}

void YSplitter::ResizeRatios(std::vector<RatioRecord>& records, std::int32_t count) {
  count = std::max(count, 0);
  if (std::size_t(count) > records.size()) {
    records.resize(std::size_t(count));
    return;
  }
  records.resize(std::size_t(count));
  // The storage follows the count: the next power of two from 3 on, else exactly the count.
  const std::size_t capacity = count >= 3 ? std::bit_ceil(std::size_t(count)) : std::size_t(count);
  if (records.capacity() != capacity) {
    std::vector<RatioRecord> kept;
    kept.reserve(capacity);
    kept.assign(records.begin(), records.end());
    records.swap(kept);
  }
}

void YSplitter::ResizeGrid(std::int32_t newColumns, std::int32_t newRows) {
  newColumns = std::max(newColumns, 0);
  newRows = std::max(newRows, 0);
  cells.resize(std::size_t(newRows));
  for (std::vector<YControl*>& row : cells) row.resize(std::size_t(newColumns), nullptr);
  columnCount = newColumns;
  rowCount = newRows;
}

void YSplitter::SetGrid(YSize size) {
  ResizeGrid(size.width, size.height);
  ResizeRatios(rows, rowCount);
  ResizeRatios(columns, columnCount);
  RefreshLayout();
}

YControl* YSplitter::GetCell(YPoint position) const {
  if (position.x < 0 || position.y < 0 || position.x >= columnCount || position.y >= rowCount) return nullptr;
  return cells[std::size_t(position.y)][std::size_t(position.x)];
}

void YSplitter::SetCell(YPoint position, YControl* control) {
  if (position.x < 0 || position.y < 0 || position.x >= columnCount || position.y >= rowCount) return;
  cells[std::size_t(position.y)][std::size_t(position.x)] = control;
  if (control == nullptr) return;
  RatioRecord& column = columns[std::size_t(position.x)];
  if (column.Get() <= kUnsetRatio) {
    column.Value() = control->GetLayoutRatioX();
    column.set = 1;
  }
  RatioRecord& row = rows[std::size_t(position.y)];
  if (row.Get() <= kUnsetRatio) {
    row.Value() = control->GetLayoutRatioY();
    row.set = 1;
  }
}

void YSplitter::BindColumnRatio(std::int32_t column, double* ratio) {
  if (column >= 0 && column < columnCount) columns[std::size_t(column)].bound = ratio;
}

void YSplitter::BindRowRatio(std::int32_t row, double* ratio) {
  if (row >= 0 && row < rowCount) rows[std::size_t(row)].bound = ratio;
}
