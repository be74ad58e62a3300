/*
 * Lays controls out in a grid whose cells are filled by a moving cursor, row by row. Measure
 * computes row heights and column widths for a size getter; Arrange sweeps the cells again,
 * starting from the rows Measure left, shares out the area and places the controls. Both keep
 * their results in Kept, tied to a getter and a Stamp, so that an unchanged grid skips the work.
 * When single controls change, ControlInputChanged notes their cells and TakeChanges corrects the
 * kept results. The arrays cells, reads and sizes run in parallel, row after row, and must change
 * size together.
 */
#include "gui/controls/layouts/YGridLayout.h"

#include <algorithm>
#include <array>

#include "foundation/system/Diagnostics.h"
#include "gui/controls/base/LayoutQueries.h"
#include "gui/controls/base/LayoutSizes.h"
#include "gui/controls/base/RectPlacement.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/YControl.h"
#include "storage/tree/YXMLItem.h"

// Working values for the columns, of which only the first `columns` entries count. A column is
// used when a shown control claims it; unused columns take no spacing.
struct YGridLayout::Columns {
  std::array<std::int32_t, kMaxColumns> width{};
  std::array<std::int32_t, kMaxColumns> ratio{};
  std::array<bool, kMaxColumns> used{};
};

// Results of earlier passes in three layers: the measure, the sweep of the arrange after it, and
// the placing. A null getter pointer marks a layer as absent, whatever its other fields still
// hold.
struct YGridLayout::Kept {
  // A measure by a getter at a stamp: its rows and what it added to the measure.
  const YControlSizeGetter* measuredBy = nullptr;
  Stamp measureStamp;
  bool measureEmpty = false;
  // The height includes one row spacing after the last row, as MeasureTotals returns it.
  std::int32_t taken = 0;
  std::int32_t widths = 0;
  std::vector<Row> measuredRows;
  // The rows hold what a measure that could be kept left, by this getter at this stamp: what the
  // arrange after it reads of them.
  const YControlSizeGetter* rowsBy = nullptr;
  Stamp rowsStamp;
  // An arrange's sweeps after such a measure: the columns and rows before the area shares them.
  const YControlSizeGetter* sweptAfter = nullptr;
  Stamp sweepStamp;
  Columns columns;
  std::vector<Row> sweptRows;
  // Where that arrange placed the cells: the column edges and row heights from its area's corner.
  bool placed = false;
  YPoint ownerWindow;
  YPoint ownerScroll;
  std::int32_t top = 0;
  std::int32_t bottom = 0;
  std::array<std::int32_t, kMaxColumns + 1> edges{};
  std::vector<std::int32_t> heights;
  // Tracking: the cells are plain (none plastic, none spanning rows, all children of the owner),
  // and the sizes, the single cells' column maxima and the rows are those of the kept measure and
  // the sweep after it, but for the cells changed since.
  bool tracking = false;
  bool measurePlain = false;
  // Column values from the single cells alone, before spanning cells widen them. TakeChanges
  // restarts the widening from these, because widened values would hide a cell that has become
  // narrower.
  Columns measureBase;
  Columns arrangeBase;
  static constexpr std::size_t kMaxChanges = 64;
  // Changed cells, to read again; more than kMaxChanges and every cell is read.
  std::array<std::uint32_t, kMaxChanges> changed{};
  std::size_t changedCount = 0;
  bool overflow = false;
  // Cells read again since the last placing, to place again.
  std::array<std::uint32_t, kMaxChanges> toPlace{};
  std::size_t toPlaceCount = 0;
  // The cells by their controls, sorted, for a change to find its cell.
  std::vector<std::pair<const YControl*, std::uint32_t>> index;
  bool indexStale = true;
};

using layout_queries::PlasticHeight;
using layout_queries::PlasticWidth;

namespace {

bool IsVisible(const YControl& control) { return control.HasFlag(flags::kVisible); }

// How many cells ahead a sweep asks for the lines of the control it will read: the controls lie
// apart in memory, often at the same offset within a page, so each read would wait for memory.
constexpr std::size_t kPrefetchDistance = 6;

void PrefetchCell(const std::vector<YControl*>& cells, std::size_t index) {
  if (index < cells.size() && cells[index] != nullptr) cells[index]->PrefetchLayoutFields();
}

// The getters a layout pass uses are measured inline; another one through its call.
enum class SizeRule : std::uint8_t { kMinimal, kCurrent, kOther };

// The getter is recognised by its address, so a different object that computes the same sizes
// still counts as kOther, and its measure is not kept.
SizeRule RuleOf(const YControlSizeGetter& getter) {
  if (&getter == &YControlSizeGetter::Minimal()) return SizeRule::kMinimal;
  if (&getter == &YControlSizeGetter::Current()) return SizeRule::kCurrent;
  return SizeRule::kOther;
}

YSize SizeBy(SizeRule rule, const YControlSizeGetter& getter, const YControl& control) {
  if (rule == SizeRule::kMinimal) return layout_sizes::Minimal(control);
  if (rule == SizeRule::kCurrent) return layout_sizes::Current(control);
  return getter.Size(control);
}

// The product is formed in 64 bits and the quotient is cut towards zero. A whole of zero gives 0
// instead of a division by zero.
std::int32_t Share(std::int64_t amount, std::int64_t part, std::int64_t whole) {
  return whole > 0 ? static_cast<std::int32_t>(amount * part / whole) : 0;
}

void AddToMeasure(YLayoutMeasure& m, std::int32_t taken, std::int32_t widths, std::int32_t rowSpacing) {
  m.used.height += taken;
  m.need.height -= taken;
  m.spare.left = 0;
  m.spare.right = 0;
  // The taken height ends with a row spacing that nothing may need. If it overshoots the needed
  // height, the overshoot up to one spacing is reported as spare: a need of 98, 100 taken and a
  // spacing of 4 leave -2, so spare.top is 2 and the need becomes 0.
  m.spare.top = std::max(0, std::min(-m.need.height, rowSpacing));
  m.need.height = std::max(m.need.height, 0);
  m.need.width = std::max(m.need.width, widths);
}

}  // namespace

YGridLayout::YGridLayout(YControl* owner, std::int32_t columnCount) : YLayout(owner) {
  // Resize allocates columns times rows, so the first row must exist before it runs.
  rows.push_back(Row{});
  Resize(columnCount);
}

