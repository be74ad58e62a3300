#pragma once

#include "gui/editors/equalizer/YEqBandLayer.h"

// The band layer of the equalizer's response view: its help also names the right-click choice of
// the filter type.
class YEqResponseBandLayer : public YEqBandLayer {
 public:
  void ExportHelp(YXMLItem& node) override;
};
