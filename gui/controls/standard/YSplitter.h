#pragma once

#include <cstdint>
#include <vector>

#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YSize.h"
#include "gui/controls/base/YControl.h"
#include "gui/windows/CursorKinds.h"

// A grid of cells separated by dividers the user drags to resize neighbouring columns or rows
// ("splitter"). The cells hold controls that are the splitter's children like any other: the grid
// never owns or deletes them. Sizes are shared out by DistributeLength at every layout and kept in
// the saved state. GUI thread only.
class YSplitter : public YControl {
 public:
  // A size below this counts as not set yet.
  static constexpr double kUnsetRatio = 1e-10;
  // Larger counts from a description are cut to this.
  static constexpr std::int32_t kMaximalCount = 256;
  // Style metrics of the divider thickness.
  static constexpr std::int32_t kRowDividerMetric = 22;
  static constexpr std::int32_t kColumnDividerMetric = 23;
  // Style painter kinds and cursor shapes.
  static constexpr std::int32_t kHorizontalDivider = 1;
  static constexpr std::int32_t kVerticalDivider = 2;
  static constexpr std::int32_t kCursorBothDividers = kCursorResizeCorner;
  static constexpr std::int32_t kCursorRowDivider = kCursorUpDown;
  static constexpr std::int32_t kCursorColumnDivider = kCursorLeftRight;

  // One column or row: its size in pixels, which may be bound to a double elsewhere.
  struct RatioRecord {
    double ratio = 0.0;
    // Null: the record's own size.
    double* bound = nullptr;
    // Set whenever the size is written.
    std::uint8_t set = 1;
    // The least size, worked out at every layout.
    std::int32_t minimal = 1;
    std::uint8_t flexible = 1;

    double Get() const { return bound != nullptr ? *bound : ratio; }
    double& Value() { return bound != nullptr ? *bound : ratio; }
  };

  YSplitter(YControl* parent, const YString& name, bool background);

  // size = (columns, rows); negative counts mean none. Cells that go lose their control, new
  // ones are empty, and the layout is refreshed.
  void SetGrid(YSize size);
  // position = (column, row); a position outside the grid is ignored. The first control placed
  // in a column (row) whose size is not set yet gives it its layout ratio.
  void SetCell(YPoint position, YControl* control);

  // "background", "columns", "rows": children go into the cells row by row. Counts below 1 build
  // no grid; counts above 256 are cut with a warning.
  void ReadDefinition(YXMLItem& node) override;
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  std::uint8_t GetCustomGUIFlags() override;
  void UpdatePlacement() override;
  void Paint(YDrawer& drawer) override;
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint point) override;
  // "row{0}" for each row, then "columns{0}" for each column. Loading ignores sizes that are
  // negative or no numbers, and does not lay out.
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;

  // Shares available pixels over the records: proportionally to their sizes or, additively, the
  // same amount to each flexible one; then sizes below their minimum take from those above it.
  static void DistributeLength(std::vector<RatioRecord>& records, std::int32_t available, bool additive);

  std::int32_t GetColumnCount() const { return columnCount; }
  std::int32_t GetRowCount() const { return rowCount; }
  YControl* GetCell(YPoint position) const;
  const std::vector<RatioRecord>& GetColumns() const { return columns; }
  const std::vector<RatioRecord>& GetRows() const { return rows; }
  void SetAdditive(bool on) { additive = on; }
  void SetColumnFlexible(std::int32_t column, bool on);
  void SetRowFlexible(std::int32_t row, bool on);
  // The size is read and written through the pointer from now on (null: its own again).
  void BindColumnRatio(std::int32_t column, double* ratio);
  void BindRowRatio(std::int32_t row, double* ratio);
  std::int32_t GetDraggedColumn() const { return draggedColumn; }
  std::int32_t GetDraggedRow() const { return draggedRow; }

 private:
  struct Cell {
    YSize minimal{0, 0};
    YControl* control = nullptr;
  };
  // Which dividers lie under a point (control coordinates), -1 for none.
  struct DividerHit {
    std::int32_t column = -1;
    std::int32_t row = -1;
    YPoint grab{0, 0};
  };

  static void ResizeRatios(std::vector<RatioRecord>& records, std::int32_t count);
  void ResizeGrid(std::int32_t newColumns, std::int32_t newRows);
  // Divider thickness and zone (thickness and a margin each side), columns then rows.
  std::int32_t GetThickness(bool columnDivider) const;
  std::int32_t GetZone(bool columnDivider) const { return GetThickness(columnDivider) + 2 * kDividerMargin; }
  void ComputeMinimalSizes();
  DividerHit HitTestDividers(YPoint point) const;
  // Moves the divider after record index to the wanted size of that record.
  static void DragDivider(std::vector<RatioRecord>& records, std::int32_t index, std::int32_t wanted);
  // The wanted size of record index for the pointer at offset along the client area.
  static std::int32_t WantedSize(const std::vector<RatioRecord>& records, std::int32_t index, std::int32_t offset,
                                 std::int32_t zone);
  void Relayout();

  static constexpr std::int32_t kDividerMargin = 2;

  std::vector<std::vector<Cell>> cells;
  std::int32_t columnCount = 0;
  std::int32_t rowCount = 0;
  std::vector<RatioRecord> rows;
  std::vector<RatioRecord> columns;
  std::int32_t draggedColumn = -1;
  std::int32_t draggedRow = -1;
  YPoint grabOffset{0, 0};
  bool additive = false;
};