YGridLayout::~YGridLayout() {
  cells.clear();
  rows.clear();
}

YGridLayout::Stamp YGridLayout::StampOf(const YControl& owner) const {
  return {&owner, owner.GetLayoutRevision(), YControl::GetCollapseChangeCount(), RowSpacing(), ColumnSpacing()};
}

// Has to run whenever cells, rows or the column count change. The kept row lists are copied back
// over rows without a size check, and the index holds control pointers that would otherwise go
// stale. Noted changes need no clearing here, since they count only while tracking is on.
void YGridLayout::ForgetPasses() {
  if (kept == nullptr) return;
  kept->measuredBy = nullptr;
  kept->rowsBy = nullptr;
  kept->sweptAfter = nullptr;
  kept->placed = false;
  kept->tracking = false;
  kept->indexStale = true;
}

void YGridLayout::StartTracking() {
  Kept& last = *kept;
  // A cell another layout places tells that one of its changes.
  if (std::any_of(cells.begin(), cells.end(),
                  [this](const YControl* cell) { return cell != nullptr && cell->GetPlacingLayout() != this; }))
    return;
  // The sweep that has just finished read the current state of every cell, so changes noted before
  // it are obsolete and the lists start empty.
  last.tracking = true;
  last.changedCount = 0;
  last.overflow = false;
  last.toPlaceCount = 0;
}

void YGridLayout::NoteChange(std::uint32_t cell) {
  Kept& last = *kept;
  if (!last.tracking || last.overflow) return;
  // Only a repeat of the newest entry is dropped. A cell noted again later takes another slot,
  // which does no harm: its second read finds the sizes unchanged. The 65th entry sets overflow,
  // and the next measure then reads every cell.
  if (last.changedCount > 0 && last.changed[last.changedCount - 1] == cell) return;
  if (last.changedCount == Kept::kMaxChanges) {
    last.overflow = true;
    return;
  }
  last.changed[last.changedCount++] = cell;
}

void YGridLayout::ControlInputChanged(YControl& control) {
  // Changes reported while this grid places its own cells are ignored, because PlaceCell compares
  // the sizes itself and notes the cell where one differs.
  if (placing || kept == nullptr || !kept->tracking || kept->overflow) return;
  auto& index = kept->index;
  // Built at the first change, so that a grid laid out once never builds it.
  if (kept->indexStale) {
    index.clear();
    index.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] != nullptr) index.emplace_back(cells[i], static_cast<std::uint32_t>(i));
    }
    std::sort(index.begin(), index.end());
    kept->indexStale = false;
  }
  const auto found = std::lower_bound(index.begin(), index.end(), &control,
                                      [](const auto& entry, const YControl* key) { return entry.first < key; });
  // A control without a cell is not in the index, and its change is dropped.
  if (found != index.end() && found->first == &control) NoteChange(found->second);
}

void YGridLayout::Resize(std::int32_t newColumns) {
  if (newColumns > kMaxColumns) {
    LogDiagnostic(YString("Grid layout columns limited to 256."));
    newColumns = kMaxColumns;
  }
  columns = std::max(0, newColumns);
  ForgetPasses();
  // Every cell becomes empty, so a control added earlier loses its place. The column count
  // therefore has to be set before the controls come in.
  cells.assign(static_cast<std::size_t>(columns) * rows.size(), nullptr);
  reads.assign(cells.size(), CellRead{});
  sizes.assign(cells.size(), CellSizes{});
}

void YGridLayout::AddRow() {
  ForgetPasses();
  rows.push_back(Row{});
  cells.resize(cells.size() + static_cast<std::size_t>(columns), nullptr);
  reads.resize(cells.size());
  sizes.resize(cells.size());
  cursorRow = GetRowCount() - 1;
  cursorColumn = 0;
}

void YGridLayout::MoveCursor() {
  // The cursor may come to rest one row past the end. That row is created only when a cell in it
  // is needed, so a grid whose last row is exactly full gets no empty row after it.
  if (++cursorColumn >= columns) {
    cursorColumn = 0;
    ++cursorRow;
  }
}

void YGridLayout::AdvanceCursor() {
  if (cursorRow == GetRowCount()) AddRow();
  MoveCursor();
}

YControl* YGridLayout::GetCell(std::int32_t row, std::int32_t column) const {
  if (row < 0 || column < 0 || column >= columns) return nullptr;
  const std::size_t index = FirstCellOfRow(row) + column;
  return index < cells.size() ? cells[index] : nullptr;
}

// Both spans share the control's layout value, as signed 16-bit halves: horizontal in the low one,
// vertical in the high one. Two columns and three rows are stored as 0x00030002.
std::int32_t YGridLayout::GetHorizontalSpan(const YControl& control) {
  return static_cast<std::int16_t>(control.GetLayoutValue() & 0xFFFF);
}

std::int32_t YGridLayout::GetVerticalSpan(const YControl& control) {
  return static_cast<std::int16_t>((control.GetLayoutValue() >> 16) & 0xFFFF);
}

void YGridLayout::SetVerticalSpan(YControl& control, std::int32_t span) {
  const auto value = static_cast<std::uint32_t>(control.GetLayoutValue());
  control.SetLayoutValue(static_cast<std::int32_t>((value & 0xFFFFu) | static_cast<std::uint32_t>(span & 0xFFFF) << 16));
}

void YGridLayout::SetSpan(YControl& control, std::int32_t span, std::int32_t advance) {
  const auto value = static_cast<std::uint32_t>(control.GetLayoutValue());
  control.SetLayoutValue(static_cast<std::int32_t>((value & 0xFFFF0000u) | static_cast<std::uint32_t>(span & 0xFFFF)));
  if (advance != 0) {
    // AddControl has already moved the cursor past the control's own cell, so a span of 3 skips
    // two more.
    for (std::int32_t k = 1; k < span; ++k) AdvanceCursor();
  }
}

