#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gui/controls/base/YLayout.h"

// A table of a fixed number of columns, filled cell by cell from the left and the top; a control
// may span columns ("hspan") and rows ("vspan"). Columns take the widths of their controls, shared
// out by their x ratios; rows the heights, and with "verticalfill" rows with a y ratio share the
// height left. The grid takes rows from the top of its area and returns what lies below.
// A control's spans live in its layout value: horizontal in the low 16 bits, vertical above.
class YGridLayout : public YLayout {
 public:
  // More columns than this are read as this many.
  static constexpr std::int32_t kMaxColumns = 256;

  YGridLayout(YControl* owner, std::int32_t columns);
  ~YGridLayout() override;

  // A new empty row, with the cursor at its first column.
  void AddRow();
  // Leaves the cursor's cell empty: the cursor moves one cell on.
  void AdvanceCursor();

  void ReadDefinition(YXMLItem& node) override;
  void ReadControlDefinition(YControl& control, YXMLItem& node) override;
  void DetachControl(YControl& control) override;
  void AddControl(YControl& control) override;
  // The control's horizontal span; with advance the cursor skips the spanned cells.
  void SetSpan(YControl& control, std::int32_t span, std::int32_t advance) override;
  YRect Arrange(YControl& owner, const YRect& area) override;
  void Measure(YControl& owner, YLayoutMeasure& measure, const YControlSizeGetter& getter) override;
  std::uint8_t GetStretchFlags() override;
  void ControlInputChanged(YControl& control) override;

  std::int32_t GetColumnCount() const { return columns; }
  std::int32_t GetRowCount() const { return static_cast<std::int32_t>(rows.size()); }
  // The control starting in that cell, or null.
  YControl* GetCell(std::int32_t row, std::int32_t column) const;
  std::int32_t GetRowHeight(std::int32_t row) const { return rows[static_cast<std::size_t>(row)].height; }
  static std::int32_t GetHorizontalSpan(const YControl& control);
  static std::int32_t GetVerticalSpan(const YControl& control);
  static void SetVerticalSpan(YControl& control, std::int32_t span);
  // Rows with a y ratio share the height the others leave.
  void SetVerticalFill(bool fill) {
    verticalFill = fill;
    ForgetPasses();
  }

 private:
  struct Row {
    std::int32_t height = 0;
    std::int32_t ratio = 0;
    // No visible single-row control of the row is other than plastic.
    bool plastic = false;
  };
  // Per column: width, ratio, occupied; on the stack of a pass.
  struct Columns;
  // What a pass's sweep read of the control in a cell, so the rest of the pass reads the cell
  // instead of the control.
  struct CellRead {
    std::int32_t ratioX = 0;
    // The spans clipped to the grid.
    std::int16_t span = 0;
    std::int16_t rowSpan = 0;
    std::uint32_t state = 0;
  };
  // The sizes the sweeps read of the control in a cell, kept so that a pass after a change reads
  // only the cells that changed.
  struct CellSizes {
    // By the measure's getter.
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Arrange's: the current size, the minimal width a spanning control needs, the y ratio.
    std::int32_t currentWidth = 0;
    std::int32_t currentHeight = 0;
    std::int32_t minimalWidth = 0;
    std::int32_t ratioY = 0;
    bool operator==(const CellSizes&) const = default;
  };
  static constexpr std::uint32_t kShown = 0x01;
  static constexpr std::uint32_t kPlastic = 0x02;
  // A visible control spanning columns starts there, so the column-by-column spanning sweeps
  // touch only those cells.
  static constexpr std::uint32_t kSpanning = 0x04;
  // Spanning rows: the row heights leave it out.
  static constexpr std::uint32_t kTall = 0x08;

  // What a pass reads besides its cells' controls: while it stays, and no layout input of a
  // control below the owner changed, the controls read as they did.
  struct Stamp {
    const YControl* owner = nullptr;
    std::uint32_t revision = 0;
    std::uint32_t collapses = 0;
    std::int32_t rowSpacing = 0;
    std::int32_t columnSpacing = 0;
    bool operator==(const Stamp&) const = default;
    bool SameSettings(const Stamp& other) const {
      return owner == other.owner && collapses == other.collapses && rowSpacing == other.rowSpacing &&
             columnSpacing == other.columnSpacing;
    }
  };
  // What the last passes found, for passes whose stamp and cells did not change, or whose cells'
  // changes it follows.
  struct Kept;

