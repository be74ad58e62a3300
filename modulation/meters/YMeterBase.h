#pragma once

#include <cstdint>

#include "foundation/events/YEvent.h"
#include "foundation/events/YTrackedObject.h"
#include "modulation/modulators/YModulationHost.h"

class YLevelSource;
class YMeterBase;
class YMeterMenu;

// The record of a meter's context-menu request.
struct YMeterMenuRequest : YEventRecord {
  YMeterBase* meter = nullptr;
};

// What connects one level source to a display of it: the channel meter's bars or a level-history
// graph. It keeps the settings every meter stores and offers the "Maximum value" menu item. The
// source is not owned. GUI thread.
class YMeterBase : public YTrackedObject, public YModulationMeterEntry {
 public:
  static constexpr std::int32_t kMaximumCommand = 1000;
  // Standard icons of the menu item.
  static constexpr std::int32_t kIconCheckBoxOff = 92;
  static constexpr std::int32_t kIconCheckBoxOn = 93;

  explicit YMeterBase(const YString& name);
  ~YMeterBase() override;
  YMeterBase(const YMeterBase&) = delete;
  YMeterBase& operator=(const YMeterBase&) = delete;

  virtual void SetChannelCount(std::int32_t count) { ChannelCount = count; }
  // Applies the settings to what shows them.
  virtual void UpdateDisplay() {}
  virtual void ResetSource();
  virtual YString FormatValue(double value, bool withUnit) const;
  // "Source" when the source has settings, then "DisplayMaximum".
  void Store(const YStoreContext& context) override;
  virtual void AddMenuItems(YMeterMenu& menu);
  // Command 1000 toggles the maximum display; other ids change nothing and answer false.
  virtual bool OnMenuCommand(YMeterMenu& menu, std::int32_t command);

  // YModulationMeterEntry: set up by the host, reset through ResetAll.
  void Setup(std::int32_t, double) override {}
  void Reset() override { ResetSource(); }
  YModulationHostView* CreatePanelControl(YModulationHostView&) override { return nullptr; }
  void PeriodicUpdate() override {}

  // The host's meter settings, its defaults without a host.
  const YMeterDisplaySettings& GetDisplaySettings() const;
  bool HostEnabled() const { return Host == nullptr || Host->Enabled != 0; }

  YLevelSource* Source = nullptr;
  std::int32_t ChannelCount = 2;
  bool PanelVisible = true;
  bool Visible = true;
  bool VisibleDefault = true;
  // Show the maximum since reset instead of the held level.
  bool DisplayMaximum = false;
  bool DisplayMaximumDefault = false;
  // Raised when the meter asks for its context menu.
  YEventOf<YMeterMenuRequest> ContextMenuEvent;
};