YGridLayout::CellRead YGridLayout::ReadCell(const YControl* control, std::int32_t rowsLeft, std::int32_t columnsLeft) {
  CellRead read;
  if (control == nullptr || !IsVisible(*control)) return read;
  const std::int32_t span = GetHorizontalSpan(*control);
  const std::int32_t rowSpan = GetVerticalSpan(*control);
  // State 0 stands for an empty cell or a hidden control. The tall flag comes from the span as
  // set, while the stored spans are cut to what is left of the grid: a control with a row span of
  // 3 in the last row is still tall, but its rowSpan is 1.
  read.state = kShown | (control->IsPlastic() ? kPlastic : 0) | (rowSpan > 1 ? kTall : 0);
  read.span = static_cast<std::int16_t>(std::min(span, columnsLeft));
  read.rowSpan = static_cast<std::int16_t>(std::min(rowSpan, rowsLeft));
  read.ratioX = control->GetLayoutRatioX();
  return read;
}

YGridLayout::CellRead& YGridLayout::SweepCell(std::size_t first, std::int32_t row, std::int32_t column,
                                              const YControl& owner, bool& keepable) {
  const std::size_t cell = first + static_cast<std::size_t>(column);
  const YControl* control = cells[cell];
  PrefetchCell(cells, cell + kPrefetchDistance);
  CellRead& read = reads[cell];
  // The whole entry is replaced, which also clears kSpanning, so each sweep has to mark its
  // spanning cells again. The keepable flag is only ever lowered here; the caller sets it at the
  // start.
  read = ReadCell(control, GetRowCount() - row, columns - column);
  if (read.state != 0 && ((read.state & kPlastic) != 0 || control->GetParent() != &owner)) keepable = false;
  return read;
}

std::int32_t YGridLayout::RowSpacing() const { return GetSpacing(); }

std::int32_t YGridLayout::ColumnSpacing() const {
  if (GetControls().empty()) return 0;
  YStyle* style = GetControls().front()->GetStyle();
  return std::max(0, (style != nullptr ? style->GetMetric(5) : 0) + GetLayoutSpace());
}

void YGridLayout::ReadDefinition(YXMLItem& node) {
  YLayout::ReadDefinition(node);
  if (node.HasAttribute("columns")) Resize(node.GetAttribute().AsInt32());
  if (node.HasAttribute("verticalfill")) SetVerticalFill(node.GetAttribute().AsBool());
}

void YGridLayout::ReadControlDefinition(YControl& control, YXMLItem& node) {
  if (node.HasAttribute("hspan")) {
    const std::int32_t span = std::clamp(node.GetAttribute().AsInt32(), 1, kMaxColumns);
    // The advance argument is 0 because the loop below moves the cursor; a non-zero one would skip
    // the cells twice. This must run after AddControl, which resets both spans to 1.
    SetSpan(control, span, 0);
    for (std::int32_t k = 1; k < span; ++k) AdvanceCursor();
  }
  if (node.HasAttribute("vspan")) SetVerticalSpan(control, std::clamp(node.GetAttribute().AsInt32(), 1, 0x7FFF));
}

void YGridLayout::DetachControl(YControl& control) {
  YLayout::DetachControl(control);
  ForgetPasses();
  const auto cell = std::find(cells.begin(), cells.end(), &control);
  // The cell stays in the grid as a gap: no other control moves up, and the cursor is left where
  // it is.
  if (cell != cells.end()) *cell = nullptr;
}

void YGridLayout::AddControl(YControl& control) {
  if (columns <= 0) {
    // A grid without cells keeps the control but never places it.
    AttachControl(control);
    SetSpan(control, 1, 0);
    SetVerticalSpan(control, 1);
    return;
  }
  if (cursorRow == GetRowCount()) AddRow();
  const std::size_t index = FirstCellOfRow(cursorRow) + cursorColumn;
  // A cell that is still occupied gives up its control before the new one takes it.
  if (cells[index] != nullptr) DetachControl(*cells[index]);
  ForgetPasses();
  cells[index] = &control;
  AttachControl(control);
  SetSpan(control, 1, 0);
  SetVerticalSpan(control, 1);
  MoveCursor();
}

std::uint8_t YGridLayout::GetStretchFlags() {
  std::uint8_t result = 0;
  for (YControl* control : cells) {
    if (control == nullptr || !IsVisible(*control)) continue;
    if (control->GetLayoutRatioX() > 0) result |= control->GetCustomGUIFlags() & kStretchesWidth;
    // Without verticalFill the rows keep their measured heights and Arrange ignores their ratios,
    // so a control's wish to stretch in height is not passed on.
    if (verticalFill && control->GetLayoutRatioY() > 0) result |= control->GetCustomGUIFlags() & kStretchesHeight;
  }
  return result;
}

void YGridLayout::MeasurePlasticRows(const Columns& data) {
  if (std::none_of(rows.begin(), rows.end(), [](const Row& row) { return row.plastic; })) return;
  for (std::int32_t r = 0; r < GetRowCount(); ++r) {
    Row& row = rows[static_cast<std::size_t>(r)];
    if (!row.plastic) continue;
    row.height = 0;
    const std::size_t first = FirstCellOfRow(r);
    for (std::int32_t c = 0; c < columns; ++c) {
      // A plastic row has no single-row control with a height of its own, so its height follows
      // from the column widths. These must be final when this runs. Tall controls do not count,
      // and a row without shown controls ends with height 0.
      if ((reads[first + c].state & (kShown | kPlastic | kTall)) != (kShown | kPlastic)) continue;
      row.height = std::max(row.height, PlasticHeight(*cells[first + c], data.width[static_cast<std::size_t>(c)]));
    }
  }
}