  Stamp StampOf(const YControl& owner) const;
  // The cells or the grid's settings changed: no pass is answered from a kept one.
  void ForgetPasses();
  void Resize(std::int32_t newColumns);
  void MoveCursor();
  std::int32_t RowSpacing() const;
  std::int32_t ColumnSpacing() const;
  // Arrange's sweeps over the cells: the columns' widths, ratios and use, the rows' heights,
  // ratios and plastic flags. False when what they read cannot be kept.
  bool SweepForArrange(const YControl& owner, Columns& data);
  // The cells whose read has kSpanning, column by column, each column from the top.
  void ListSpanningCells();
  // Measure's and arrange's widening of the columns by the spanning cells (measure's also
  // proportions the ratio columns), from the single cells' widths in data.
  void WidenMeasuredSpans(Columns& data) const;
  void WidenArrangedSpans(Columns& data) const;
  // What a measure adds: the rows' heights with their spacing, and the columns' widths with theirs.
  std::pair<std::int32_t, std::int32_t> MeasureTotals(const Columns& data, const std::vector<Row>& measured,
                                                      const Stamp& stamp) const;
  // Brings the kept passes up to the cells that changed since; false when a pass has to read all
  // cells again.
  bool TakeChanges(const YControl& owner, const YControlSizeGetter& getter, const Stamp& stamp);
  void StartTracking();
  void NoteChange(std::uint32_t cell);
  // The largest of a column's single cells (kept sizes) by the field, with ratio cells or without.
  std::int32_t WidestInColumn(std::int32_t column, std::int32_t CellSizes::*field, bool withRatio) const;
  std::int32_t TallestInRow(std::int32_t row, std::int32_t CellSizes::*field) const;
  // Places the visible cells between the column edges, rows from top down; returns the y below.
  // Rows above firstRow place only the cells reaching the edge firstEdge or beyond, and the cells
  // changed since the last pass.
  std::int32_t PlaceCells(const std::array<std::int32_t, kMaxColumns + 1>& edges, std::int32_t top,
                          std::int32_t rowSpacing, std::int32_t columnSpacing, std::int32_t firstEdge,
                          std::int32_t firstRow);
  void PlaceCell(std::size_t cell, const std::array<std::int32_t, kMaxColumns + 1>& edges, std::int32_t row,
                 std::int32_t y, std::int32_t rowSpacing, std::int32_t columnSpacing);
  // Plastic rows take their heights from their column widths, by the reads of the pass.
  void MeasurePlasticRows(const Columns& columnData);
  // The first sweep's read of a cell: its control's state and spans clipped to the rows and
  // columns from the cell on.
  static CellRead ReadCell(const YControl* control, std::int32_t rowsLeft, std::int32_t columnsLeft);
  // A sweep's read of a cell into reads, the cells ahead prefetched; a plastic control, or one
  // of another parent than the owner, clears keepable.
  CellRead& SweepCell(std::size_t first, std::int32_t row, std::int32_t column, const YControl& owner,
                      bool& keepable);
  // Where a row starts in the per-cell vectors.
  std::size_t FirstCellOfRow(std::int32_t row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
  }
  // A row's entries of the per-cell vectors, as the sweeps walk them.
  struct RowCells {
    std::size_t first;
    YControl* const* controls;
    CellRead* reads;
    CellSizes* sizes;
  };
  RowCells CellsOfRow(std::int32_t row) {
    const std::size_t first = FirstCellOfRow(row);
    return {first, cells.data() + first, reads.data() + first, sizes.data() + first};
  }

  std::int32_t columns = 0;
  std::int32_t cursorRow = 0;
  std::int32_t cursorColumn = 0;
  std::vector<Row> rows;
  std::vector<YControl*> cells;
  // Per cell, written by a pass's first sweep for every cell.
  std::vector<CellRead> reads;
  std::vector<CellSizes> sizes;
  std::vector<std::uint32_t> spanningCells;
  // The grid is placing its cells: the changes it makes are its own.
  bool placing = false;
  bool verticalFill = false;
  std::unique_ptr<Kept> kept;
};
