#pragma once

#include <memory>

#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "tests/gui/controls/ControlTestSupport.h"

// The tree behind the golden layout-basic.png: a 240 x 160 window whose row of three panels
// (ratios 1, 2, 1) holds nine leaves through side and line layouts, each of the twelve controls
// painted by the style as a filled rectangle with a darker frame.
namespace layout_basic {

constexpr YSize kWindowSize{240, 160};

class ColouredControl : public YControl {
 public:
  ColouredControl(YControl* parent, std::uint32_t colour, YSize content = {})
      : YControl(parent, YString("box")), colour(colour), content(content) {}
  void GetContentSize(std::int32_t& width, std::int32_t& height) override {
    width = content.width;
    height = content.height;
  }
  std::uint32_t colour;
  YSize content;
};

// Paints every coloured control as a rectangle, the window plain grey.
class RectangleStyle : public TestStyle {
 public:
  bool PaintLook(YStyledControl& control, YDrawer& drawer) override {
    const YSize size = control.GetSize();
    const YRect all{0, 0, size.width - 1, size.height - 1};
    auto* coloured = dynamic_cast<ColouredControl*>(&control);
    if (coloured == nullptr) {
      ++windowPaints;
      drawer.FillRectangle(all, 0xFF808080, kPaintCopy);
      return true;
    }
    drawer.FillRectangle(all, coloured->colour, kPaintCopy);
    const std::uint32_t dark = 0xFF000000 | ((coloured->colour >> 1) & 0x007F7F7F);
    drawer.Rectangle(all, dark, kPaintCopy);
    return true;
  }
  std::int32_t windowPaints = 0;
};

inline ColouredControl* Leaf(YControl* parent, YLayout& layout, std::uint32_t colour, YSize content, YSize ratio) {
  auto* leaf = new ColouredControl(parent, colour, content);
  leaf->SetLayoutRatio(ratio.width, ratio.height);
  leaf->SetLayoutBorder({2, 2});
  layout.AddControl(*leaf);
  return leaf;
}

// Builds the tree under a window of kWindowSize that keeps its size.
inline void Build(YControl* window) {
  window->SetSize(kWindowSize);
  KeepHandPlaced(window);
  auto* row = new YLineLayout(window, YLineLayout::kHorizontal);
  ColouredControl* left = Leaf(window, *row, 0xFFC04040, {}, {1, 1});
  ColouredControl* middle = Leaf(window, *row, 0xFF40A040, {}, {2, 1});
  ColouredControl* right = Leaf(window, *row, 0xFF4060C0, {}, {1, 1});

  // Three stacked leaves sharing the height 1 : 1 : 2.
  auto* stack = new YLineLayout(left, YLineLayout::kVertical);
  Leaf(left, *stack, 0xFFF0A0A0, {}, {1, 1});
  Leaf(left, *stack, 0xFFF0D0A0, {}, {1, 1});
  Leaf(left, *stack, 0xFFF0F0A0, {}, {1, 2});

  // A 24-wide strip on the left, the rest split in two rows.
  auto* strip = new YSideLayout(middle, YSideLayout::kLeft);
  Leaf(middle, *strip, 0xFFA0F0A0, {20, 0}, {0, 1});
  auto* rows = new YLineLayout(middle, YLineLayout::kVertical);
  Leaf(middle, *rows, 0xFFA0F0F0, {}, {1, 1});
  Leaf(middle, *rows, 0xFF60C0C0, {}, {1, 3});

  // A 30-high header on top, two columns below.
  auto* header = new YSideLayout(right, YSideLayout::kTop);
  Leaf(right, *header, 0xFFA0A0F0, {0, 26}, {1, 0});
  auto* columns = new YLineLayout(right, YLineLayout::kHorizontal);
  Leaf(right, *columns, 0xFFD0A0F0, {}, {1, 1});
  Leaf(right, *columns, 0xFFF0A0F0, {}, {1, 1});
}

}  // namespace layout_basic
