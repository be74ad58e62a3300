// A mouse move dispatched through a window of controls (hit test and hover at each level of the
// tree) against a plain recursive hit walk over the same rectangles that remembers the control it
// found. The tree is columns of nested controls ten deep; the first argument is the number of
// columns, so 100 columns are 1000 controls and 1000 columns ten times as many at the same depth;
// the second moves the pointer across the columns (1) or within one (0).
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "bench/HeadlessWindow.h"

namespace {

constexpr int kDepth = 10;
constexpr int kColumnWidth = 4;
constexpr int kHeight = 200;

struct PlainNode {
  YRect rect;
  std::vector<std::unique_ptr<PlainNode>> children;
};

const PlainNode* HitWalk(const PlainNode& node, YPoint point) {
  for (const auto& child : node.children) {
    const YRect& rect = child->rect;
    if (point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom)
      return HitWalk(*child, point);
  }
  return &node;
}

void MouseMoveOverNestedColumns(benchmark::State& state) {
  const int columns = int(state.range(0));
  const bool acrossColumns = state.range(1) != 0;
  HeadlessWindow gui;
  YControl& window = gui.window;
  window.SetSize({columns * kColumnWidth, kHeight});
  PlainNode plain;
  plain.rect = {0, 0, columns * kColumnWidth - 1, kHeight - 1};
  for (int column = 0; column < columns; ++column) {
    YControl* parent = &window;
    PlainNode* plainParent = &plain;
    for (int level = 0; level < kDepth; ++level) {
      auto* control = new YControl(parent, YString("C"));
      const YPoint at{level == 0 ? column * kColumnWidth : 0, level == 0 ? 0 : 1};
      control->Place(at, {kColumnWidth, kHeight - level});
      auto node = std::make_unique<PlainNode>();
      const YRect& outer = plainParent->rect;
      node->rect = {outer.left + at.x, outer.top + at.y, outer.left + at.x + kColumnWidth - 1,
                    outer.top + at.y + kHeight - level - 1};
      plainParent->children.push_back(std::move(node));
      plainParent = plainParent->children.back().get();
      parent = control;
    }
  }
  window.LayoutWindow();
  // Across columns each move changes the hover on all ten levels; within one column (the pointer
  // moving over a control) it changes nothing.
  auto pointAt = [columns, acrossColumns](int index) {
    return acrossColumns ? YPoint{((index * 37) % columns) * kColumnWidth + 1, 100}
                         : YPoint{(columns / 2) * kColumnWidth + 1, 20 + index % 100};
  };
  const PlainNode* lastFound = nullptr;
  int changes = 0;
  CompareWithReference(
      state,
      [&](int index) {
        YInputEvent move;
        move.type = YInputEvent::kMouseMove;
        move.target = &window;
        const YPoint at = pointAt(index);
        move.x = at.x;
        move.y = at.y;
        benchmark::DoNotOptimize(window.DispatchEvent(&move));
      },
      [&](int index) {
        const PlainNode* found = HitWalk(plain, pointAt(index));
        changes += found != lastFound;
        lastFound = found;
        benchmark::DoNotOptimize(found);
      });
  benchmark::DoNotOptimize(changes);
  state.counters["controls"] = columns * kDepth;
}
BENCHMARK(MouseMoveOverNestedColumns)->Args({100, 1})->Args({1000, 1})->Args({100, 0})->Args({1000, 0});

}  // namespace
