#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "analyzer/smoothing/YSmoothingKernel.h"
#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "dsp/samples/YSampleBuffer.h"
#include "foundation/events/YEvent.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/text/YString.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YReadWriteLock.h"
#include "plugin/base/YObjectPresets.h"
#include "plugin/parameters/YParameterBase.h"
#include "storage/store/YStorableObject.h"

// The argument record of the generator's change events.
struct YSignalGeneratorChange : YEventRecord {
  class YSignalGenerator* generator = nullptr;
  std::int32_t detail = 0;
};

// The argument record of the generator's element event: which element of which array an editor
// changed.
struct YSignalGeneratorElementChange : YEventRecord {
  enum Array : std::int32_t {
    StepValues,
    StepTypes,
    ShapeHarmonicLevels,
    ShapeHarmonicPhases,
    HarmonicLevels,
    HarmonicPhases,
  };
  Array array = StepValues;
  std::int32_t index = 0;
};

// The argument record of the generator's setting event: which single setting an editor changed.
struct YSignalGeneratorSettingChange : YEventRecord {
  enum Setting : std::int32_t {
    Shape,
    EnvelopeDepth,
    StepDepth,
    Smoothness,
    Phase,
    Skew,
    FullSkew,
    Halve,
    Invert,
    CustomSampleDepth,
    PostScale,
    PostAdd,
    Harmonicity,
    Slope,
    Fullness,
    FundamentalMinimum,
    SampleRatio,
    Sharpen,
    Noise,
    Clean,
    Compress,
    Harmonize,
  };
  Setting setting = Shape;
};

// One period of a periodic waveform, 8192 floats, rebuilt from its applied settings: modulator
// waves, the ADSR tremolo. Editors change the edited settings; ApplyEditedSettings copies them to
// the applied ones, which UpdateTable renders into the table under the generator's lock.
class YSignalGenerator : public YStorableObject, public YTrackedObject {
 public:
  static constexpr std::int32_t kLength = 8192;
  static constexpr std::int32_t kMaxSteps = 32;
  static constexpr std::int32_t kHarmonicCopies = 7;  // the shape at 2 to 8 times the speed

  struct ShapeSettings {
    double Shape = 5.0;
    double EnvelopeDepth = 0.0;
    double StepDepth = 0.0;
    double Smoothness = 0.0;
    double Depth = 0.0;
    double Phase = 0.0;
    double Skew = 0.0;
    double FullSkew = 0.0;
    double Halve = 0.0;
    double HarmonicAmounts[kHarmonicCopies] = {};
    double HarmonicPhases[kHarmonicCopies] = {};
    double StepValues[kMaxSteps];
    bool PostEnable = false;
    bool PostWrap = false;
    double PostScale = 1.0;
    double PostAdd = 0.0;

    ShapeSettings();
  };

  struct CustomShape {
    YEnvelope Envelope;
    bool SamplePresent = false;
    float Sample[kLength] = {};
    std::int32_t StepItemCount = 8;
    std::int32_t StepTypes[kMaxSteps] = {};
    bool StepBaseLowest = true;
    std::int32_t StepQuantization = 1;
    double Fundamental = 1.0;
    bool TransformEnable = false;
    bool AmplitudeTransformEnable = false;
    YEnvelope Transform;
    YEnvelope AmplitudeTransform;
  };

  static constexpr std::int32_t kMaxHarmonics = 256;

  struct HarmonicSettings {
    float Magnitudes[kMaxHarmonics] = {1.0f};
    float Phases[kMaxHarmonics] = {};  // in periods
    double Harmonicity = 0.5;
    double Slope = -0.5;
    double Fullness = 0.5;
    double FundamentalMinimum = 0.75;
    double SampleRatio = 1.0;
    double Sharpen = 0.0;
    double Noise = 0.0;
    double Clean = 0.0;
    double Compress = 0.0;
    double Harmonize = 0.0;
  };

  // Resamples frames samples onto length samples; files/ installs its own, until then linear.
  using Resampler = void (*)(const float* source, std::int32_t frames, float* destination, std::int32_t length);
  static void SetResampler(Resampler resampler);

  YSignalGenerator();
  ~YSignalGenerator() override;
  YSignalGenerator(const YSignalGenerator&) = delete;
  YSignalGenerator& operator=(const YSignalGenerator&) = delete;

