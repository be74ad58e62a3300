// The layout pass (ComputeMinimalSizes, then UpdatePlacementTree) over 2000 controls in nested
// side and line layouts: a window's column of 20 rows, each a row of 9 cells, each a column of 10
// leaves, the first on top through a side layout.
// The reference is one recursive walk over a plain copy of the same fields (least size, ratio and
// border) that measures bottom-up and places top-down in the same ratios. "allocations" counts the
// heap blocks one pass takes once the first pass has grown the arrays: it must be 0.
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "bench/CountingNew.h"
#include "bench/HeadlessWindow.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/layouts/YSideLayout.h"

namespace {

constexpr int kRows = 20;
constexpr int kCells = 9;
constexpr int kLeaves = 10;

class SizedLeaf final : public YControl {
 public:
  SizedLeaf(YControl* parent, YSize content) : YControl(parent, YString("L")), content(content) {}
  void GetContentSize(std::int32_t& width, std::int32_t& height) override {
    width = content.width;
    height = content.height;
  }
  YSize content;
};

struct PlainNode {
  YSize least;
  YSize minimal;
  bool vertical = false;
  std::int32_t ratio = 1;
  std::int32_t border = 1;
  YRect rect;
  std::vector<PlainNode> children;
};

void Measure(PlainNode& node) {
  YSize sum;
  for (PlainNode& child : node.children) {
    Measure(child);
    const YSize outer{child.minimal.width + 2 * child.border, child.minimal.height + 2 * child.border};
    if (node.vertical) {
      sum.width = std::max(sum.width, outer.width);
      sum.height += outer.height;
    } else {
      sum.width += outer.width;
      sum.height = std::max(sum.height, outer.height);
    }
  }
  node.minimal = {std::max(sum.width, node.least.width), std::max(sum.height, node.least.height)};
}

void Place(PlainNode& node, const YRect& rect) {
  node.rect = rect;
  std::int32_t ratios = 0, fixed = 0;
  for (const PlainNode& child : node.children) ratios += child.ratio;
  const std::int32_t length = node.vertical ? rect.bottom - rect.top + 1 : rect.right - rect.left + 1;
  std::int32_t free = length - fixed, start = node.vertical ? rect.top : rect.left;
  for (PlainNode& child : node.children) {
    const std::int32_t extent = ratios > 0 ? std::int32_t(std::int64_t(free) * child.ratio / ratios) : 0;
    free -= extent;
    ratios -= child.ratio;
    const YRect cell = node.vertical ? YRect{rect.left, start, rect.right, start + extent - 1}
                                     : YRect{start, rect.top, start + extent - 1, rect.bottom};
    Place(child, {cell.left + child.border, cell.top + child.border, cell.right - child.border,
                  cell.bottom - child.border});
    start += extent;
  }
}

YControl* Ratio(YControl* control, YLayout& layout) {
  control->SetLayoutRatio(1, 1);
  control->SetLayoutBorder({1, 1});
  layout.AddControl(*control);
  return control;
}

void LayoutPass2000Controls(benchmark::State& state) {
  HeadlessWindow gui;
  YControl& window = gui.window;
  window.SetFlag(flags::kAskStretchFlags, false);
  window.SetFlag(flags::kGrowToMinimal, false);
  window.SetFlag(flags::kMoveToScreenCentre, false);
  window.SetSize({1800, 1000});
  PlainNode plain;
  plain.vertical = true;
  plain.border = 0;
  auto* column = new YLineLayout(&window, YLineLayout::kVertical);
  int controls = 0;
  for (int r = 0; r < kRows; ++r) {
    YControl* row = Ratio(new YControl(&window, YString("R")), *column);
    auto* cells = new YLineLayout(row, YLineLayout::kHorizontal);
    PlainNode& plainRow = plain.children.emplace_back();
    ++controls;
    for (int c = 0; c < kCells; ++c) {
      YControl* cell = Ratio(new YControl(row, YString("C")), *cells);
      // The first leaf heads the cell through a side layout, the others share the rest.
      auto* head = new YSideLayout(cell, YSideLayout::kTop);
      auto* leaves = new YLineLayout(cell, YLineLayout::kVertical);
      PlainNode& plainCell = plainRow.children.emplace_back();
      plainCell.vertical = true;
      ++controls;
      for (int l = 0; l < kLeaves; ++l) {
        const YSize content{8 + (r + c + l) % 5, 3 + l % 3};
        Ratio(new SizedLeaf(cell, content), l == 0 ? static_cast<YLayout&>(*head) : *leaves);
        plainCell.children.push_back(PlainNode{content, {}, false, 1, 1, {}, {}});
        ++controls;
      }
    }
  }
  window.LayoutWindow();
  const YRect whole{0, 0, 1799, 999};
  auto pass = [&] {
    window.ComputeMinimalSizes();
    window.UpdatePlacementTree();
  };
  pass();
  counting = true;
  pass();
  counting = false;
  const long allocated = allocations.exchange(0);
  CompareWithReference(
      state, [&](int) { pass(); },
      [&](int) {
        Measure(plain);
        Place(plain, whole);
        benchmark::DoNotOptimize(plain.rect);
      },
      1.0, 4);
  state.counters["controls"] = controls;
  state.counters["allocations"] = double(allocated);
}
BENCHMARK(LayoutPass2000Controls)->Unit(benchmark::kMicrosecond);

}  // namespace