void YGridLayout::Measure(YControl& owner, YLayoutMeasure& m, const YControlSizeGetter& getter) {
  if (columns <= 0) return;
  const std::int32_t rowCount = GetRowCount();
  const SizeRule rule = RuleOf(getter);
  if (kept == nullptr) kept = std::make_unique<Kept>();
  Kept& last = *kept;
  const Stamp stamp = StampOf(owner);
  // Cleared first and set again only by a measure that can be kept, so Arrange never takes rows of
  // unknown origin for known ones.
  last.rowsBy = nullptr;
  // While cells are tracked, a new revision is acceptable if TakeChanges can account for it.
  // Without tracking the revision has to be the same.
  if (last.measuredBy == &getter && last.measureStamp.SameSettings(stamp) &&
      (last.tracking ? TakeChanges(owner, getter, stamp) : last.measureStamp.revision == stamp.revision)) {
    last.measureStamp = stamp;
    // Arrange overwrites the row heights, so a reused measure puts its own back for the arrange
    // that follows.
    std::copy(last.measuredRows.begin(), last.measuredRows.end(), rows.begin());
    last.rowsBy = &getter;
    last.rowsStamp = stamp;
    if (!last.measureEmpty) AddToMeasure(m, last.taken, last.widths, stamp.rowSpacing);
    return;
  }
  // TakeChanges may have given up after updating some of the sizes, so nothing kept is valid from
  // here on and every cell is read again.
  last.measuredBy = nullptr;
  last.sweptAfter = nullptr;
  last.tracking = false;
  // A plastic control's size is its own computation, not read from its layout inputs, and the
  // changes of a control of another parent count elsewhere: neither is kept.
  bool keepable = rule != SizeRule::kOther;
  bool tall = false;
  Columns data;
  const auto keepMeasure = [&](bool empty, std::int32_t taken, std::int32_t widths) {
    if (!keepable) return;
    last.measuredBy = &getter;
    last.measureStamp = stamp;
    last.measureEmpty = empty;
    last.taken = taken;
    last.widths = widths;
    last.measuredRows = rows;
    last.rowsBy = &getter;
    last.rowsStamp = stamp;
    // Tracking patches row heights from the cells of one row, which does not work with tall cells.
    // Plastic ones have already been ruled out by keepable.
    last.measurePlain = !tall;
  };
  // Row by row over the contiguous cells, each control read once. What a cell asks of its
  // columns is a maximum each, so the order does not matter: a single-row control that is not
  // plastic asks at once; plastic ones (their widths follow from the row's height) and tall ones
  // (they count only in a row with a single-row control that is not plastic) after the row.
  for (std::int32_t r = 0; r < rowCount; ++r) {
    Row& row = rows[static_cast<std::size_t>(r)];
    const RowCells inRow = CellsOfRow(r);
    row.height = 0;
    row.plastic = true;
    const auto askColumns = [&](CellRead& read, std::int32_t c) {
      const auto column = static_cast<std::size_t>(c);
      data.used[column] = true;
      // A spanning cell only marks its first column as used here. Its width is dealt with once all
      // single cells have set their columns.
      if (read.span > 1) {
        read.state |= kSpanning;
      } else if ((read.state & kPlastic) != 0) {
        data.width[column] = std::max(data.width[column], PlasticWidth(*inRow.controls[c], row.height));
      } else {
        data.width[column] = std::max(data.width[column], inRow.sizes[c].width);
        data.ratio[column] = std::max(data.ratio[column], read.ratioX);
      }
    };
    bool deferred = false;
    for (std::int32_t c = 0; c < columns; ++c) {
      CellRead& read = SweepCell(inRow.first, r, c, owner, keepable);
      if (read.state == 0) continue;
      const YControl* control = inRow.controls[c];
      const YSize measured = SizeBy(rule, getter, *control);
      inRow.sizes[c].width = measured.width;
      inRow.sizes[c].height = measured.height;
      if ((read.state & (kPlastic | kTall)) != 0) {
        deferred = true;
        tall = tall || (read.state & kTall) != 0;
        if ((read.state & kTall) == 0) row.height = std::max(row.height, measured.height);
        continue;
      }
      row.height = std::max(row.height, measured.height);
      row.plastic = false;
      askColumns(read, c);
    }
    // A row left plastic asks nothing of its columns: its height is not known yet and will be
    // derived from the widths the other rows set.
    if (row.plastic || !deferred) continue;
    for (std::int32_t c = 0; c < columns; ++c) {
      CellRead& read = inRow.reads[c];
      if ((read.state & (kPlastic | kTall)) != 0) askColumns(read, c);
    }
  }
  last.measureBase = data;
  if (std::none_of(data.used.begin(), data.used.begin() + columns, [](bool used) { return used; })) {
    keepMeasure(true, 0, 0);
    return;
  }
  ListSpanningCells();
  // The order matters: spans settle the widths, the widths give the plastic rows their heights,
  // and only then do the totals hold.
  WidenMeasuredSpans(data);
  MeasurePlasticRows(data);
  const auto [taken, width] = MeasureTotals(data, rows, stamp);
  AddToMeasure(m, taken, width, stamp.rowSpacing);
  keepMeasure(false, taken, width);
}

void YGridLayout::ListSpanningCells() {
  spanningCells.clear();
  const std::int32_t rowCount = GetRowCount();
  // Listed column by column, since the widening of one span changes the widths that the next one
  // finds; the leftmost spans go first.
  for (std::int32_t c = 0; c < columns; ++c) {
    for (std::int32_t r = 0; r < rowCount; ++r) {
      const std::size_t cell = FirstCellOfRow(r) + c;
      if ((reads[cell].state & kSpanning) != 0) spanningCells.push_back(static_cast<std::uint32_t>(cell));
    }
  }
}

