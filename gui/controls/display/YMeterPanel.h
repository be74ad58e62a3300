#pragma once

#include "gui/controls/standard/YPanel.h"
#include "modulation/modulators/YModulationHost.h"

// The panel a channel meter builds, as the modulation host sees it: a view it repaints. It holds
// no rows of its own.
class YMeterPanel : public YPanel, public YModulationHostView {
 public:
  YMeterPanel(YControl* parent, const YString& name) : YPanel(parent, name, false) {}

  void Invalidate() override { YPanel::Invalidate(); }
  void AddToLastRow(YModulationHostView&) override {}
  void AddEmptyToLastRow() override {}
};
