/*
 * Arranges child controls in a grid whose columns and rows are separated by draggable dividers.
 * One record per column and per row holds its size, and placement first works out the minima, then
 * spreads the client length over the records and writes the result back into them. Painting, hit
 * testing, dragging and saving read those same sizes, so they agree with the last placement. A
 * drag changes two neighbouring records and places the grid again. SetGrid has to come before
 * cells, bindings or a saved state, since an index outside the grid is ignored.
 */
#include "gui/controls/standard/YSplitter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "foundation/system/Diagnostics.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Cuts towards zero, so 99.9 is 99 pixels. Placement, painting and hit testing share this cut,
// which keeps the dividers exactly in the gaps between the cells. The clamp keeps the conversion
// within 32 bits.
std::int32_t Whole(double size) { return std::isfinite(size) ? std::int32_t(std::clamp(size, -1e9, 1e9)) : 0; }

// Each divider of a line of sizes with the pixel it starts at, until visit returns true. A
// divider of zone pixels follows every size but the last.
template <class Visit>
void WalkDividers(const std::vector<YSplitter::RatioRecord>& sizes, std::int32_t count, std::int32_t start,
                  std::int32_t zone, Visit visit) {
  // Sizes 100, 50 and 80 from 0 with a zone of 6 give dividers at 100 and 156.
  std::int32_t end = start;
  for (std::int32_t i = 0; i + 1 < count; ++i) {
    end += Whole(sizes[std::size_t(i)].Get());
    if (visit(i, end)) return;
    end += zone;
  }
}

// The divider of a line of sizes that holds the position at: its index, with the grab offset
// into it, else -1 and the grab kept.
std::int32_t DividerAt(const std::vector<YSplitter::RatioRecord>& sizes, std::int32_t count, std::int32_t start,
                       std::int32_t zone, std::int32_t at, std::int32_t& grab) {
  std::int32_t found = -1;
  WalkDividers(sizes, count, start, zone, [&](std::int32_t i, std::int32_t end) {
    // The whole zone can be grabbed, not just the painted bar, which starts kDividerMargin into
    // it. A zone of 6 at 100 takes 100 to 105, and a press at 103 has a grab of 3.
    if (at < end || at >= end + zone) return false;
    found = i;
    grab = at - end;
    return true;
  });
  return found;
}

// The key of a row's or a column's size: the word and the index.
YHashedName SizeKey(const char* word, std::size_t index) {
  return YHashedName(YString::FromLatin1((std::string(word) + std::to_string(index)).c_str()));
}

// The count of a description attribute, from 0 (no grid) up to the cap.
std::int32_t ReadCount(YXMLItem& node, const char* key) {
  // A missing attribute counts as 1, so a description with "columns" alone makes a single row.
  if (!node.HasAttribute(YHashedName(YString::Literal(key)))) return 1;
  // Read in 64 bits so that a huge number meets the cap instead of wrapping.
  const std::int64_t count = node.GetAttribute().AsInt64();
  if (count < 1) return 0;
  if (count > YSplitter::kMaximalCount) {
    // The message spells out the cap as 256 and has to change together with kMaximalCount.
    LogDiagnostic(YString::FromLatin1(
        (std::string("Splitter: \"") + key + "\" " + std::to_string(count) + " cut to 256").c_str()));
    return YSplitter::kMaximalCount;
  }
  return std::int32_t(count);
}

}  // namespace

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
  // Growing keeps the old sizes and adds default records; the storage is trimmed below only when
  // the count does not grow.
  if (std::size_t(count) > records.size()) {
    records.resize(std::size_t(count));
    return;
  }
  records.resize(std::size_t(count));
  // The storage follows the count: the next power of two from 3 on, else exactly the count.
  const std::size_t capacity = count >= 3 ? std::bit_ceil(std::size_t(count)) : std::size_t(count);
  // Going from nine records to five trims the storage to 8. The swap moves the records, so
  // references into the vector do not survive this call.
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
  // The outer vector holds the rows and is sized first, so that newly added rows get their columns
  // in the loop too. Cells inside both the old and the new grid keep their controls.
  cells.resize(std::size_t(newRows));
  for (std::vector<Cell>& row : cells) row.resize(std::size_t(newColumns));
  columnCount = newColumns;
  rowCount = newRows;
}