void YGridLayout::WidenMeasuredSpans(Columns& data) const {
  // With no spanning cells these start values make the loop below run zero times.
  std::int32_t smallestSpan = kMaxColumns + 1;
  std::int32_t largestSpan = 0;
  for (const std::uint32_t cell : spanningCells) {
    smallestSpan = std::min<std::int32_t>(smallestSpan, reads[cell].span);
    largestSpan = std::max<std::int32_t>(largestSpan, reads[cell].span);
  }
  // Spanning controls widen their columns, the narrow spans first.
  for (std::int32_t span = smallestSpan; span <= largestSpan; ++span) {
    for (const std::uint32_t cell : spanningCells) {
      const CellRead& read = reads[cell];
      if (read.span != span) continue;
      const std::int32_t c = static_cast<std::int32_t>(cell % static_cast<std::uint32_t>(columns));
      const std::int32_t needed = sizes[cell].width;
      std::int64_t sumToRatio = 0;
      bool hasRatio = false;
      std::int64_t fixedWidths = 0;
      std::int64_t allWidths = 0;
      std::int64_t ratioSum = 0;
      for (std::int32_t j = c; j < c + span; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (!hasRatio) sumToRatio += data.width[k];
        if (data.ratio[k] > 0) {
          hasRatio = true;
          ratioSum += data.ratio[k];
        } else {
          fixedWidths += data.width[k];
        }
        allWidths += data.width[k];
      }
      if (hasRatio) {
        if (sumToRatio >= needed) continue;
        // Only ratio columns grow, sharing what the fixed ones leave. With a fixed 30, ratios 1
        // and 3 at widths of 20 each, and 110 needed, the rest of 80 gives them 20 and 60.
        const std::int64_t rest = needed - fixedWidths;
        for (std::int32_t j = c; j < c + span; ++j) {
          const auto k = static_cast<std::size_t>(j);
          if (data.ratio[k] > 0) data.width[k] = std::max(data.width[k], Share(rest, data.ratio[k], ratioSum));
        }
      } else if (allWidths < needed) {
        const auto first = static_cast<std::size_t>(c);
        // There are no widths to grow in proportion to, so the first column takes the whole width
        // and the control's ratio.
        if (allWidths == 0) {
          data.width[first] = needed;
          data.ratio[first] = std::max(data.ratio[first], read.ratioX);
          continue;
        }
        // The missing width is spread in proportion to the present widths, and the running totals
        // let the last column absorb the rounding. Widths of 10 and 30 with 60 needed have 20
        // missing: the first gets 5, the second the remaining 15, which makes 15 and 45.
        std::int64_t deficit = needed - allWidths;
        std::int64_t remaining = allWidths;
        for (std::int32_t j = c; j < c + span && remaining > 0; ++j) {
          const auto k = static_cast<std::size_t>(j);
          const std::int32_t old = data.width[k];
          const std::int32_t add = Share(deficit, old, remaining);
          remaining -= old;
          deficit -= add;
          data.width[k] = old + add;
        }
      }
    }
  }
  // Ratio columns keep the proportions of their ratios, each at least as wide as it needs.
  std::int64_t ratioTotal = 0;
  for (std::int32_t c = 0; c < columns; ++c) ratioTotal += data.ratio[static_cast<std::size_t>(c)];
  if (ratioTotal > 0) {
    // The unit is the total width at which the most demanding ratio column fits. Widths of 30 and
    // 40 with ratios 1 and 3 ask for 120 and 53, so 120 is shared out as 30 and 90.
    std::int64_t unit = 0;
    for (std::int32_t c = 0; c < columns; ++c) {
      const auto k = static_cast<std::size_t>(c);
      if (data.ratio[k] > 0) unit = std::max(unit, std::int64_t{data.width[k]} * ratioTotal / data.ratio[k]);
    }
    for (std::int32_t c = 0; c < columns; ++c) {
      const auto k = static_cast<std::size_t>(c);
      if (data.ratio[k] > 0) data.width[k] = static_cast<std::int32_t>(data.ratio[k] * unit / ratioTotal);
    }
  }
}

std::pair<std::int32_t, std::int32_t> YGridLayout::MeasureTotals(const Columns& data, const std::vector<Row>& measured,
                                                                 const Stamp& stamp) const {
  const std::int32_t rowSpacing = stamp.rowSpacing;
  std::int64_t widths = 0;
  std::int32_t usedColumns = 0;
  for (std::int32_t c = 0; c < columns; ++c) {
    widths += data.width[static_cast<std::size_t>(c)];
    usedColumns += data.used[static_cast<std::size_t>(c)] ? 1 : 0;
  }
  widths += std::int64_t{stamp.columnSpacing} * std::max(0, usedColumns - 1);
  std::int64_t heights = 0;
  for (const Row& row : measured) {
    // Rows of height 0 take no spacing. Heights of 20, 0 and 30 with a spacing of 4 give 58,
    // including one spacing after the last row.
    if (row.height > 0) heights += row.height + rowSpacing;
  }
  heights = std::max<std::int64_t>(0, heights - rowSpacing);
  // Both totals are summed in 64 bits and capped before they are narrowed, so huge sizes cannot
  // wrap round.
  const auto taken = static_cast<std::int32_t>(std::min<std::int64_t>(heights + rowSpacing, 0x3FFFFFFF));
  const auto width = static_cast<std::int32_t>(std::min<std::int64_t>(widths, 0x3FFFFFFF));
  return {taken, width};
}

std::int32_t YGridLayout::WidestInColumn(std::int32_t column, std::int32_t CellSizes::*field, bool withRatio) const {
  std::int32_t widest = 0;
  for (std::size_t cell = static_cast<std::size_t>(column); cell < cells.size();
       cell += static_cast<std::size_t>(columns)) {
    const CellRead& read = reads[cell];
    // The same selection as in the sweeps: spanning cells do not size a single column, and with
    // withRatio off, cells with a ratio are left out, as when arranging.
    if (read.state == 0 || read.span > 1 || (!withRatio && read.ratioX != 0)) continue;
    widest = std::max(widest, sizes[cell].*field);
  }
  return widest;
}

std::int32_t YGridLayout::TallestInRow(std::int32_t row, std::int32_t CellSizes::*field) const {
  std::int32_t tallest = 0;
  const std::size_t first = FirstCellOfRow(row);
  for (std::size_t cell = first; cell < first + static_cast<std::size_t>(columns); ++cell) {
    // Takes every shown cell of the row, which is right only while tracking, when no cell is tall
    // or plastic.
    if (reads[cell].state != 0) tallest = std::max(tallest, sizes[cell].*field);
  }
  return tallest;
}

