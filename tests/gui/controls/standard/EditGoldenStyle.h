#pragma once

#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "tests/gui/controls/standard/TextStyle.h"

// Plain fills stand in for the looks; the text is DejaVu Sans.
struct EditGoldenStyle : TextStyle {
  EditGoldenStyle() : TextStyle(1.0) {
    colors[0] = 0xFFE0E8F0u;
    colors[1] = 0xFF90A0B0u;
  }
  bool PaintLook(YStyledControl& control, YDrawer& drawer) override {
    const YSize size = control.GetSize();
    const YRect rect{0, 0, size.width - 1, size.height - 1};
    switch (control.GetLookKind()) {
      case style::kLookEmpty: break;
      case style::kLookEdit: drawer.FillRectangle(rect, 0xFF222A36u, 1); break;
      case style::kLookVScrollBar:
      case style::kLookHScrollBar: drawer.FillRectangle(rect, 0xFF3A4658u, 1); break;
      case style::kLookNoBackground:
      case style::kLookButton: drawer.FillRectangle(rect, 0xFF4C5A70u, 1); break;
      case style::kLookMenu: drawer.FillRectangle(rect, 0xFF2C3444u, 1); break;
      default: drawer.FillRectangle(rect, 0xFF161C24u, 1); break;
    }
    return true;
  }
};
