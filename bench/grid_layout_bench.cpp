// The grid layout's measure and arrange passes over 4 columns and 500 rows, every seventh control
// spanning two columns, against a plain loop over the same sizes that takes the column maxima and
// the row sums. Allocations after the first pass are counted: the passes should make none.
// Three forms: nothing changes between the passes (a layout may answer from its last pass); the
// area alternates between two sizes, as a window resized (the reference reads the area too); one
// control's minimal width alternates, control after control (the reference's size with it).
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

enum class Change { kNothing, kArea, kOneControl };

void MeasureAndArrange(benchmark::State& state, Change change) {
  HeadlessWindow gui;
  YControl& window = gui.window;
  window.SetSize({400, 8000});
  auto* grid = new YGridLayout(&window, kColumns);
  std::vector<YSize> sizes;
  std::vector<int> spans;
  std::vector<YControl*> controls;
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
    controls.push_back(control);
    i += span;
  }
  const YRect areas[2] = {{0, 0, 399, 7999}, {0, 0, 419, 8099}};
  YLayoutMeasure first;
  grid->MeasureMinimal(window, first);
  grid->Arrange(window, areas[0]);
  // The change before pass i, made alike for both sides; returns the area of the pass.
  std::size_t pass = 0;
  std::size_t referencePass = 0;
  const auto changeFor = [&](std::size_t& count, bool ours) -> const YRect& {
    const std::size_t i = count++;
    if (change == Change::kOneControl) {
      const std::size_t index = (i / 2) % sizes.size();
      const YSize size = SizeOf(static_cast<int>(index));
      const YSize changed{size.width + static_cast<int>(i % 2 == 0), size.height};
      if (ours) {
        controls[index]->SetMinimalSize(changed);
      } else {
        sizes[index] = changed;
      }
    }
    return areas[change == Change::kArea ? i % 2 : 0];
  };
  allocations = 0;
  counting = true;
  std::vector<int> widths(kColumns);
  std::vector<int> heights(kRows);
  CompareWithReference(
      state,
      [&](int) {
        const YRect& area = changeFor(pass, true);
        YLayoutMeasure measure;
        grid->MeasureMinimal(window, measure);
        benchmark::DoNotOptimize(grid->Arrange(window, area));
      },
      [&](int) {
        const YRect& area = changeFor(referencePass, false);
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
        int total = area.top;
        for (int h : heights) total += h;
        int free = area.right - area.left + 1;
        for (int w : widths) free -= w;
        benchmark::DoNotOptimize(free);
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(widths.data());
      },
      1.0, 8);
  counting = false;
  state.counters["allocations"] = static_cast<double>(allocations.load());
}

void GridMeasureAndArrange(benchmark::State& state) { MeasureAndArrange(state, Change::kNothing); }
void GridMeasureAndArrangeResized(benchmark::State& state) { MeasureAndArrange(state, Change::kArea); }
void GridMeasureAndArrangeOneChanged(benchmark::State& state) { MeasureAndArrange(state, Change::kOneControl); }

}  // namespace

BENCHMARK(GridMeasureAndArrange);
BENCHMARK(GridMeasureAndArrangeResized);
BENCHMARK(GridMeasureAndArrangeOneChanged);
