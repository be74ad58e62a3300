// The grid layout's measure and arrange passes over 4 columns and 500 rows, every seventh control
// spanning two columns, against a plain loop over the same sizes that takes the column maxima and
// the row sums. Allocations after the first pass are counted: the passes should make none.
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "bench/CountingNew.h"
#include "bench/HeadlessWindow.h"
#include "gui/controls/layouts/YGridLayout.h"

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 500;

YSize SizeOf(int index) { return {20 + index % 13, 10 + index % 5}; }

void GridMeasureAndArrange(benchmark::State& state) {
  HeadlessWindow gui;
  YControl& window = gui.window;
  window.SetSize({400, 8000});
  auto* grid = new YGridLayout(&window, kColumns);
  std::vector<YSize> sizes;
  std::vector<int> spans;
  for (int i = 0; i < kColumns * kRows;) {
    auto* control = new YControl(&window, YString("C"));
    const YSize size = SizeOf(i);
    control->SetSize(size);
    control->SetMinimalSize(size);
    grid->AddControl(*control);
    const int span = (i % 7 == 0 && i % kColumns < kColumns - 1) ? 2 : 1;
    if (span == 2) grid->SetSpan(*control, 2, 1);
    sizes.push_back(size);
    spans.push_back(span);
    i += span;
  }
  const YRect area{0, 0, 399, 7999};
  YLayoutMeasure first;
  grid->MeasureMinimal(window, first);
  grid->Arrange(window, area);
  allocations = 0;
  counting = true;
  std::vector<int> widths(kColumns);
  std::vector<int> heights(kRows);
  CompareWithReference(
      state,
      [&](int) {
        YLayoutMeasure measure;
        grid->MeasureMinimal(window, measure);
        benchmark::DoNotOptimize(grid->Arrange(window, area));
      },
      [&](int) {
        std::fill(widths.begin(), widths.end(), 0);
        std::fill(heights.begin(), heights.end(), 0);
        int cell = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
          const int column = cell % kColumns;
          const int row = cell / kColumns;
          if (spans[i] == 1) widths[column] = std::max(widths[column], sizes[i].width);
          heights[row] = std::max(heights[row], sizes[i].height);
          cell += spans[i];
        }
        int total = 0;
        for (int h : heights) total += h;
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(widths.data());
      },
      1.0, 8);
  counting = false;
  state.counters["allocations"] = static_cast<double>(allocations.load());
}

}  // namespace

BENCHMARK(GridMeasureAndArrange);
