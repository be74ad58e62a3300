#pragma once

#include <cstdint>

#include "foundation/containers/YArray.h"
#include "foundation/text/YString.h"
#include "modulation/meters/YMeterDisplaySettings.h"
#include "storage/tree/YXMLItem.h"

class YAudioPlugin;
class YLockable;
class YModulationHost;
class YPitchTracker;
struct YStoreContext;

// What the modulation host needs of a control of the display side: its two views, the meter panel
// container and the meters' panel controls are controls that implement it (gui/controls).
class YModulationHostView {
 public:
  // Marks the control for repaint.
  virtual void Invalidate() = 0;
  // As a container: adds control to the last row, then a new empty control behind it in that row.
  virtual void AddToLastRow(YModulationHostView& control) = 0;
  virtual void AddEmptyToLastRow() = 0;

 protected:
  ~YModulationHostView() = default;
};

// A display probe's receiver of signal samples.
class YModulationSourceEntry {
 public:
  virtual void Setup(std::int32_t blockSize, double rate) = 0;
  virtual void Reset() = 0;

  YModulationHost* Host = nullptr;

 protected:
  ~YModulationSourceEntry() = default;
};

// A meter with a panel control of its own.
class YModulationMeterEntry {
 public:
  virtual void Setup(std::int32_t blockSize, double rate) = 0;
  virtual void Reset() = 0;
  virtual void Store(const YStoreContext& context) = 0;
  // The meter's panel control for container, or none.
  virtual YModulationHostView* CreatePanelControl(YModulationHostView& container) = 0;
  virtual void PeriodicUpdate() = 0;

  YModulationHost* Host = nullptr;
  bool Active = true;
  YString Name;

 protected:
  ~YModulationMeterEntry() = default;
};

// One graph of a scrolling time graph.
class YModulationTraceEntry {
 public:
  virtual void Setup(std::int32_t blockSize, double rate) = 0;
  virtual void Store(const YStoreContext& context) = 0;
  virtual void PeriodicUpdate() = 0;
  // The name of the object the trace shows.
  virtual YString GetName() const = 0;
  // Its three settings (Visible among them) back to their defaults.
  virtual void ResetSettings() = 0;

  YModulationHost* Host = nullptr;
  bool Active = true;
  bool Visible = true;

 protected:
  ~YModulationTraceEntry() = default;
};

// The record through which a modulator shows its signals: the display probes register sources,
// meters and traces; the host decides from the editor's state and its own switches whether meters
// or traces are fed, sets the entries up for the rate, keeps a pitch tracker for period detection
// and stores the time-graph settings with those of every meter and trace. While not in use it
// carries its stored settings through unchanged. The host does not own its entries or views.
//
// Threads: ResetAll holds Lock exclusively; AddMeter, Update and Store run on the GUI thread; the
// activity tests read plain flags and take no lock.
class YModulationHost {
 public:
  // Until the display side sets it: the pieces in which probes feed their sources.
  static constexpr std::int32_t kDefaultMaximumBlockSize = 1024;

  YModulationHost() = default;
  YModulationHost(const YModulationHost&) = delete;
  YModulationHost& operator=(const YModulationHost&) = delete;

  void AddSource(YModulationSourceEntry& source);
  // Sets the meter up for the host's block size and rate and adds its panel control, with an empty
  // control behind it, to the last row of the parent host's panel container (or this host's).
  void AddMeter(YModulationMeterEntry& meter);
  void AddTrace(YModulationTraceEntry& trace);

  // Resets every source and meter under Lock, then invalidates the views.
  void ResetAll();
  // The block size, at most MaximumBlockSize, the offset clamped to what it leaves; then the rate.
  void SetBlockSize(std::int32_t blockSize, double rate);
  // Samples per pixel for the rate; at a rate of 1 or more every entry is set up for it; then the
  // pitch tracker; then the views invalidated.
  void SetSampleRate(double rate);
  // With the pitch option and a tracker: the detector's values, and for a rate of 1 or more the
  // window nearest 4096 samples at 48 kHz.
  void SetupPitchTracker();

  // Whether the meter's host feeds it / the trace's host runs it.
  static bool IsMeterActive(const YModulationMeterEntry& meter);
  static bool IsTraceRunning(const YModulationTraceEntry& trace);

  // The GUI-side periodic step of the entries that show.
  void Update();
  // Saves (context flag kSaving) or loads the time-graph settings and those of every entry.
  void Store(const YStoreContext& context);

  std::int32_t GetBlockSize() const { return BlockSize; }
  std::int32_t GetBlockOffset() const { return BlockOffset; }
  double GetSampleRate() const { return SampleRate; }
  std::int32_t GetSamplesPerPixel() const { return SamplesPerPixel; }
  bool IsEditorVisible() const { return EditorVisible; }
  std::int32_t GetSourceCount() const { return Sources.GetCount(); }
  std::int32_t GetMeterCount() const { return Meters.GetCount(); }
  std::int32_t GetTraceCount() const { return Traces.GetCount(); }

  // Host option bits.
  static constexpr std::uint32_t StoreDetectSecondsPerPixel = 0x01;
  static constexpr std::uint32_t StoreTempoSyncValue = 0x02;
  // Bit of SecondOptions.
  static constexpr std::uint32_t StoreMode = 0x08;

  bool InUse = false;
  YModulationHostView* Views[2] = {nullptr, nullptr};
  YAudioPlugin* Owner = nullptr;
  YModulationHost* Parent = nullptr;
  // The meters' panels go here (the parent's when there is a parent).
  YModulationHostView* PanelContainer = nullptr;
  YPitchTracker* PitchTracker = nullptr;
  YLockable* Lock = nullptr;
  bool Hold = false;
  // While set, entries are fed even when no editor shows them.
  const void* SecondView = nullptr;
  std::uint8_t DetectSecondsPerPixel = 0;
  std::int32_t TempoSyncValue = 0;
  std::uint8_t Enabled = 1;
  // Owned outside the host, stored as "Mode": set shows the time graph (traces), clear the meters.
  std::uint8_t* ViewSwitch = nullptr;
  std::uint8_t TimeGraphStatic = 1;
  std::uint8_t TimeGraphStaticOptions = 0;  // bit 0: stored
  std::int32_t MaximumBlockSize = kDefaultMaximumBlockSize;
  std::uint8_t ProcessHiddenGraphs = 0;
  double SecondsPerPixel = 0.005;
  std::uint32_t PitchOptions = 0;  // bit 0: set the tracker up on rate changes
  std::uint32_t HostOptions = 0;
  std::uint32_t SecondOptions = 0;
  double Guides[4] = {1.0, 1.0, 1.0, 1.0};
  YString Name = YString("Meters");
  // How the channel meters lay out their panels.
  YMeterDisplaySettings MeterDisplay;

 private:
  bool ShowsSomething() const { return InUse && !Hold && Enabled != 0 && (EditorVisible || SecondView != nullptr); }
  bool ViewSwitchSet() const { return ViewSwitch != nullptr && *ViewSwitch != 0; }
  void InvalidateViews();

  std::int32_t BlockSize = 0;
  std::int32_t BlockOffset = 0;
  double SampleRate = 0.0;
  std::int32_t SamplesPerPixel = 1;
  YArray<YModulationSourceEntry*, 4> Sources;
  YArray<YModulationMeterEntry*, 4> Meters;
  YArray<YModulationTraceEntry*, 4> Traces;
  bool EditorVisible = false;
  YXMLItem KeptSettings;
  bool KeptSettingsHeld = false;
};
