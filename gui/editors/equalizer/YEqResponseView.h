#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "dsp/filters/PassFilter.h"
#include "foundation/events/YEvent.h"
#include "foundation/events/YTrackedObject.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/equalizer/YEqAreasElement.h"
#include "gui/editors/equalizer/YEqBandParameterList.h"
#include "gui/editors/equalizer/YEqDisplaySectionList.h"
#include "gui/editors/equalizer/YEqResponseBandLayer.h"

class YGraphEditor;
class YLockable;

// What an equalizer module keeps for its bands: the band layer with the bands, the high-pass and
// low-pass filters around them and the display sections the response curves are drawn from.
// ComputeCurve turns the bands into display sections. The curves (EqShapeCurve over a
// YEqSectionSnapshot of a channel) and the listen tool (YEqListenElement) are not the view's: an
// editor that draws the view makes them over it and frees them itself.
//
// Threads: the bands, the pass filters and the sections are guarded by Lock (the module's). The
// editing thread changes bands under it; ComputeCurve holds it only to copy the bands and to swap
// in the new sections, so a paint or a band drag never waits for a design. The audio thread never
// touches the view.
class YEqResponseView : public YTrackedObject {
 public:
  struct ViewRecord : YEventRecord {
    YEqResponseView* view = nullptr;
  };
  // A module's per-channel response memory: four words per entry and a fixed block.
  struct ProcessingState {
    std::vector<std::array<double, 4>> Entries;
    double Block[80] = {};
  };

  static constexpr std::int32_t kPointImageCount = 32;
  static constexpr double kMinX = 1.3010299956639813;  // log10 20
  static constexpr double kMaxX = 4.301029995663981;   // log10 20000

  YEqResponseView();
  ~YEqResponseView() override;

  // Stores the format, applies every band's X, Y, width and dynamic gain and marks the curves for
  // a new design.
  virtual void SetSampleRate(std::int32_t channelCount, double rate);
  // Designs the display sections of the bands (nothing below a rate of 1).
  virtual void ComputeCurve();
  // The GUI thread's tick: makes the band post that host automation on the audio thread only
  // wanted. An override calls it.
  virtual void Idle();
  // Zeroes the state's entries and its block.
  virtual void ResetProcessingState(ProcessingState& state);
  // Repaints the graph once after a new design.
  virtual void InvalidateGraph();
  // Makes BandCount bands (1 … 32, else "Index out of range." and nothing changes); when forced
  // or when the count changed they take the default layout. Then every band's applied values
  // follow its own and the band parameters are bound.
  void ResetBands(bool force);

  // Designs the high-pass and low-pass previews (both off while a band or the mouse is listened
  // to) and posts ChangedEvent when it has handlers and nothing pending.
  void Update();
  // Appends the display sections of one band at index and advances it; gains are multiplied by
  // gainScale. The band's applied values and the view's rate, frequency multiplier, gain shaping,
  // listen state and parallel mode are read.
  void DesignBandSections(const YEqBand& band, YEqDisplaySectionList& list, std::int32_t& index,
                          float gainScale) const;

  // A band is listened to alone.
  bool IsListeningToBand() const { return (AutoListen || Listening != 0) && EditedBand >= 0; }
  bool IsParallel() const { return Parallel && ParallelMode != 0; }
  // ±24 dB unless a range is given, or the two bounds when not symmetric.
  void GetLevelRange(double& low, double& high) const;

  std::int32_t BandCount = 0;
  bool Parallel = false;
  // The bands' point images, shared read-only by every view of the process (a band keeps a
  // pointer to its own).
  static const YBitmap (&PointImages())[kPointImageCount];
  bool ParametersNamed = false;
  YEventOf<ViewRecord> ChangedEvent;
  // Not owned; repainted by InvalidateGraph.
  YGraphEditor* GraphControl = nullptr;
  bool CurveDirty = false;
  YEqResponseBandLayer BandLayer;
  YEqAreasElement Areas;
  bool AutoListen = false;
  // A band is dragged with Alt+Shift (the band layer sets it).
  std::uint8_t Listening = 0;
  std::int32_t EditedBand = -1;
  bool MouseListen = false;
  double ListenFrequency = 1000.0;  // Hz
  double ListenWidth = 0.5;         // 0 to 1
  // The symmetric level range in dB; null for 24.
  const double* LevelRangeSource = nullptr;
  bool SymmetricLevel = true;
  std::int32_t LevelLow = -60;
  std::int32_t LevelHigh = 20;
  double FrequencyMultiplier = 1.0;
  // Not owned; set by the module.
  YLockable* Lock = nullptr;
  double SampleRate = 0.0;
  std::int32_t Channels = 1;
  YEqDisplaySectionList Sections;
  std::int32_t SectionCount = 0;
  // 2: the parallel bands' responses add; any other non-zero mode averages them.
  std::int32_t ParallelMode = 0;
  float Amount = 1.0f;
  float GainShaping = 0.0f;
  PassFilter HighPass;
  PassFilter LowPass;
  bool TrackChannelDifference = true;
  bool ChannelsDiffer = false;
  // Set when the bands or the format changed; the curves clear it and design before they draw.
  std::atomic<bool> ProcessingDirty{true};
  // The values the module's pass-filter parameters bind (frequencies as log10 Hz, orders 0 to
  // 11); null switches that filter off.
  const double* HighPassFrequency = nullptr;
  const double* LowPassFrequency = nullptr;
  const std::int32_t* HighPassOrder = nullptr;
  const std::int32_t* LowPassOrder = nullptr;
  // The host parameters of the bands; built once by the owner, before the first ResetBands.
  YEqBandParameterList BandParameters;

 private:
  // A band that the layer changed follows at once in the curves.
  void OnBandChanged(YEqBandEventArgs& args);
  void DesignListenSections(const YEqBand& band, YEqDisplaySectionList& list, std::int32_t& index, double f0,
                            double q, double gain) const;

  // ComputeCurve's copies of the bands and its sections, swapped with Sections under the lock.
  std::vector<YEqBand> bandCopies;
  std::vector<const YEqBand*> bandOrigins;
  YEqDisplaySectionList work;
};
