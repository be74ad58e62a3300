#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/controls/MenuFixtures.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/controls/display/YChannelMeter.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YPanel.h"
#include "modulation/meters/YMultiChannelLevelSource.h"
#include "modulation/modulators/YModulationHost.h"
#include "tests/modulation/meters/LevelSourceFixtures.h"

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

// A source of n channels that has measured one block in which channel i peaked at peaks[i], then
// one block at 0.6 of that.
struct FedSource {
  FedSource(std::int32_t channels, std::vector<float> peaks) : peaks(std::move(peaks)), source(owner, 0.0f) {
    source.Setup(channels, 2560.0);
    source.Reserve(512, 512);
    Feed();
  }
  void Feed() {
    const std::int32_t channels = source.GetChannelCount();
    std::vector<std::vector<float>> blocks(channels);
    std::vector<const float*> pointers;
    for (std::int32_t i = 0; i < channels; ++i) {
      blocks[i].assign(256, peaks[i]);
      pointers.push_back(blocks[i].data());
    }
    source.Process(pointers.data(), 256, channels);
    for (std::int32_t i = 0; i < channels; ++i) blocks[i].assign(256, peaks[i] * 0.6f);
    source.Process(pointers.data(), 256, channels);
  }
  std::vector<float> peaks;
  FakeLevelOwner owner;
  HoldingLevelSource source;
};

// A native window of 120 x 180 holding one stereo channel meter "Stereo" of a host, its panel
// placed by hand as the host's meter area would place it.
struct MeterWindow {
  bool Build(YControl* desktop, const YRect& screenRect) {
    window = std::make_unique<Backdrop>(desktop, YString("W"));
    window->SetFlag(flags::kAskStretchFlags, false);
    window->SetFlag(flags::kGrowToMinimal, false);
    window->SetFlag(flags::kMoveToScreenCentre, false);
    window->SetSize({120, 180});
    if (!window->CreateNativeWindow(screenRect, false)) return false;
    meter.Source = &source.source;
    host.AddMeter(meter);
    panel = meter.Attach(*window);
    panel->Place({10, 10}, {100, 160});
    meter.UpdateDisplay();
    meter.Update();
    window->InvalidateLayout();
    window->LayoutWindow();
    window->ShowWindow();
    return true;
  }
  ~MeterWindow() {
    // The panel goes with the window, before the meter.
    window.reset();
  }
  YModulationHost host;
  FedSource source{2, {0.95f, 0.5f}};
  YChannelMeter meter{YString("Stereo")};
  std::unique_ptr<YControl> window;
  YPanel* panel = nullptr;
};