// Brings the kept measure and sweep up to date from the noted cells alone. It returns false when a
// change goes beyond sizes, and Measure then starts over. With no changes noted it just accepts
// the new stamp.
bool YGridLayout::TakeChanges(const YControl& owner, const YControlSizeGetter& getter, const Stamp& stamp) {
  Kept& last = *kept;
  if (last.overflow || last.sweptAfter != &getter) return false;
  const SizeRule rule = RuleOf(getter);
  const std::int32_t rowCount = GetRowCount();
  bool measureWidths = false;
  bool measureHeights = false;
  bool arrangeWidths = false;
  // A single cell's new width: the column's maximum grows to it, or is found again when the
  // cell held it and shrank.
  const auto update = [&](std::int32_t& widest, std::int32_t old, std::int32_t now, std::int32_t column,
                          std::int32_t CellSizes::*field, bool withRatio) {
    if (now == old) return false;
    // A larger width becomes the maximum at once. A smaller one matters only if this cell held the
    // maximum, and only then is the column searched again. The result tells whether the maximum
    // was recomputed.
    if (now > widest) {
      widest = now;
    } else if (old == widest) {
      widest = WidestInColumn(column, field, withRatio);
    } else {
      return false;
    }
    return true;
  };
  for (std::size_t k = 0; k < last.changedCount; ++k) {
    const std::uint32_t cell = last.changed[k];
    if (last.toPlaceCount == Kept::kMaxChanges) {
      // The list is full, so the next arrange places every cell instead of the listed ones.
      last.placed = false;
    } else {
      last.toPlace[last.toPlaceCount++] = cell;
    }
    const YControl* control = cells[cell];
    if (control == nullptr || control->GetPlacingLayout() != this) return false;
    const std::int32_t r = static_cast<std::int32_t>(cell / static_cast<std::uint32_t>(columns));
    const std::int32_t c = static_cast<std::int32_t>(cell % static_cast<std::uint32_t>(columns));
    const CellRead& read = reads[cell];
    const CellRead fresh = ReadCell(control, rowCount - r, columns - c);
    // Visibility, plasticity, spans and ratios shape the whole grid, so a change in any of them
    // ends the shortcut. kSpanning is masked out because the sweeps add it after ReadCell.
    if (fresh.state != (read.state & ~kSpanning) || fresh.span != read.span || fresh.rowSpan != read.rowSpan ||
        fresh.ratioX != read.ratioX)
      return false;
    if (fresh.state == 0) continue;
    if (control->GetParent() != &owner || control->GetLayoutRatioY() != sizes[cell].ratioY) return false;
    CellSizes& now = sizes[cell];
    const CellSizes old = now;
    const YSize measured = SizeBy(rule, getter, *control);
    const YSize current = layout_sizes::Current(*control);
    now.width = measured.width;
    now.height = measured.height;
    now.currentWidth = current.width;
    now.currentHeight = current.height;
    now.minimalWidth = control->GetMinimalSize().width;
    if (now == old) continue;
    const auto row = static_cast<std::size_t>(r);
    if (now.height != old.height) {
      last.measuredRows[row].height = TallestInRow(r, &CellSizes::height);
      measureHeights = true;
    }
    if (now.currentHeight != old.currentHeight) last.sweptRows[row].height = TallestInRow(r, &CellSizes::currentHeight);
    const auto column = static_cast<std::size_t>(c);
    // A spanning cell is not part of the base widths; a new width only means that the widening has
    // to run again.
    if (read.span > 1) {
      measureWidths = measureWidths || now.width != old.width;
      arrangeWidths = arrangeWidths || now.minimalWidth != old.minimalWidth;
      continue;
    }
    if (update(last.measureBase.width[column], old.width, now.width, c, &CellSizes::width, true)) measureWidths = true;
    if (read.ratioX == 0 &&
        update(last.arrangeBase.width[column], old.currentWidth, now.currentWidth, c, &CellSizes::currentWidth, false))
      arrangeWidths = true;
  }
  last.changedCount = 0;
  if (measureWidths || measureHeights) {
    Columns data = last.measureBase;
    WidenMeasuredSpans(data);
    const auto [taken, width] = MeasureTotals(data, last.measuredRows, stamp);
    last.taken = taken;
    last.widths = width;
  }
  if (arrangeWidths) {
    last.columns = last.arrangeBase;
    WidenArrangedSpans(last.columns);
  }
  // Arrange compares this stamp with its own, so it must carry the new revision for the corrected
  // sweep to be reused.
  last.sweepStamp = stamp;
  return true;
}