  // Defaults for everything but SampleFilePath; with apply, applied and rendered at once.
  void Reset(bool apply);
  void ResetShapeExtras();
  // The four-point default custom shape (0, 0), (0.25, 1), (0.75, −1), (1, 0), ends fixed.
  static void ResetCustomShape(YEnvelope& envelope);
  // Edited to applied, under the generator's lock held exclusively.
  void ApplyEditedSettings();
  // Renders the applied settings into the table under the generator's lock held exclusively,
  // writes the guard entries and posts the table-updated event; a table prepared for the blocks
  // and not taken yet is dropped. Not for the audio thread.
  void UpdateTable();
  // The same render into the spare table under the generator's lock held shared, so blocks go on
  // playing the current one, then offered to them by TakePreparedTable. While another call renders
  // into the spare, sets TableDirty again for the next storage step. A render that raises leaves
  // the table played and the spare as they were, and sets TableDirty again only when memory ran
  // out: other failures come from the settings and repeat until they change. Not for the audio
  // thread.
  void PrepareTable();
  // At a block's start: the table PrepareTable offered becomes the one played, by one atomic
  // exchange; without an offer nothing changes. Neither waits nor allocates.
  void TakePreparedTable();
  // The edited settings into a caller's 8192 floats, without the generator's lock; in harmonic
  // mode the edited harmonics are regenerated first when EditedHarmonicsDirty asks.
  void RenderPreview(float* destination);

  // One period from S and the custom shape. S.Shape is written back clamped to [0, 15].
  void RenderShape(float* destination, ShapeSettings& S, bool final);
  // One period of sin(2π(k n / 8192 + phase)) weighted by magnitude² for the first Count
  // harmonics (at most 256), brought to a peak of 1 (Normalize) or to at most 1.
  void RenderHarmonics(float* destination, const HarmonicSettings& H, bool final);
  // The step sequence into out (8192 floats), every step value scaled by amount.
  void RenderSteps(const ShapeSettings& S, float* out, double amount) const;

  // Moves the edited harmonic values by random draws of the shared random state: all of them and
  // Seed anew from amount 0.9999999999 up, otherwise each by up to ± amount. GUI thread, no lock.
  void Randomize(double amount);

  // Channel 0 of the sample, resampled to one period and brought down to a peak of at most 1, as
  // the custom sample; posts the settings-changed event. The caller re-renders. An empty sample
  // raises "The specified sample is empty." and keeps the custom sample.
  void LoadCustomSample(const YSampleBuffer& sample);
  void ClearCustomSample();

  // Magnitudes and phases from the ten generator values (and an analysed sample by SampleRatio),
  // drawn from a random source seeded by Seed, then post-processed. Under the generator's lock.
  void GenerateHarmonics(HarmonicSettings& H);
  // The first 256 harmonics of one period: magnitudes as square roots of the levels, phases in
  // periods. Switches to harmonic mode with Count 256, applies and renders.
  void AnalyzeToHarmonics(const float* source, float* magnitudes, float* phases);
  // In shape mode: the current table into the edited harmonics, then harmonic mode.
  void ConvertToHarmonics();
  // Detects the pitch of AnalysisSample, averages SampleAveraging periods from SamplePosition on
  // into AnalysisResultSample and analyses it into SampleMagnitudes and SamplePhases. Reports only
  // through AnalysisMessage and SampleAvailable. Under the generator's lock.
  void AnalyzeSample();

  // The preset layer restored a preset into the generator: its harmonics are regenerated.
  void OnPresetLoaded();
  // The edited and the applied harmonics want a regeneration, or (with false) keep what they hold.
  void MarkHarmonicsDirty(bool dirty);
  // After random settings: in harmonic mode, fresh generator values and their harmonics.
  void PresetHook() override;
  // Saves (context flag kSaving) or loads the whole generator. Loading starts from a reset and
  // ends applied and rendered; a load that raises puts back the settings it found, then rethrows.
  void Store(const YStoreContext& context) override;
  // The sub-items "Operations" and "CustomSample"; no reset, apply or render.
  void StoreOperations(const YStoreContext& context);
  // "Count", "Magnitudes" and "Phases" (or the older "X"/"Y" form) of a "Harmonics" item.
  void StoreHarmonics(const YStoreContext& context);
  // The harmonic generator's values, the analysed sample's lists and the post-processing amounts.
  void StoreHarmonicGenerator(const YStoreContext& context);

  // Posts the settings-changed event, unless nobody listens or a post is pending. Without wait
  // (a host change on a thread that runs blocks) it is not posted while another thread holds the
  // global reference lock; inside a block it is never posted (a post can allocate). Either way it
  // waits for PostWaitingSettingsChanged.
  void PostSettingsChanged(bool wait = true);
  // The storage step: the settings-changed event that waits, posted.
  void PostWaitingSettingsChanged();

  // One option shared by every generator, stored by each of them.
  static std::atomic<bool> ShowHighlightPosition;

  // "Sine", or "75% Sine, 25% Harmonics" between two shapes.
  static YString GetShapeName(double selector);

  // Entry 0 of the table; entries −1 to 8193 may be read.
  const float* GetTable() const { return Table; }
  YLockable* GetLock() const { return Lock; }
  void SetLock(YLockable* lock) { Lock = lock != nullptr ? lock : &OwnLock; }

