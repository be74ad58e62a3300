#pragma once

#include <algorithm>
#include <cstdint>

#include "gui/controls/standard/YLabel.h"
#include "gui/controls/standard/YValueButton.h"
#include "gui/controls/standard/YValueEditor.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "tests/gui/controls/standard/TextStyle.h"
#include "values/YValue.h"

// Plain fills stand in for the looks of the value controls, so the golden pictures show where
// each control paints and what the controls draw themselves: captions, the value bar. A
// tracker's handle (and an interval's second one) sits where the style maps its position, and
// the slider geometry is the one TrackerStyle gives: columns 0 to width - 1 for positions 0 to 1.
struct ValueControlsGoldenStyle : TextStyle {
  explicit ValueControlsGoldenStyle(double scale) : TextStyle(scale) {
    colors[1] = 0xFFE8F0F8u;
    colors[3] = 0xFFFFB040u;
    metrics[style::kMetricValueButtonAlpha] = 160;
    metrics[YValueButton::kMetricOpacity] = 230;
    metrics[YValueButton::kMetricTint] = 96;
    metrics[YLabel::kMetricLabelGap] = 4;
    // The caption opacity and value tint of switchers (44, 48) and trackers (45, 49).
    metrics[44] = 230;
    metrics[45] = 230;
    metrics[48] = 96;
    metrics[49] = 96;
  }
  bool PaintLook(YStyledControl& control, YDrawer& drawer) override {
    const YSize size = control.GetSize();
    const YRect rect{0, 0, size.width - 1, size.height - 1};
    switch (control.GetLookKind()) {
      case style::kLookKnob:
        drawer.FillRoundRectangle(rect, std::min(size.width, size.height) / 2, 0xFF405468u, 1);
        break;
      case style::kLookRotator: drawer.FillRoundRectangle(rect, 4, 0xFF54406Au, 1); break;
      case style::kLookValue: drawer.FillRectangle(rect, 0xFF2C3644u, 1); break;
      case style::kLookSwitcher: drawer.FillRectangle(rect, 0xFF24402Cu, 1); break;
      case style::kLookTracker:
        drawer.FillRectangle(rect, 0xFF303C48u, 1);
        PaintHandles(control, drawer, size, false);
        break;
      case style::kLookVTracker:
        drawer.FillRectangle(rect, 0xFF303C48u, 1);
        PaintHandles(control, drawer, size, true);
        break;
      case style::kLookStatic: break;
      default: drawer.FillRectangle(rect, 0xFF161C24u, 1); break;
    }
    return true;
  }
  double TrackerPositionToValue(const YStyledControl& control, std::int32_t x) override {
    const std::int32_t span = std::max(1, control.GetSize().width - 1);
    return double(x) / span;
  }
  YRect GetTrackerValueButtonRect(const YStyledControl&) override { return {}; }
  YRect GetVTrackerValueButtonRect(const YStyledControl&) override { return {}; }

 private:
  static void PaintHandles(YStyledControl& control, YDrawer& drawer, YSize size, bool vertical) {
    const auto* editor = dynamic_cast<const YValueEditor*>(&control);
    if (editor == nullptr) return;
    const auto handle = [&](const YValue* value, std::uint32_t color) {
      if (value == nullptr) return;
      const double position = value->GetNormalized();
      if (vertical) {
        const std::int32_t y = size.height - 1 - std::int32_t(position * (size.height - 1) + 0.5);
        drawer.FillRectangle({0, std::max(0, y - 2), size.width - 1, std::min(size.height - 1, y + 2)}, color, 1);
      } else {
        const std::int32_t x = std::int32_t(position * (size.width - 1) + 0.5);
        drawer.FillRectangle({std::max(0, x - 2), 0, std::min(size.width - 1, x + 2), size.height - 1}, color, 1);
      }
    };
    handle(editor->GetValue(), 0xFFFFB040u);
    handle(editor->GetMaximum(), 0xFF40B0FFu);
  }
};
