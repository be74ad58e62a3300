#pragma once

#include <cstdint>
#include <vector>

#include "gui/controls/base/YControlEvents.h"
#include "gui/controls/display/YLevelBarRecord.h"
#include "modulation/meters/YMeterBase.h"

class YButton;
class YControl;
class YLevelBar;
class YMeterPanel;
class YPanel;

// A level source shown as one bar per channel, each with a held-level marker, under an optional
// name and with an optional numeric readout. The meter builds its panel of controls on Attach;
// the panel belongs to the GUI tree and may go first, the meter then forgets it. A readout click
// resets every meter of the host, a Ctrl+click this meter's source. GUI thread.
class YChannelMeter : public YMeterBase {
 public:
  static constexpr double kHeldMarkerWidth = 0.00001;
  static constexpr std::int32_t kReadoutHeight = 16;

  explicit YChannelMeter(const YString& name);
  ~YChannelMeter() override;

  // The panel's visibility, its share of the meter area and which bars show.
  void UpdateDisplay() override;
  // Builds the panel under parent and returns it.
  virtual YPanel* Attach(YControl& parent);
  // The host's registration: the panel under the host's meter area when that is a control.
  YModulationHostView* CreatePanelControl(YModulationHostView& container) override;
  // The source's levels into the bars and readouts.
  virtual void Update();
  virtual double MapValue(double value) const { return value; }
  virtual void SetBarValues(std::int32_t index, double level, double held);
  void PeriodicUpdate() override { Update(); }

  YPanel* GetPanel() const;
  const std::vector<YLevelBar*>& GetBars() const { return bars; }
  YButton* GetReadout() const { return readout; }

  // The readout click handler and the right-click relay to the context-menu event.
  std::int32_t OnReadoutClick(YControlEventArgs& args);
  std::int32_t OnRightClick(YControlEventArgs& args);

  bool TwoColorBars = true;
  std::vector<YTwoColorBarRecord> LevelBars;
  std::vector<YTwoColorBarRecord> HeldMarkers;
  bool ThreeColorBars = false;
  std::vector<YThreeColorBarRecord> ThreeColorLevelBars;
  std::vector<YThreeColorBarRecord> ThreeColorHeldMarkers;
  double LowerThreshold = 0.5;
  double UpperThreshold = 8.0 / 9.0;

 private:
  void BuildPanel();
  void ForgetPanel();
  std::int32_t OnPanelDestroyed(YControlEventArgs& args);
  void SetCaption(YButton& button, const YString& text);

  YMeterPanel* panel = nullptr;
  std::vector<YLevelBar*> bars;
  YButton* readout = nullptr;
};
