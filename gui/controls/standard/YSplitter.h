#pragma once

#include <cstdint>
#include <vector>

#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YSize.h"
#include "gui/controls/base/YControl.h"

// A grid of cells whose column and row ratios the user can drag ("splitter"). The cells hold
// controls that are the splitter's children like any other: the grid never owns or deletes them.
class YSplitter : public YControl {
 public:
  // A ratio below this counts as not set yet.
  static constexpr double kUnsetRatio = 1e-10;

  // One column or row: its share, which may be bound to a double elsewhere.
  struct RatioRecord {
    double ratio = 0.0;
    // Null: the record's own ratio.
    double* bound = nullptr;
    std::uint8_t set = 1;
    std::int32_t weight = 1;
    std::uint8_t resizable = 1;

    double Get() const { return bound != nullptr ? *bound : ratio; }
    double& Value() { return bound != nullptr ? *bound : ratio; }
  };

  YSplitter(YControl* parent, const YString& name, bool background);

  // size = (columns, rows); negative counts mean none. Cells that go lose their control, new
  // ones are empty, and the layout is refreshed.
  void SetGrid(YSize size);
  // position = (column, row); a position outside the grid is ignored. The first control placed
  // in a column (row) whose ratio is not set yet gives it its layout ratio.
  void SetCell(YPoint position, YControl* control);

  std::int32_t GetColumnCount() const { return columnCount; }
  std::int32_t GetRowCount() const { return rowCount; }
  YControl* GetCell(YPoint position) const;
  const std::vector<RatioRecord>& GetColumns() const { return columns; }
  const std::vector<RatioRecord>& GetRows() const { return rows; }
  // The ratio is read and written through the pointer from now on (null: its own again).
  void BindColumnRatio(std::int32_t column, double* ratio);
  void BindRowRatio(std::int32_t row, double* ratio);

 private:
  static void ResizeRatios(std::vector<RatioRecord>& records, std::int32_t count);
  void ResizeGrid(std::int32_t newColumns, std::int32_t newRows);

  std::vector<std::vector<YControl*>> cells;
  std::int32_t columnCount = 0;
  std::int32_t rowCount = 0;
  std::vector<RatioRecord> rows;
  std::vector<RatioRecord> columns;
};
