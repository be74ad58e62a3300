#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "foundation/events/YEvent.h"
#include "foundation/events/YTrackedObject.h"
#include "plugin/base/YObjectPresets.h"
#include "storage/store/YStorableObject.h"

class YLockable;
class YSignalGenerator;

// The argument record of the ADSR's events.
struct YADSRChange : YEventRecord {
  class YADSR* adsr = nullptr;
};

// The per-voice modulation of the envelope parameters: a 48-bit random state of the voice's own,
// which the parameters' modulation and the random tremolo phase draw from.
struct YADSRModulationState {
  std::uint64_t RandomState = 0;
};

// What the ADSR needs of the modulation host's 14 envelope parameters to give a voice its own,
// modulated values. Indexes follow YADSR::Parameters.
class YADSRParameterBlock {
 public:
  // The parameter's modulation is enabled and has a source (or its own activity test holds).
  virtual bool IsModulationActive(std::int32_t index) const = 0;
  // position (0 to 1 within the parameter's range) through the parameter's normalised form,
  // modulated for this voice and mapped back to a position in the range.
  virtual double ModulatePosition(std::int32_t index, double position, YADSRModulationState& state) const = 0;

 protected:
  ~YADSRParameterBlock() = default;
};

// The envelope generator of the envelope modulators: from fourteen values it computes a timeline
// in samples and an envelope, compiles the envelope into a curve, and keeps the tremolo steps.
// The custom shape replaces the computed attack and release by two drawn envelopes. Voices copy
// the compiled template when they are triggered and then run on their own.
//
// Threads: Update and BuildShape hold Lock (exclusive, waiting; re-entered by Update) for the whole
// build, on the GUI thread (loads, set-up) and on the audio thread (the modulator's rebuild after
// Changed, a tempo change with quantised stages). The modulator's block holds the same lock, so
// Trigger, Release and StepVoice, which take none, never see a half-built template. Once SetUp has
// built the template and made TremoloShape, Trigger and Release without a modulation state and
// StepVoice allocate nothing.
class YADSR : public YStorableObject, public YTrackedObject {
 public:
  static constexpr std::int32_t kParameterCount = 14;
  static constexpr std::int32_t kTempoSyncCount = 25;
  static constexpr std::int32_t kADSRTempoSyncCount = 8;
  // The most points the computed stages have.
  static constexpr std::int32_t kStandardPoints = 8;

  struct Parameters {
    double Delay = 0.0;
    double Attack = 0.01;
    double Hold = 0.0;
    double Decay = 0.01;
    double Release = 0.05;
    double TremoloFadeIn = 0.0;
    double Sustain = 0.5;
    double Smoothing = 0.0;
    double HoldLevel = 1.0;
    double Tremolo = 0.0;
    double AttackShape = 0.0;
    double DecayShape = 0.0;
    double ReleaseShape = 0.0;
    double TremoloRate = 0.7781512503836436;  // log10 of 6 Hz

    double& operator[](std::int32_t index);
    double operator[](std::int32_t index) const;
  };

  // One parameter's stored key, name, short name (empty where the name is the key) and range.
  struct ParameterInfo {
    const char* Key;
    const char* Name;
    const char* ShortName;
    double Minimum;
    double Maximum;
  };
  // index 0 to 13; the table of Parameters' order.
  static const ParameterInfo& GetParameterInfo(std::int32_t index);

  // The numbers and flags of a voice's compiled timeline, in samples on the voice's own clock: a
  // plain record, copied whole.
  struct ShapeValues {
    double AttackStart = -1e50;
    double AttackEnd = -1e50;
    double HoldEnd = -1e50;
    double DecayEnd = -1e50;
    double ReleaseStart = -1e50;
    double End = -1e50;
    double FadeInStep = -1e50;   // per-sample rise of the tremolo amount
    double FadeOutStep = -1e50;  // per-sample fall of the tremolo amount in the release
    double TremoloStep = 0.0;    // cycles per sample
    double TremoloDepth = 0.0;
    bool TremoloOn = false;
    bool OwnValues = false;  // the tremolo follows the four values below, not Applied
    double OwnTremoloRate = 0.0;
    double OwnTremolo = 0.0;
    double OwnSustain = 0.0;
    double OwnTremoloFadeIn = 0.0;
  };

  // The compiled timeline of one voice with its curve.
  struct VoiceShape : ShapeValues {
    VoiceShape() = default;
    VoiceShape(const VoiceShape&) = delete;
    VoiceShape& operator=(const VoiceShape&) = delete;

    YEnvelopeCurve Curve;

    // The values of other; the curve by segment copy, into the storage this one holds.
    void CopyFrom(const VoiceShape& other);
  };

  // One running instance of the envelope: the timeline with its own clock and stage state.
  struct Voice : VoiceShape {
    // With room for a copy of a template of the standard form: voices are made off the audio
    // thread and copy their template on it.
    Voice();

    bool InRelease = false;
    bool ReleasePending = false;
    bool Ended = false;
    bool FadingIn = false;
    double Time = -1e50;  // negative while the trigger offset runs; -1e50 never started
    double ReleaseCountdown = 1e50;
    double ReleaseScale = 1.0;
    double TremoloPhase = 0.0;   // cycles, kept in [0, 1)
    double TremoloAmount = 0.0;  // how far the tremolo has faded in, 0 to 1
    Parameters OwnParameters;

