/*
 * Gives golden pictures of the edit controls a flat, repeatable look: PaintLook maps the control's
 * look kind to one plain rectangle and returns true, while fonts, metrics and the remaining
 * colours come from TextStyle. MakeFilterKindCombo builds the combo-edit for such a picture and
 * lays out its root before returning it.
 */
#pragma once

#include "gui/controls/standard/YComboEdit.h"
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
    // Rectangle corners are inclusive, so the 200 x 22 combo fills {0, 0, 199, 21}.
    const YRect rect{0, 0, size.width - 1, size.height - 1};
    switch (control.GetLookKind()) {
      // An empty look adds no fill, so whatever lies behind shows through.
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

// The combo-edit of the list golden: five filter kinds at (10, 10) of the root, laid out.
inline YComboEdit* MakeFilterKindCombo(YControl& root) {
  auto* combo = new YComboEdit(&root, YString("Combo"), YString::FromLatin1("Bell"));
  combo->Place({10, 10}, {200, 22});
  YStringList texts;
  for (const char* text : {"Bell", "Low shelf", "High shelf", "Notch", "Band pass"}) texts.Add(YString::FromLatin1(text));
  combo->SetItems(texts);
  root.LayoutWindow();
  return combo;
}