void YSplitter::SetGrid(YSize size) {
  // Must run first: it sets the counts that the two record vectors are resized to.
  ResizeGrid(size.width, size.height);
  ResizeRatios(rows, rowCount);
  ResizeRatios(columns, columnCount);
  // A divider that went with its column or row is no longer dragged.
  if (draggedColumn > columnCount - 2) draggedColumn = -1;
  // Divider i lies between records i and i + 1, so three rows have the dividers 0 and 1.
  if (draggedRow > rowCount - 2) draggedRow = -1;
  RefreshLayout();
}

YControl* YSplitter::GetCell(YPoint position) const {
  // x is the column and y the row, while the storage is indexed row first. A place outside the
  // grid answers null, just like an empty cell.
  if (position.x < 0 || position.y < 0 || position.x >= columnCount || position.y >= rowCount) return nullptr;
  return cells[std::size_t(position.y)][std::size_t(position.x)].control;
}

void YSplitter::SetCell(YPoint position, YControl* control) {
  if (position.x < 0 || position.y < 0 || position.x >= columnCount || position.y >= rowCount) return;
  cells[std::size_t(position.y)][std::size_t(position.x)].control = control;
  // Emptying a cell leaves the sizes of its column and row alone.
  if (control == nullptr) return;
  RatioRecord& column = columns[std::size_t(position.x)];
  // The first control with a ratio of its own decides for the column; later ones find it set and
  // change nothing. The row below follows the same rule. No layout is requested here.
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

void YSplitter::SetColumnFlexible(std::int32_t column, bool on) {
  // An inflexible column is put back to its minimal width by every placement, even after a drag.
  if (column >= 0 && column < columnCount) columns[std::size_t(column)].flexible = on ? 1 : 0;
}

void YSplitter::SetRowFlexible(std::int32_t row, bool on) {
  if (row >= 0 && row < rowCount) rows[std::size_t(row)].flexible = on ? 1 : 0;
}

void YSplitter::BindColumnRatio(std::int32_t column, double* ratio) {
  // Keeps the pointer, not the number behind it.
  if (column >= 0 && column < columnCount) columns[std::size_t(column)].bound = ratio;
}

void YSplitter::BindRowRatio(std::int32_t row, double* ratio) {
  if (row >= 0 && row < rowCount) rows[std::size_t(row)].bound = ratio;
}

void YSplitter::ReadDefinition(YXMLItem& node) {
  YControl::ReadDefinition(node);
  if (node.HasAttribute("background")) {
    const bool background = node.GetAttribute().AsInt32() != 0;
    SetControlType(background ? style::kLookControl : style::kLookNoBackground);
  }
  const std::int32_t newColumns = ReadCount(node, "columns");
  const std::int32_t newRows = ReadCount(node, "rows");
  // A count below 1 leaves the present grid and its cells untouched.
  if (newColumns < 1 || newRows < 1) return;
  SetGrid({newColumns, newRows});
  std::int32_t index = 0;
  for (YControl* child : GetChildren()) {
    if (index >= newColumns * newRows) break;
    // Children fill the grid row by row: with three columns, child 4 goes to column 1 of row 1.
    // Children beyond the last cell get no place in the grid.
    SetCell({index % newColumns, index / newColumns}, child);
    ++index;
  }
}

std::int32_t YSplitter::GetThickness(bool columnDivider) const {
  YStyle* scaled = GetStyle();
  if (scaled == nullptr) return 0;
  const std::int32_t metric = scaled->GetMetric(columnDivider ? kColumnDividerMetric : kRowDividerMetric);
  // A column divider is thick along x and a row divider along y, so each uses the scale of its own
  // direction.
  return std::max(0, columnDivider ? scaled->ScaleX(metric) : scaled->ScaleY(metric));
}

void YSplitter::GetContentSize(std::int32_t& width, std::int32_t& height) {
  // n columns have n - 1 zones between them. The minima come from the last ComputeMinimalSizes: 41
  // and 61 with a zone of 6 need 108. The sum is taken in 64 bits and capped at 2^30 to fit the
  // result, which can only raise what the caller passed.
  std::int64_t wide = std::int64_t(std::max(columnCount - 1, 0)) * GetZone(true);
  for (const RatioRecord& column : columns) wide += column.minimal;
  std::int64_t tall = std::int64_t(std::max(rowCount - 1, 0)) * GetZone(false);
  for (const RatioRecord& row : rows) tall += row.minimal;
  width = std::max<std::int64_t>(width, std::min<std::int64_t>(wide, 1 << 30));
  height = std::max<std::int64_t>(height, std::min<std::int64_t>(tall, 1 << 30));
}

std::uint8_t YSplitter::GetCustomGUIFlags() {
  std::uint8_t answer = 0;
  for (const std::vector<Cell>& row : cells) {
    for (const Cell& cell : row) {
      // Hidden controls do not make the splitter stretch; one visible control with a positive
      // ratio is enough for its direction.
      if (cell.control == nullptr || !cell.control->HasFlag(flags::kVisible)) continue;
      if (cell.control->GetLayoutRatioX() > 0) answer |= kStretchesWidth;
      if (cell.control->GetLayoutRatioY() > 0) answer |= kStretchesHeight;
    }
  }
  return answer;
}

void YSplitter::ComputeMinimalSizes() {
  // The loops below only raise the minima, so without this reset they could never shrink again.
  for (RatioRecord& column : columns) column.minimal = 0;
  for (RatioRecord& row : rows) row.minimal = 0;
  for (std::size_t r = 0; r < cells.size(); ++r) {
    for (std::size_t c = 0; c < cells[r].size(); ++c) {
      Cell& cell = cells[r][c];
      if (cell.control != nullptr) {
        const YSize least = cell.control->GetMinimalSize();
        const YSize border = cell.control->GetLayoutBorder();
        // The border counts on both sides: 30 pixels with a border of 5 need 40.
        cell.minimal = {least.width + 2 * border.width, least.height + 2 * border.height};
      } else {
        cell.minimal = {1, 1};
      }
      columns[c].minimal = std::max(columns[c].minimal, cell.minimal.width);
      rows[r].minimal = std::max(rows[r].minimal, cell.minimal.height);
    }
  }
  // One pixel more than the largest cell needs, so a column of empty cells has a minimum of 2.
  for (RatioRecord& column : columns) ++column.minimal;
  for (RatioRecord& row : rows) ++row.minimal;
}

void YSplitter::DistributeLength(std::vector<RatioRecord>& records, std::int32_t available, bool additive) {
  if (records.empty()) return;
  const auto sizeOf = [](RatioRecord& record) -> double& { return record.Value(); };
  for (RatioRecord& record : records) {
    double& size = sizeOf(record);
    // A size that is no number counts as unset.
    if (!std::isfinite(size)) size = 0.0;
    // Flexible records enter with their present size, raised to the minimum; the others drop to
    // their minimum whatever they held.
    size = record.flexible != 0 ? std::max(size, double(record.minimal)) : double(record.minimal);
  }
  double fixed = 0.0;
  double weight = 0.0;
  for (RatioRecord& record : records) {
    if (record.flexible == 0) {
      fixed += std::max(record.minimal, 1);
    } else if (additive) {
      fixed += sizeOf(record);
      weight += 1.0;
    } else {
      // Each flexible record weighs at least 1, so a weight below 1 means that there is none and
      // the division further down cannot be by zero.
      weight += std::max(sizeOf(record), 1.0);
    }
  }
  const double rest = additive ? available - fixed : std::max(available - fixed, 0.0);
  if (weight < 1.0) {
    // Nothing flexible: an even share, the last records taking the remainders.
    std::int64_t left = available;
    std::int64_t count = std::int64_t(records.size());
    for (RatioRecord& record : records) {
      // 100 pixels over three records give 33, 33 and 34. Minima are disregarded here and left to
      // the repair step.
      const std::int64_t share = left / count--;
      sizeOf(record) = double(share);
      left -= share;
    }
  } else if (weight != rest) {
    // Two flexible sizes of 100 and 200 in 600 pixels become 200 and 400 by proportion (d = 600 /
    // 300 = 2). In additive mode both gain the same amount, d = (600 - 300) / 2 = 150, and become
    // 250 and 350.
    const double d = rest / weight;
    for (RatioRecord& record : records) {
      if (record.flexible == 0) continue;
      double& size = sizeOf(record);
      size = additive ? std::max(size + d, 0.0) : std::max(std::min(size * d, rest), 1.0);
    }
  }
  // Repair: sizes below their minimum take from those above it, when there is enough.
  double deficit = 0.0;
  double surplus = 0.0;
  for (RatioRecord& record : records) {
    // Compared in whole pixels, because that is what the cell will get on screen.
    const double whole = std::trunc(sizeOf(record));
    if (whole < record.minimal) deficit += record.minimal - whole;
    surplus += std::max(sizeOf(record) - record.minimal, 0.0);
  }
  // With minima of 41, sizes 30 and 80 have a deficit of 11 and become 41 and 69. Earlier records
  // give first, up to all they have to spare. If the surplus is too small, the sizes stay below
  // their minima.
  if (deficit > 0.0 && surplus >= deficit) {
    for (RatioRecord& record : records) {
      double& size = sizeOf(record);
      if (std::trunc(size) < record.minimal) {
        size = record.minimal;
      } else if (record.flexible != 0 && size > record.minimal && deficit > 0.0) {
        const double given = std::min(size - record.minimal, deficit);
        size -= given;
        deficit -= given;
      }
    }
  }
  for (RatioRecord& record : records) record.set = 1;
}

void YSplitter::UpdatePlacement() {
  // The base placement comes first because the client rectangle is read after it, and the minima
  // must be fresh before the lengths are spread.
  YControl::UpdatePlacement();
  ComputeMinimalSizes();
  const YRect& client = GetClientRect();
  const std::int32_t columnZone = GetZone(true);
  const std::int32_t rowZone = GetZone(false);
  // The zones are taken off before sharing: 500 pixels with three columns and a zone of 6 leave
  // 488.
  DistributeLength(columns, client.right - client.left + 1 - std::max(columnCount - 1, 0) * columnZone, additive);
  DistributeLength(rows, client.bottom - client.top + 1 - std::max(rowCount - 1, 0) * rowZone, additive);
  std::int32_t x = client.left;
  for (std::int32_t c = 0; c < columnCount; ++c) {
    const std::int32_t width = std::max(0, Whole(columns[std::size_t(c)].Get()));
    std::int32_t y = client.top;
    for (std::int32_t r = 0; r < rowCount; ++r) {
      const std::int32_t height = std::max(0, Whole(rows[std::size_t(r)].Get()));
      if (YControl* control = cells[std::size_t(r)][std::size_t(c)].control) control->Place({x, y}, {width, height});
      // Empty cells advance the position as well, so the cells below them stay in line.
      y += height + rowZone;
    }
    x += width + columnZone;
  }
}

void YSplitter::Paint(YDrawer& drawer) {
  YStyle* scaled = GetStyle();
  if (scaled == nullptr) return;
  const YRect& client = GetClientRect();
  const std::int32_t columnThickness = GetThickness(true);
  WalkDividers(columns, columnCount, client.left, GetZone(true), [&](std::int32_t c, std::int32_t end) {
    const YRect bar{end + kDividerMargin, client.top, end + kDividerMargin + columnThickness - 1, client.bottom};
    scaled->PaintSplitterBar(*this, drawer, bar, kVerticalDivider, c == draggedColumn);
    return false;
  });
  const std::int32_t rowThickness = GetThickness(false);
  // Painted after the column dividers, so the row bars lie on top where the two cross.
  WalkDividers(rows, rowCount, client.top, GetZone(false), [&](std::int32_t r, std::int32_t end) {
    const YRect bar{client.left, end + kDividerMargin, client.right, end + kDividerMargin + rowThickness - 1};
    scaled->PaintSplitterBar(*this, drawer, bar, kHorizontalDivider, r == draggedRow);
    return false;
  });
}

YSplitter::DividerHit YSplitter::HitTestDividers(YPoint point) const {
  DividerHit hit;
  const YRect& client = GetClientRect();
  if (point.x < client.left || point.x > client.right || point.y < client.top || point.y > client.bottom) return hit;
  // Both directions are tested on their own: where two dividers cross, both are hit and a drag
  // moves both.
  hit.column = DividerAt(columns, columnCount, client.left, GetZone(true), point.x, hit.grab.x);
  hit.row = DividerAt(rows, rowCount, client.top, GetZone(false), point.y, hit.grab.y);
  return hit;
}

std::int32_t YSplitter::WantedSize(const std::vector<RatioRecord>& records, std::int32_t index, std::int32_t offset,
                                   std::int32_t zone) {
  std::int64_t wanted = offset;
  // Turns a pointer offset into a size by taking off everything before the record. With sizes 100
  // and 50 and a zone of 6, offset 180 asks for 180 - 106 = 74 in record 1. The result may be
  // negative; DragDivider raises it to the minimum.
  for (std::int32_t i = 0; i < index; ++i) wanted -= Whole(records[std::size_t(i)].Get()) + zone;
  return std::int32_t(std::clamp<std::int64_t>(wanted, -(1 << 30), 1 << 30));
}

void YSplitter::DragDivider(std::vector<RatioRecord>& records, std::int32_t index, std::int32_t wanted) {
  if (index < 0 || std::size_t(index) + 1 >= records.size()) return;
  RatioRecord& first = records[std::size_t(index)];
  RatioRecord& second = records[std::size_t(index) + 1];
  // The pair keeps its sum, so other records do not move. With 100 and 80 and minima of 41, a wish
  // for 150 ends at 139 and 41. When both minima do not fit, the first record's wins because it is
  // applied last.
  const std::int32_t total = Whole(first.Get() + second.Get());
  // The neighbour keeps at least its own minimum, the dragged record its own.
  const std::int32_t size = std::max(std::min(wanted, total - second.minimal), first.minimal);
  first.Value() = size;
  second.Value() = total - size;
  first.set = second.set = 1;
}

void YSplitter::Relayout() {
  // As the window itself the splitter lays out everything; as a child it places just its own
  // subtree, without asking its parent. Before the window's first layout neither is done.
  if (IsWindow()) {
    if (HasFlag(flags::kLaidOut)) LayoutWindow();
    return;
  }
  if (!GetWindow()->HasFlag(flags::kLaidOut)) return;
  Invalidate();
  if (HasFlag(flags::kVisible)) UpdatePlacementTree();
}

std::int32_t YSplitter::OnEvent(YInputEvent* event) {
  const YPoint point{event->x - GetWindowPosition().x, event->y - GetWindowPosition().y};
  switch (event->type) {
    case YInputEvent::kLeftDown:
    case YInputEvent::kLeftDoubleClick: {
      const DividerHit hit = HitTestDividers(point);
      if (hit.column < 0 && hit.row < 0) return 1;
      draggedColumn = hit.column;
      draggedRow = hit.row;
      // Remembering where the divider was gripped keeps it from jumping to the pointer: gripped at
      // 103 with its start at 100, a move to 120 asks for 117, not 120.
      grabOffset = hit.grab;
      Invalidate();
      return 1;
    }
    case YInputEvent::kLeftUp:
      if (draggedColumn >= 0 || draggedRow >= 0) {
        draggedColumn = draggedRow = -1;
        Invalidate();
      }
      // The release goes on to the base class whether or not a drag has ended.
      return YControl::OnEvent(event);
    case YInputEvent::kMouseMove: {
      // Moves without a drag are taken too and do nothing.
      if ((event->modifiers & YInputEvent::kLeftButton) == 0 || (draggedColumn < 0 && draggedRow < 0)) return 1;
      const YRect& client = GetClientRect();
      if (draggedColumn >= 0)
        DragDivider(columns, draggedColumn,
                    WantedSize(columns, draggedColumn, point.x - client.left - grabOffset.x, GetZone(true)));
      if (draggedRow >= 0)
        DragDivider(rows, draggedRow, WantedSize(rows, draggedRow, point.y - client.top - grabOffset.y, GetZone(false)));
      // Placed at once, so the next move measures from the sizes now on screen.
      Relayout();
      return 1;
    }
    default:
      return YControl::OnEvent(event);
  }
}

std::int32_t YSplitter::GetCursorShape(YPoint point) {
  // A running drag decides the shape even when the pointer has left the divider, as happens once a
  // minimum stops it.
  DividerHit hit{draggedColumn, draggedRow, {}};
  if (hit.column < 0 && hit.row < 0) hit = HitTestDividers(point);
  if (hit.column >= 0 && hit.row >= 0) return kCursorBothDividers;
  if (hit.column >= 0) return kCursorColumnDivider;
  if (hit.row >= 0) return kCursorRowDivider;
  return YControl::GetCursorShape(point);
}

bool YSplitter::SaveState(YXMLItem& node) {
  YControl::SaveState(node);
  YVariant value;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    value.SetDouble(rows[r].Get());
    // The keys are "row0", "row1" and so on, but "columns0" with the plural; LoadState must use
    // the same words.
    node.SetAttribute(SizeKey("row", r), value);
  }
  for (std::size_t c = 0; c < columns.size(); ++c) {
    value.SetDouble(columns[c].Get());
    node.SetAttribute(SizeKey("columns", c), value);
  }
  return true;
}

void YSplitter::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  const auto load = [&node](std::vector<RatioRecord>& records, const char* word) {
    // Looks up only the records the grid has now, so the grid must be set up beforehand; further
    // saved sizes are ignored.
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (!node.HasAttribute(SizeKey(word, i))) continue;
      const double size = node.GetAttribute().AsDouble();
      // An unusable number leaves the record with the size it had.
      if (!std::isfinite(size) || size < 0.0) continue;
      // Stored as saved; the next placement fits it to the space there is.
      records[i].Value() = size;
      records[i].set = 1;
    }
  };
  load(rows, "row");
  load(columns, "columns");
}