// Sets the final widths and heights for the area, places the cells and returns the part of the
// area below the grid. A kept sweep replaces reading the cells, and a kept placing limits which of
// them are placed again.
YRect YGridLayout::Arrange(YControl& owner, const YRect& area) {
  if (columns <= 0) return area;
  const std::int32_t rowCount = GetRowCount();
  if (kept == nullptr) kept = std::make_unique<Kept>();
  Kept& last = *kept;
  const Stamp stamp = StampOf(owner);
  // The sweeps read the rows the pass before left: only those of a kept measure are known.
  const YControlSizeGetter* rowsBy = last.rowsBy != nullptr && last.rowsStamp == stamp ? last.rowsBy : nullptr;
  // The rows of a measure serve one arrange only, because the steps below change them. A second
  // arrange without a measure in between sweeps anew and keeps nothing.
  last.rowsBy = nullptr;
  const bool sweptBefore = rowsBy != nullptr && last.sweptAfter == rowsBy && last.sweepStamp == stamp;
  Columns data;
  if (sweptBefore) {
    data = last.columns;
    std::copy(last.sweptRows.begin(), last.sweptRows.end(), rows.begin());
  } else {
    last.sweptAfter = nullptr;
    last.placed = false;
    last.tracking = false;
    // The sweep stands on the left of the test because it has to run in any case; only keeping its
    // result depends on rowsBy.
    if (SweepForArrange(owner, data) && rowsBy != nullptr) {
      last.sweptAfter = rowsBy;
      last.sweepStamp = stamp;
      last.columns = data;
      last.sweptRows = rows;
      if (last.measurePlain) StartTracking();
    }
  }
  const std::int32_t rowSpacing = stamp.rowSpacing;
  const std::int32_t columnSpacing = stamp.columnSpacing;
  if (verticalFill && rowCount > 0) {
    std::int64_t free = std::int64_t{area.bottom} - area.top + 1;
    std::int64_t ratioSum = 0;
    std::int32_t filled = 0;
    for (const Row& row : rows) {
      if (row.ratio > 0) {
        ratioSum += row.ratio;
      } else {
        free -= row.height;
      }
      if (row.ratio > 0 || row.height >= 1) ++filled;
    }
    free -= std::int64_t{filled - 1} * rowSpacing;
    for (Row& row : rows) {
      if (row.ratio <= 0) continue;
      // Free height and ratio sum shrink together, so rounding losses pass on to the next row.
      // With 100 pixels, a fixed row of 20, ratios 1 and 3 and a spacing of 5, the free height is
      // 70: the first ratio row gets 17, the last one 53.
      row.height = std::max(0, Share(free, row.ratio, ratioSum));
      free -= row.height;
      ratioSum -= row.ratio;
    }
  }
  // Ratio columns share the width the others leave.
  std::int32_t usedColumns = 0;
  std::int64_t free = std::int64_t{area.right} - area.left + 1;
  std::int64_t ratioSum = 0;
  for (std::int32_t c = 0; c < columns; ++c) {
    const auto k = static_cast<std::size_t>(c);
    usedColumns += data.used[k] ? 1 : 0;
    if (data.ratio[k] > 0) {
      ratioSum += data.ratio[k];
    } else {
      free -= data.width[k];
    }
  }
  free -= std::int64_t{columnSpacing} * std::max(0, usedColumns - 1);
  for (std::int32_t c = 0; c < columns; ++c) {
    const auto k = static_cast<std::size_t>(c);
    if (data.ratio[k] <= 0) continue;
    // A ratio column does not fall below the width it already has, and any excess reduces what the
    // later ones share. With 200 free and two equal ratios, a first column that needs 120 leaves
    // 80 for the second.
    data.width[k] = std::max(data.width[k], Share(free, data.ratio[k], ratioSum));
    free -= data.width[k];
    ratioSum -= data.ratio[k];
  }
  MeasurePlasticRows(data);

  std::array<std::int32_t, kMaxColumns + 1> edges{};
  edges[0] = area.left;
  for (std::int32_t c = 0; c < columns; ++c) {
    const auto k = static_cast<std::size_t>(c);
    // An edge includes the spacing after its column. From 0, widths of 50 and 30 with a spacing of
    // 4 give the edges 0, 54 and 88; PlaceCell takes the spacing off again, so the first cell ends
    // at 49.
    edges[k + 1] = edges[k] + data.width[k] + (data.used[k] ? columnSpacing : 0);
  }
  // Swept as before: the controls whose rectangles stayed, and that did not change, are where they
  // were placed.
  std::int32_t firstEdge = 0;
  std::int32_t firstRow = 0;
  if (sweptBefore && last.placed && area.top == last.top && owner.GetWindowPosition() == last.ownerWindow &&
      owner.GetScrollOffset() == last.ownerScroll) {
    // The index of the first edge that differs from the last placing, or columns + 1 when none
    // does. firstRow below is found the same way from the heights, since a changed height moves
    // every row after it.
    firstEdge = static_cast<std::int32_t>(
        std::mismatch(edges.begin(), edges.begin() + columns + 1, last.edges.begin()).first - edges.begin());
    firstRow = static_cast<std::int32_t>(
        std::mismatch(rows.begin(), rows.end(), last.heights.begin(),
                      [](const Row& row, std::int32_t height) { return row.height == height; })
            .first -
        rows.begin());
    if (firstEdge > columns && firstRow == rowCount && last.toPlaceCount == 0)
      return YRect{area.left, last.bottom, area.right, area.bottom};
  }
  const std::int32_t bottom = PlaceCells(edges, area.top, rowSpacing, columnSpacing, firstEdge, firstRow);
  // Positions are recorded only along with a kept sweep, because only a repeated sweep can make
  // use of them.
  if (last.sweptAfter != nullptr) {
    last.placed = true;
    last.ownerWindow = owner.GetWindowPosition();
    last.ownerScroll = owner.GetScrollOffset();
    last.top = area.top;
    last.bottom = bottom;
    last.edges = edges;
    last.heights.resize(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) last.heights[r] = rows[r].height;
  }
  return YRect{area.left, bottom, area.right, area.bottom};
}

bool YGridLayout::SweepForArrange(const YControl& owner, Columns& data) {
  const std::int32_t rowCount = GetRowCount();
  // A plastic control's width is its own computation, and a control of another parent is placed
  // by that parent's window position: neither is kept.
  bool keepable = true;
  // Row by row, each control read once: the row's single-column controls size their columns by
  // the row's height and flag of the last pass (maxima, so the order does not matter), every
  // control marks the columns it covers, and the row takes its tallest single-row control.
  for (std::int32_t r = 0; r < rowCount; ++r) {
    Row& row = rows[static_cast<std::size_t>(r)];
    const RowCells inRow = CellsOfRow(r);
    // The height and flag of the previous pass are saved before the reset, because the cells below
    // still size their columns by them.
    const std::int32_t lastHeight = row.height;
    const bool lastPlastic = row.plastic;
    row.plastic = true;
    row.ratio = 0;
    row.height = 0;
    for (std::int32_t c = 0; c < columns; ++c) {
      CellRead& read = SweepCell(inRow.first, r, c, owner, keepable);
      if (read.state == 0) continue;
      YControl* control = inRow.controls[c];
      const bool plastic = (read.state & kPlastic) != 0;
      const YSize measured = layout_sizes::Current(*control);
      CellSizes& cellSizes = inRow.sizes[c];
      cellSizes.currentWidth = measured.width;
      cellSizes.currentHeight = measured.height;
      cellSizes.minimalWidth = control->GetMinimalSize().width;
      cellSizes.ratioY = control->GetLayoutRatioY();
      if ((read.state & kTall) == 0) {
        row.ratio = std::max(row.ratio, cellSizes.ratioY);
        row.height = std::max(row.height, measured.height);
        if (!plastic) row.plastic = false;
      }
      const auto column = static_cast<std::size_t>(c);
      const std::int32_t span = read.span;
      if (span > 0) data.used[column] = true;
      // All columns under the span become used here, so their spacing is counted although no
      // single control may stand in them.
      for (std::int32_t j = c + 1; j < c + span; ++j) data.used[static_cast<std::size_t>(j)] = true;
      if (span > 1) {
        read.state |= kSpanning;
        continue;
      }
      // In a row that was plastic before, the heights follow from the widths, so its cells must
      // not set widths in turn.
      if (lastPlastic) continue;
      if (plastic) {
        data.width[column] = std::max(data.width[column], PlasticWidth(*control, lastHeight));
      } else if (read.ratioX != 0) {
        // A ratio cell gives its column a ratio and no width; the width comes from the shared
        // space in Arrange.
        data.ratio[column] = std::max(data.ratio[column], read.ratioX);
      } else {
        data.width[column] = std::max(data.width[column], measured.width);
      }
    }
  }
  kept->arrangeBase = data;
  ListSpanningCells();
  // Runs after the sweep because a plastic spanning control derives its width from the finished
  // height of its row.
  WidenArrangedSpans(data);
  return keepable;
}