    // Idle, as the modulator makes it at set-up and before a forced start.
    void Reset();
  };

  YADSR();
  ~YADSR() override;
  YADSR(const YADSR&) = delete;
  YADSR& operator=(const YADSR&) = delete;

  // The modulator's set-up, off the audio thread: the lock, the tremolo generator (made here so
  // that no trigger allocates it) on that lock, the sample rate, and the template built.
  void SetUp(YLockable* lock, double sampleRate);
  // Points Lock, and the tremolo generator with its envelopes, at lock (null: no locking, the
  // generator on its own lock).
  void SetLock(YLockable* lock);
  YLockable* GetLock() const { return Lock; }

  // Rebuilds the template from Applied under Lock.
  void Update();
  // The timeline and envelope of p into shape and envelope, under Lock.
  void BuildShape(VoiceShape& shape, YEnvelope& envelope, const Parameters& p);
  // A duration in seconds quantised to note values of the tempo by ADSRTempoSync; finite for every
  // input. No quantisation without a finite tempo above 0; a duration of 1e-10 or less, or one
  // that is not finite, gives 0.
  double QuantizeTime(double seconds) const;
  // Stores the tempo (a change with quantised stages rebuilds the template and tells the GUI) and
  // sets the tremolo steps of shape. A block, or a thread that finds the global lock taken, leaves
  // the tempo-changed event to PostWaitingTempoChanged.
  void SetTempo(VoiceShape& shape, double tempo);
  // The storage step: the tempo-changed event that waits, posted.
  void PostWaitingTempoChanged();

  // Starts the voice offset samples into the block: from the level it has reached unless a delay
  // is set. With a modulation state and a parameter block the voice gets its own, modulated
  // values (that path builds a curve and allocates).
  void Trigger(Voice& voice, double offset, YADSRModulationState* modulation = nullptr);
  // Begins the release offset samples into the block, at once (immediate and ImmediateRelease) or
  // after the decay; nothing for an idle or released voice.
  void Release(Voice& voice, double offset, bool immediate, YADSRModulationState* modulation = nullptr);
  // Advances the voice by samples (0 allowed) and returns its value at the position before the
  // move. Audio thread: no allocation, no lock.
  double StepVoice(Voice& voice, double samples);

  // After random settings: one shared random step keeps the tremolo in about one case of three.
  void PresetHook() override;
  // Saves (context flag kSaving) or loads the settings; works on Edited and ends with Edited
  // copied into Applied. A load clamps every value into its parameter's range, sets Changed and rebuilds; a
  // load that raises (a damaged envelope, a point type no curve knows) leaves the settings as they
  // were, rebuilt, and passes the error on.
  void Store(const YStoreContext& context) override;

  // Makes TremoloShape on Lock when it does not exist.
  void CreateTremoloShape();
  YSignalGenerator* GetTremoloShape() const { return TremoloShape.get(); }

  // "Off", "32", "32 T" ... "1/64 T"; "Off", "Straight", ... "1/4". "" outside.
  static const char* GetTempoSyncName(std::int32_t index);
  static const char* GetADSRTempoSyncName(std::int32_t index);

  Parameters Applied;
  Parameters Edited;
  VoiceShape Template;
  double SampleRate = 0.0;
  double Tempo = 120.0;
  std::int32_t TempoSync = 0;
  YEnvelope TemplateEnvelope;
  bool CustomShape = false;
  YEnvelope AttackEnvelope;
  YEnvelope ReleaseEnvelope;
  bool ImmediateRelease = true;
  bool TremoloInDecayStage = false;
  bool TremoloInReleaseStage = false;
  bool TremoloRandomPhase = false;
  bool TremoloBySustain = false;
  std::int32_t ADSRTempoSync = 0;
  bool ParametersRegistered = false;
  std::unique_ptr<YObjectPresets> Presets;
  const YADSRParameterBlock* ParameterBlock = nullptr;
  YEventOf<YADSRChange> ParameterEvents[kParameterCount];
  YEventOf<YADSRChange> OnChanged;
  YEventOf<YADSRChange> OnTempoChanged;
  // The template must be rebuilt before the next use; the modulator clears it and calls Update.
  std::atomic<bool> Changed{false};

 private:
  // Store without the recovery of a load that raises.
  void StoreSettings(const YStoreContext& context);
  void ResetAttackEnvelope();
  void ResetReleaseEnvelope();
  void BuildStandardShape(VoiceShape& shape, YEnvelope& envelope, const Parameters& p, double attack, double release);
  void BuildCustomShape(VoiceShape& shape, YEnvelope& envelope, double attack, double release);
  // The voice's value of parameter index: the live value, modulated when its modulation is active.
  double ModulatedValue(std::int32_t index, YADSRModulationState& state) const;
  // The voice's timeline and curve from its OwnParameters.
  void BuildOwnShape(Voice& voice);
  // The attack time at which the voice's curve reaches level.
  double FindAttackTime(Voice& voice, double level);
  void PostTempoChanged(bool wait);
  // The tremolo waveform at phase (cycles in [0, 1)), linearly interpolated in single precision.
  float ReadTremolo(double phase) const;

  YLockable* Lock = nullptr;
  std::unique_ptr<YSignalGenerator> TremoloShape;
  // A tempo-changed event that was not posted (PostTempoChanged).
  std::atomic<bool> TempoChangeWaiting{false};
};
