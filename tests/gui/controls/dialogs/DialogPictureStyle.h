#pragma once

#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "tests/gui/controls/standard/TextStyle.h"

// Paints the looks the framework's dialogs use in flat colours, so their pictures show where each
// control sits: the window, buttons (the default one underlined), edits and keys.
struct DialogPictureStyle : TextStyle {
  bool PaintLook(YStyledControl& styled, YDrawer& drawer) override {
    auto& control = dynamic_cast<YControl&>(styled);
    const YRect& frame = control.GetFrameRect();
    switch (control.GetControlType()) {
      case style::kLookButton: {
        const bool down = (control.GetDrawState() & YControl::kDrawPressed) != 0;
        drawer.FillRectangle(frame, down ? 0xFF305070u : 0xFF404850u, 1);
        if (control.GetFontIndex() == 1)
          drawer.FillRectangle({frame.left, frame.bottom - 1, frame.right, frame.bottom}, 0xFF40C0FFu, 1);
        return true;
      }
      case style::kLookEdit:
      case style::kLookEditor:
        drawer.FillRectangle(frame, 0xFF101418u, 1);
        drawer.FillRectangle({frame.left, frame.bottom, frame.right, frame.bottom}, 0xFF808890u, 1);
        return true;
      case style::kLookStatic:
      case style::kLookNoBackground:
      case style::kLookEmpty:
        return true;
      default: {
        if (!control.IsWindow()) return true;
        const YSize size = control.GetSize();
        drawer.FillRectangle({0, 0, size.width - 1, size.height - 1}, 0xFF181C20u, 1);
        return true;
      }
    }
  }
};
