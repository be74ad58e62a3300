#pragma once

#include "gui/styles/StyleVocabulary.h"
#include "tests/gui/controls/standard/TextStyle.h"

// DejaVu Sans, fixed colours, the grid and label alphas of metrics 38 to 42, and a plain dark fill
// for windows, so the pictures show the graph code's own painting.
struct GraphGoldenStyle : TextStyle {
  GraphGoldenStyle() {
    metrics[38] = 110;
    metrics[39] = 50;
    metrics[40] = 220;
    metrics[41] = 255;
    metrics[42] = 90;
  }
  bool PaintLook(YStyledControl& control, YDrawer& drawer) override {
    const YSize size = control.GetSize();
    if (control.GetLookKind() == 5 || control.GetLookKind() == 2)
      drawer.FillRectangle({0, 0, size.width - 1, size.height - 1}, 0xFF161C24u, 1);
    return true;
  }
};
