/*
 * Builds a parameter's modulation matrix and looks after its curves. The constructor names and
 * ranges the depth, drift and amount parameters and starts the output curve as a straight line.
 * Editable envelopes and their compiled curves are separate objects, so a changed envelope has no
 * effect on its compiled curve until one of the compile methods runs. CreateModulation attaches
 * the object to a continuous parameter, and GetParameterModulation finds it again.
 */
#include "modulation/parameters/YParameterModulation.h"

#include <algorithm>

#include "foundation/threads/YLocker.h"
#include "plugin/parameters/YDoubleParameter.h"
#include "plugin/parameters/YParameter.h"

namespace {

// Sized by kRows and kSlots: raising either without adding names here leaves null pointers, which
// the constructor would pass on as text.
constexpr const char* kCellNames[YParameterModulation::kRows][YParameterModulation::kSlots] = {
    {"A1", "A2", "A3", "A4"}, {"B1", "B2", "B3", "B4"}, {"C1", "C2", "C3", "C4"}, {"D1", "D2", "D3", "D4"}};

const char* const kDepthHelp =
    "<name>Depth</name> scales the whole modulation, like the output volume of a modulator: it applies after all "
    "sources and after the output transformation.";
const char* const kAnalogDriftHelp =
    "<name>Analog drift</name> moves the target randomly and differently for every voice, the way analog devices "
    "drift. The plug-in's global drift amount sets how far; this per-parameter depth scales it. Drift costs "
    "processing power.";

// A value and its cached value at the default, both marked as changed, as a load leaves them.
void ResetToDefault(YFormattedParameter& parameter) {
  // Copies Default into the value, so the range and Default must be set before this call.
  parameter.Value.Put(parameter.Value.Default);
  parameter.Value.MarkChanged();
  parameter.SyncApplied();
}

}  // namespace

YParameterModulation::YParameterModulation(YModulationSourceList* sources, YParameter& target,
                                           YParameterOwner* plugin)
    : sources(sources), target(target) {
  YString prefix(target.Name);
  prefix.Append(YString(" mod  - "));

  YModulationDepthParameter& depth = matrix.Depth;
  depth.Value.Centre = 0.5;
  depth.SetupContinuousParameter(plugin, YString("Depth"), YString(), YString::FromLatin1(kDepthHelp));
  depth.Destination = &target;
  depth.Circular = Circular;
  depth.SetFlags(YParameterBase::Stored, false);
  ResetToDefault(depth);

  YFormattedParameter& drift = matrix.AnalogDrift;
  drift.Value.Min = 0.0;
  drift.Value.Max = 1.0;
  drift.Value.UpdateSteps();
  drift.Value.Default = 0.0;
  drift.SetupContinuousParameter(plugin, YString("Analog drift"), YString("Analog"),
                                 YString::FromLatin1(kAnalogDriftHelp));
  drift.SetFlags(YParameterBase::Stored, false);
  ResetToDefault(drift);

  for (std::int32_t r = 0; r < kRows; ++r) {
    for (std::int32_t s = 0; s < kSlots; ++s) {
      YFormattedParameter& amount = matrix.Slots[r][s].Amount;
      amount.Value.Min = s == 0 ? -1.0 : 0.0;
      amount.Value.Max = 1.0;
      amount.Value.UpdateSteps();
      amount.Value.Default = 1.0;
      // Goes with Min: zero lies at position 0.5 in the first slot's range of −1 to 1, and at
      // position 0 in the later slots' range of 0 to 1.
      amount.Value.Centre = s == 0 ? 0.5 : 0.0;
      // A fresh copy per cell keeps the names from piling up; for a target "Cutoff", r = 1 and s =
      // 2 give "Cutoff mod  - B3".
      YString name = prefix;
      name.Append(YString::FromLatin1(kCellNames[r][s]));
      amount.SetupContinuousParameter(plugin, name, YString("~"), YString());
      ResetToDefault(amount);
    }
  }
  Transformation.MinY = -1.0;
  Transformation.MaxY = 1.0;
  // Code that locks the envelope through its own pointer thereby takes this modulation's lock, the
  // same one CompileOutputCurve holds.
  Transformation.Lock = &Lock;
  Transformation.SetLine(0.0, 1.0);
}

// The matrix with its curves and parameters, then the output curve and its shape; the tracked
// object's part detaches the handlers bound to it last.
YParameterModulation::~YParameterModulation() = default;

void YParameterModulation::SetAnalogDriftDefault(double x) {
  YFormattedParameter& drift = matrix.AnalogDrift;
  drift.Value.Default = x;
  drift.Value.Put(std::clamp(x, 0.0, 1.0));
  drift.Value.MarkChanged();
  drift.SyncApplied();
}

void YParameterModulation::Slot::EnsureTransformation() {
  if (Transformation) return;
  YLocker locker(&Lock);
  // The curve gets its lock, range and line before the slot owns it. Nothing is compiled here;
  // CompileTransformation has to follow.
  auto curve = std::make_unique<YEnvelope>();
  curve->Lock = &Lock;
  curve->MinY = -1.0;
  curve->MaxY = 1.0;
  curve->SetLine(0.0, 1.0);
  Transformation = std::move(curve);
}

void YParameterModulation::Slot::Reset() {
  YLocker locker(&Lock);
  Source = -1;
  Invert = false;
  Operation = Mul;
  Amount.Value.Put(std::clamp(1.0, Amount.Value.Min, Amount.Value.Max));
  Amount.Value.MarkChanged();
  Amount.SyncApplied();
  TransformationEnabled = false;
  // The compiled curve and its envelope go together under the slot's lock, so no holder of that
  // lock sees one without the other.
  TransformationCurve.reset();
  Transformation.reset();
}

void YParameterModulation::Slot::CompileTransformation() {
  YLocker locker(&Lock);
  // Without an envelope a compiled curve left from earlier is dropped; otherwise the existing
  // curve object is reused and rebuilt.
  if (!Transformation) {
    TransformationCurve.reset();
    return;
  }
  if (!TransformationCurve) TransformationCurve = std::make_unique<YEnvelopeCurve>();
  TransformationCurve->Build(*Transformation, true, true);
}

void YParameterModulation::CompileOutputCurve() {
  YLocker locker(&Lock);
  TransformationCurve.Build(Transformation, true, true);
}

void YParameterModulation::CompileCurves() {
  // CompileOutputCurve takes this lock again on the same thread, so it has to be re-entrant. The
  // slots' locks are taken inside it; code needing both should keep that order.
  YLocker locker(&Lock);
  CompileOutputCurve();
  for (auto& row : matrix.Slots) {
    for (Slot& slot : row) slot.CompileTransformation();
  }
}

YParameterModulation* CreateModulation(YParameter& parameter, YModulationSourceList* sources) {
  auto* continuous = dynamic_cast<YDoubleParameter*>(&parameter);
  if (continuous == nullptr) return nullptr;
  if (!continuous->Modulation) {
    continuous->Modulation = std::make_unique<YParameterModulation>(sources, parameter, parameter.Plugin);
  }
  // A Modulation of another kind that was already attached is left in place, and the cast then
  // gives null.
  return dynamic_cast<YParameterModulation*>(continuous->Modulation.get());
}

YParameterModulation* GetParameterModulation(YParameter& parameter) {
  return dynamic_cast<YParameterModulation*>(parameter.GetModulation());
}