void YGridLayout::WidenArrangedSpans(Columns& data) const {
  // Spanning controls widen the columns they cross when those are too narrow, column by column.
  for (const std::uint32_t cell : spanningCells) {
    const CellRead& read = reads[cell];
    const std::int32_t c = static_cast<std::int32_t>(cell % static_cast<std::uint32_t>(columns));
    const std::int32_t span = read.span;
    const std::int32_t needed =
        (read.state & kPlastic) != 0
            ? PlasticWidth(*cells[cell], rows[cell / static_cast<std::uint32_t>(columns)].height)
            : sizes[cell].minimalWidth;
    std::int64_t ratioSum = 0;
    std::int32_t largestRatio = 0;
    std::int64_t widthSum = 0;
    std::int64_t fixedWidths = 0;
    for (std::int32_t j = c; j < c + span; ++j) {
      const auto k = static_cast<std::size_t>(j);
      ratioSum += data.ratio[k];
      largestRatio = std::max(largestRatio, data.ratio[k]);
      widthSum += data.width[k];
      if (data.ratio[k] <= 0) fixedWidths += data.width[k];
    }
    const std::int32_t ownRatio = read.ratioX;
    if (ownRatio <= 0 && widthSum < needed) {
      if (largestRatio < 1) {
        // Without ratio columns the missing width is split evenly and the first column takes the
        // rounding rest. Widths of 20, 30 and 10 with 100 needed lack 40: the share is 13, and the
        // result is 34, 43 and 23.
        const auto share = static_cast<std::int32_t>((needed - widthSum) / span);
        for (std::int32_t j = c + 1; j < c + span; ++j) data.width[static_cast<std::size_t>(j)] += share;
        data.width[static_cast<std::size_t>(c)] += static_cast<std::int32_t>(needed - widthSum - std::int64_t{span - 1} * share);
      } else {
        const std::int64_t rest = needed - fixedWidths;
        for (std::int32_t j = c; j < c + span; ++j) {
          const auto k = static_cast<std::size_t>(j);
          if (data.ratio[k] > 0) data.width[k] = std::max(data.width[k], Share(rest, data.ratio[k], ratioSum));
        }
      }
    } else if (ownRatio >= 1 && ownRatio > largestRatio) {
      // A spanning control with a larger ratio than any column below it hands that ratio to its
      // first column, which then takes part in sharing the free width.
      data.ratio[static_cast<std::size_t>(c)] = ownRatio;
    }
  }
}

std::int32_t YGridLayout::PlaceCells(const std::array<std::int32_t, kMaxColumns + 1>& edges, std::int32_t top,
                                     std::int32_t rowSpacing, std::int32_t columnSpacing, std::int32_t firstEdge,
                                     std::int32_t firstRow) {
  const std::int32_t rowCount = GetRowCount();
  // Cell numbers grow row by row, so in sorted order one pointer can move through the changed
  // cells in step with the row loop.
  Kept& last = *kept;
  // The changed cells in the order of the rows, to place with their rows.
  std::sort(last.toPlace.begin(), last.toPlace.begin() + static_cast<std::ptrdiff_t>(last.toPlaceCount));
  const std::uint32_t* changed = last.toPlace.data();
  const std::uint32_t* const changedEnd = changed + last.toPlaceCount;
  const auto rowOf = [this](std::uint32_t cell) {
    return static_cast<std::int32_t>(cell / static_cast<std::uint32_t>(columns));
  };
  placing = true;
  std::int32_t y = top;
  for (std::int32_t r = 0; r < rowCount; ++r) {
    const std::int32_t height = rows[static_cast<std::size_t>(r)].height;
    // A row without height is skipped whole: its cells are not placed, its changed cells are
    // passed over and it adds no spacing.
    if (height <= 0) {
      while (changed != changedEnd && rowOf(*changed) == r) ++changed;
      continue;
    }
    const bool whole = r >= firstRow;
    if (whole || firstEdge <= columns) {
      const std::size_t first = FirstCellOfRow(r);
      for (std::int32_t c = 0; c < columns; ++c) {
        if (whole) PrefetchCell(cells, first + c + kPrefetchDistance);
        const CellRead& read = reads[first + c];
        // Above firstRow only cells that reach a moved edge are placed again. With firstEdge at 3,
        // a single cell in column 1 ends at edge 2 and stays, while one in column 2 ends at edge 3
        // and is placed.
        if (read.state == 0 || (!whole && c + std::max<std::int32_t>(1, read.span) < firstEdge)) continue;
        PlaceCell(first + c, edges, r, y, rowSpacing, columnSpacing);
      }
    }
    // A cell may already have been placed by the loop above; PlaceCell then finds it in position
    // and returns at once.
    for (; changed != changedEnd && rowOf(*changed) == r; ++changed)
      PlaceCell(*changed, edges, r, y, rowSpacing, columnSpacing);
    y += height + rowSpacing;
  }
  placing = false;
  last.toPlaceCount = 0;
  return y;
}

void YGridLayout::PlaceCell(std::size_t cell, const std::array<std::int32_t, kMaxColumns + 1>& edges, std::int32_t row,
                            std::int32_t y, std::int32_t rowSpacing, std::int32_t columnSpacing) {
  const CellRead& read = reads[cell];
  if (read.state == 0) return;
  const auto c = static_cast<std::int32_t>(cell % static_cast<std::size_t>(columns));
  const std::int32_t span = std::max<std::int32_t>(1, read.span);
  // The bottom pixel belongs to the cell. From y = 10 a row of 20 ends at 29, and a control that
  // also covers a next row of 30 with a spacing of 4 ends at 63.
  std::int32_t bottom = y + rows[static_cast<std::size_t>(row)].height - 1;
  for (std::int32_t k = row + 1; k < row + read.rowSpan; ++k)
    bottom += rowSpacing + rows[static_cast<std::size_t>(k)].height;
  YControl& control = *cells[cell];
  const RectPlacement placed = PlacementInRect(
      control, {edges[static_cast<std::size_t>(c)], y, edges[static_cast<std::size_t>(c + span)] - columnSpacing - 1, bottom});
  // A control already in position is left untouched, so it neither takes a placement nor counts as
  // changed.
  if (IsPlacedAt(control, placed)) return;
  const YSize before = control.GetSize();
  control.TakePlacement(placed);
  // A size the measure reads: the cell is read again.
  if (control.GetSize() != before) NoteChange(static_cast<std::uint32_t>(cell));
}
