#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/events/YEvent.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/math/LogFrequencyRange.h"
#include "dsp/filters/PassFilter.h"
#include "product/pellary/PellaryBandLayer.h"
#include "product/pellary/PellaryResponseClient.h"
#include "product/pellary/YEqBandFilter.h"

class YLockable;
struct PellaryChannelState;

// The dynamic equalizer's view of its response graph: the bands (held by the band-point layer),
// the high-pass and low-pass filters with the four values they are designed from, the listening
// settings and the format. The band set adds the band filters on top of it; each view of an editor
// adds its display parts through PellaryViewDisplays.
//
// Threads: the band set's design runs on the audio thread and the editor edits the bands, both
// under Lock; the design only tries it. Changed is set by every thread that changes what the
// design reads and cleared by the one that redesigns.
class PellaryResponseView : public YTrackedObject {
 public:
  struct ViewRecord : YEventRecord {
    PellaryResponseView* view = nullptr;
  };

  // The graph's frequency axis (Hz) and gain scale (dB), and where the bands' points may lie: x
  // the decimal logarithms of the axis ends.
  static constexpr double MinFrequency = kAudibleLowHertz;
  static constexpr double MaxFrequency = kAudibleHighHertz;
  static constexpr double MinGain = -24.0;
  static constexpr double MaxGain = 24.0;
  static constexpr double GainStep = 6.0;
  static constexpr double MinX = kLogFrequencyLow;
  static constexpr double MaxX = kLogFrequencyHigh;
  // The pass filters' curves are drawn at this opacity.
  static constexpr double PassCurveOpacity = 0.4;
  static constexpr std::int32_t ClientCount = 2;

  PellaryResponseView();
  ~PellaryResponseView() override;

  // Stores the format. A rate that differs by 1e-10 or more from the last one is handed to the
  // clients; every band's link grid becomes g × g (g = 2 below 3 channels, else the channel
  // count), its processing values are refreshed, and the filters are marked changed. Off the
  // audio thread, under Lock.
  virtual void SetFormat(std::int32_t channels, double sampleRate);
  // Designs the pass filters: both off while a band or the listen filter is listened to. True
  // when it designed.
  virtual bool UpdateFilters();
  virtual void ClearContext(PellaryChannelState& context);
  // GUI thread: after a redesign the listener hears of it and the displays repaint; the clients
  // read the response again.
  virtual void RefreshDisplays();

  // A band is listened to (the auto-listen switch or a width drag, on an edited band).
  bool IsListeningToBand() const { return (AutoListen || WidthDragged) && EditedBand >= 0; }
  PellaryBandList& GetBandList() { return Layer.Bands; }

  std::int32_t BandCount = 0;
  // Posted to the GUI queue by RefreshDisplays after a redesign.
  YEventOf<ViewRecord> ChangedEvent;
  // ChangedEvent posted when it has handlers and nothing is pending. Not in a block.
  void PostChanged();
  // GUI thread: a view's displays join the set that repaints after a redesign, and leave it when
  // the view closes, in whatever order the views close. Not owned: each view removes its own
  // before they go; adding them twice or removing others' changes nothing.
  void AddDisplays(PellaryViewDisplays& displays);
  void RemoveDisplays(PellaryViewDisplays& displays);
  // GUI thread.
  bool HoldsDisplays(const PellaryViewDisplays& displays) const;
  // Whether a view's displays are set, that is a view shows the module. The audio thread reads
  // the count alone, an atomic: no lock, no wait.
  bool HasEditorDisplays() const { return displayCount.load(std::memory_order_acquire) > 0; }

  // Not owned; null while nobody listens.
  PellaryResponseListener* Listener = nullptr;
  // Set by a design, cleared when the displays were refreshed.
  std::atomic<bool> Redesigned{false};
  PellaryBandLayer Layer;
  bool AutoListen = false;
  bool WidthDragged = false;
  std::int32_t EditedBand = -1;
  bool ListenFilterOn = false;
  double ListenFrequency = 0.0;  // Hz
  double ListenWidth = 0.0;      // band width, 0 to 1
  // Guards the bands and filters; not owned, set by the module.
  YLockable* Lock = nullptr;
  double SampleRate = 0.0;
  std::int32_t ChannelCount = 1;
  std::int32_t ProcessedChannelCount = 0;
  // One band-pass filter, built with the view, so that listening allocates nothing.
  YEqBandFilter ListenFilter;
  // What the band design needed; the module's tail is 1024 × (1 + this count) samples.
  std::int32_t LongSectionCount = 0;
  // Bands before which the design records the long-section count reached, -1 for none.
  std::int32_t BandMarks[2] = {-1, -1};
  std::int32_t MarkedCounts[2] = {-1, -1};
  // The bands are designed only while it exceeds 1e-10.
  float Amount = 1.0f;
  PassFilter HighPass;
  PassFilter LowPass;
  // Not owned; the editor's objects that read the response.
  PellaryResponseClient* Clients[ClientCount] = {nullptr, nullptr};
  double ClientRate = 0.0;
  // The values the module's four pass-filter parameters bind (frequencies as log10 Hz, types 0
  // to 11); an absent one (null) switches its filter off.
  const double* HighPassFrequency = nullptr;
  const double* LowPassFrequency = nullptr;
  const std::int32_t* HighPassType = nullptr;
  const std::int32_t* LowPassType = nullptr;
  // The design reads changed values; true at construction, so the first block designs.
  std::atomic<bool> Changed{true};

 private:
  // The views' displays, GUI thread only; their count for the audio thread.
  std::vector<PellaryViewDisplays*> displaySet;
  std::atomic<std::int32_t> displayCount{0};

  void DesignPassFilter(PassFilter& filter, PassFilter::Side side, const double* frequency,
                        const std::int32_t* type) const;
};
