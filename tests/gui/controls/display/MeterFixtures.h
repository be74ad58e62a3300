#pragma once

#include <algorithm>
#include <cstdint>

#include "gui/controls/MenuFixtures.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "modulation/meters/YMultiChannelLevelSource.h"

// Meter colours: light text (0), green levels (1), red above the threshold (2), amber (3), a dark
// background (4);
// DejaVu Sans for names and readouts; the segment pitch as set.
struct MeterStyle : MenuStyle {
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    switch (index) {
      case 0: return 0xFFE8E8E8u;
      case 1: return 0xFF40C060u;
      case 2: return 0xFFE04040u;
      case 3: return 0xFFE0C040u;
      case 4: return 0xFF181C20u;
      default: return 0xFF808890u;
    }
  }
  std::int32_t GetMetric(std::int32_t index) override { return index == 29 ? pitch : MenuStyle::GetMetric(index); }
  std::int32_t pitch = 1;
};

// Fills itself with style colour 4, under the controls placed on it.
class Backdrop : public YControl {
 public:
  using YControl::YControl;
  void Paint(YDrawer& drawer) override {
    drawer.FillRectangle({0, 0, GetSize().width - 1, GetSize().height - 1}, drawer.GetStyleColor(4), 1);
  }
};

// A multichannel source whose channels hold their peaks and keep their maxima, as the derived
// sources with ballistics do.
class HoldingLevelSource : public YMultiChannelLevelSource {
 public:
  using YMultiChannelLevelSource::YMultiChannelLevelSource;
  double SetChannelLevel(std::int32_t channel, double x) override {
    const double squared = YMultiChannelLevelSource::SetChannelLevel(channel, x);
    if (YLevelRecord* record = ChannelRecord(channel)) {
      record->SetHeld(std::max(record->GetHeld(), x));
      record->RaiseMaximum(x);
    }
    return squared;
  }
};