  double EntriesPerPeriod = kLength;
  double PeriodScale = 1.0;
  double MorphFraction = 0.0;
  bool Normalize = true;
  bool Invert = false;

  CustomShape Custom;
  ShapeSettings Applied;
  ShapeSettings Edited;
  std::int32_t Count = 32;
  std::int64_t Seed = 0;  // of the harmonic generator
  double SamplePosition = 0.2;
  double SampleAveraging = 1.0;
  std::int32_t DetectionMode = 2;  // 0 "Quick", 1 "Accurate by detection", 2 "Accurate by pitch"
  YString SampleFilePath;
  bool SampleAvailable = false;
  YSampleBuffer AnalysisSample;
  YSampleBuffer AnalysisResultSample;
  float SampleMagnitudes[kMaxHarmonics] = {};
  float SamplePhases[kMaxHarmonics] = {};
  YString AnalysisMessage;
  HarmonicSettings AppliedHarmonics;
  HarmonicSettings EditedHarmonics;
  std::unique_ptr<YObjectPresets> Presets;

  std::int32_t Mode = 0;
  bool InterpolateShapeChanges = true;
  bool Interpolate10 = true;
  bool Assignable = true;
  // Set on the audio or the GUI thread: the applied harmonics want a regeneration. The next table
  // update clears it (in harmonic mode by regenerating them; a regeneration that raises keeps it).
  std::atomic<bool> HarmonicsDirty{false};
  // The same for the edited harmonics, which the next preview in harmonic mode regenerates and a
  // table update in shape mode clears. Kept apart so that neither render takes the other's
  // request: a host change asks only for the applied ones.
  std::atomic<bool> EditedHarmonicsDirty{false};
  // Set by the editors' and the host's parameters on either thread, after HarmonicsDirty: the table
  // wants an update, which the next storage step that takes the flag prepares.
  std::atomic<bool> TableDirty{false};
  // A settings-changed event that was not posted (PostSettingsChanged).
  std::atomic<bool> SettingsChangeWaiting{false};

  YEventOf<YSignalGeneratorChange> SettingsChangedEvent;
  YEventOf<YSignalGeneratorChange> TableUpdatedEvent;

  // The groups of settings that the editors redraw together.
  enum RefreshGroup : std::int32_t {
    BasicSettings,      // shape position, custom morph, step depth, smoothness
    ShapeOperations,    // operations, custom sample, invert, shape harmonics, post-processing
    StepSequence,       // step values and types
    HarmonicsSettings,  // the harmonics generator's and post-processor's settings
    HarmonicTables,     // harmonic magnitudes and phases
    kRefreshGroups
  };
  // A change of one of a group's parameters (YGeneratorParameterBuilder) passes its record on
  // here: through the queue the change was posted to, else at once.
  YEventOf<YParameterRecord> RefreshEvents[kRefreshGroups];
  // An editor changed one element of an array setting outside its parameter; fired at once, on
  // the GUI thread.
  YEventOf<YSignalGeneratorElementChange> ElementChangedEvent;
  // The same for one of the single settings: the setting's parameter tells the host.
  YEventOf<YSignalGeneratorSettingChange> SettingChangedEvent;

 protected:
  // The preset services' header; a preset they decline gets none of the generator's settings.
  bool StorePresetHeader(YXMLItem& item) override;

 private:
  void OnRestoredPreset(YObjectPresetRecord&) { OnPresetLoaded(); }
  // The two directions of Store without the load's reset, apply and recovery.
  void StoreSettings(const YStoreContext& context);
  void StoreSteps(const YStoreContext& context);
  // Edited to applied for the shape or the harmonic settings, under the generator's lock.
  void ApplyEditedShape();
  void ApplyEditedHarmonics();

  YLockable* Lock = nullptr;
  YReadWriteLock OwnLock;
  // The smoothing filter and the compiled envelopes a render uses, kept so that renders allocate
  // nothing once built; a table update and a preview take turns on them under RenderLock.
  YSmoothingKernel Smoothing{1.0};
  YEnvelopeCurve Curve;
  YFFT Transform;
  YCriticalSection RenderLock;
  // Renders the applied settings into table (entries −1 to 8193) under the generator's lock.
  void RenderTable(float* table);
  void PostTableUpdated();

  float TableStorage[kLength + 3] = {};
  float SpareStorage[kLength + 3] = {};
  // Entry 0 of the table played.
  float* Table = nullptr;
  // Entry 0 of the table that is not played: rendered by PrepareTable, or handed back by a block.
  // Bit 0 is set while it holds a table no block took yet; 0 while PrepareTable renders into it.
  std::atomic<std::uintptr_t> Spare{0};
};
