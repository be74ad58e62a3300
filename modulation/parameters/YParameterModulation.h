#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/threads/YCriticalSection.h"
#include "modulation/parameters/YModulationDepthParameter.h"
#include "modulation/parameters/YModulationSourceList.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "storage/store/YStorableObject.h"

class YParameter;
class YParameterOwner;

// A parameter's voice modulation: up to four rows (A to D) of up to four slots. Each slot reads
// one source of a YModulationSourceList, shapes it (invert, an optional curve) and weighs it with
// its amount; a row chains its slots by their operations, the rows are summed, shaped by the
// output curve, scaled by Depth, and an analog drift adds a per-voice random offset.
//
// Threads: construction, registration and Store run on the thread that sets up or stores the
// plug-in; ComputeModulation and Apply run on the audio thread. A load holds Lock for its whole
// length and each slot's Lock around that slot's curve work; a save takes a slot's Lock only
// around that slot's curve, and Lock only while it writes the output curve. The evaluation only
// tries these locks and, when one is taken, gives the voice no modulation (counted in
// LockMisses) instead of waiting. Curves are compiled where they are set or loaded, never by the
// evaluation, so it allocates nothing.
class YParameterModulation final : public YStorableObject, public YTrackedObject {
 public:
  static constexpr std::int32_t kRows = 4;
  static constexpr std::int32_t kSlots = 4;
  // A stored curve with more points than this is refused (the slot keeps the straight line):
  // the evaluation's segment search must stay short.
  static constexpr std::int32_t kMaxCurvePoints = 256;

  enum ModulationDomain : std::int32_t { Off = 0, LinearFrequency = 1 };
  enum ModulationOperation : std::int32_t { Mul = 0, Add = 1, Sub = 2, Max = 3, Min = 4 };

  struct Slot {
    // The value a source gives, inverted and passed through the curve when they are on. Audio
    // thread; false in ok when the slot's lock was taken elsewhere.
    double Transform(double x, bool& ok);
    // Gives the slot a curve, the straight line 0 to 1 on y -1 to 1, when it has none.
    void EnsureTransformation();
    // The empty state: no source, no inversion, Mul, amount 1, no curve.
    void Reset();
    // Compiles the curve, when the slot has one (under the slot's lock).
    void CompileTransformation();

    std::int32_t Source = -1;
    bool Invert = false;
    std::int32_t Operation = Mul;
    YFormattedParameter Amount;
    bool TransformationEnabled = false;
    YCriticalSection Lock;
    std::unique_ptr<YEnvelope> Transformation;
    std::unique_ptr<YEnvelopeCurve> TransformationCurve;
  };

  struct Matrix {
    Slot Slots[kRows][kSlots];
    bool UpAndDown[kRows] = {false, false, false, false};
    YModulationDepthParameter Depth;
    YFormattedParameter AnalogDrift;
  };

  // Names the Depth, Analog drift and amount parameters after the target (amounts are named
  // target + " mod  - " + "A1" ... "D4") and gives them the target's plug-in as their owner.
  YParameterModulation(YModulationSourceList* sources, YParameter& target, YParameterOwner* plugin);
  ~YParameterModulation() override;

  // The Analog drift parameter's default becomes x and its value x clamped into 0 to 1.
  void SetAnalogDriftDefault(double x);
  // Registers Depth, Analog drift and the 16 amounts (row A slots 1 to 4, then B, C, D) through
  // add, each under the group.
  template <class AddRow>
  void RegisterForHost(AddRow&& add) {
    add(static_cast<YParameter&>(matrix.Depth));
    add(static_cast<YParameter&>(matrix.AnalogDrift));
    for (auto& row : matrix.Slots) {
      for (Slot& slot : row) add(static_cast<YParameter&>(slot.Amount));
    }
  }

  // Whether the plug-in's drift is on and not suspended and Analog drift lies above 1e-8.
  bool IsAnalogDriftActive() const;
  // How far the voice moves the target: in units of the normalised value, or of 10000 Hz in the
  // linear-frequency domain. Audio thread; never allocates or waits.
  double ComputeModulation(YModulationVoice& voice, std::int32_t position);
  // The target's normalised value n moved for the voice, in 0 to 1 (wrapped when Circular); n
  // itself (clamped) when the modulation is not finite.
  double Apply(double n, YModulationVoice& voice, std::int32_t position);

  // Two-way store of every setting in the context's item.
  void Store(const YStoreContext& context) override;
  // Depth under its ID with its default.
  void StoreDepth(const YStoreContext& context);
  // Compiles the output curve and every slot curve after they were changed by hand.
  void CompileCurves();

  Matrix& GetMatrix() { return matrix; }
  YParameter& GetTarget() const { return target; }
  YModulationSourceList* GetSources() const { return sources; }
  std::uint64_t GetLockMisses() const { return LockMisses.load(std::memory_order_relaxed); }

  bool Enabled = true;
  bool Circular = false;
  std::int32_t RowCount = 0;
  std::int32_t SlotCounts[kRows] = {0, 0, 0, 0};
  bool TransformationEnabled = false;
  YCriticalSection Lock;
  YEnvelope Transformation;
  YEnvelopeCurve TransformationCurve;
  std::int32_t Domain = Off;
  // Evaluations that found a lock taken and gave their voice no modulation.
  std::atomic<std::uint64_t> LockMisses{0};

 private:
  // A used slot without a source (or with one the list no longer has) ends the whole evaluation
  // with 0, drift included.
  enum RowsResult { Summed, NoSource, LockTaken };
  RowsResult SumRows(YModulationVoice& voice, std::int32_t position, double& sum);
  void StoreRow(const YStoreContext& context, std::int32_t row);
  void StoreSlot(const YStoreContext& context, std::int32_t row, std::int32_t index);
  // The output curve back to the straight line 0 to 1.
  void ResetTransformation();
  void CompileOutputCurve();

  YModulationSourceList* sources;
  YParameter& target;
  Matrix matrix;
};

// The parameter's modulation; made on the first call (with these sources), kept on later ones.
// Continuous parameters only: null for others.
YParameterModulation* CreateModulation(YParameter& parameter, YModulationSourceList* sources);
// The parameter's voice modulation, or null when it has none.
YParameterModulation* GetParameterModulation(YParameter& parameter);
