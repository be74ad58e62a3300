/*
 * Saves and loads a whole signal generator, including its current preset. Saving goes straight to
 * StoreSettings; loading first sets a backup aside, resets, reads the tree and updates the table,
 * and puts the backup back if any of that raises. StoreSettings handles the common flags and then
 * only the branch of the active mode: harmonics, or shape, envelope, steps and operations. Content
 * that equals a known default is left out or replaced by a marker, and loading rebuilds it.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "foundation/text/YKeywordTable.h"
#include "foundation/threads/YLocker.h"
#include "modulation/generator/StoreIndexedLists.h"
#include "modulation/generator/StoredSubItem.h"
#include "modulation/generator/YGeneratorSettingsBackup.h"
#include "modulation/generator/YSignalGenerator.h"
#include "plugin/base/YPresetServices.h"
#include "storage/store/StoreDoubleArray.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The position is the value of Mode: 0 is "Normal", 1 is "Harmonics".
constexpr const char* kModeNames[] = {"Normal", "Harmonics"};
constinit YKeywordTable<2> ModeNames{kModeNames};

bool IsDefaultCustomShape(const YEnvelope& envelope) {
  static constexpr double kPoints[4][2] = {{0.0, 0.0}, {0.25, 1.0}, {0.75, -1.0}, {1.0, 0.0}};
  if (envelope.GetCount() != 4) return false;
  for (std::int32_t i = 0; i < 4; ++i) {
    const YControlPoint& point = envelope.GetPoint(i);
    // Written as a negated "less than" so that a NaN coordinate counts as different and the
    // envelope gets saved. Only X and Y are compared.
    if (!(std::fabs(point.X - kPoints[i][0]) < 1e-10 && std::fabs(point.Y - kPoints[i][1]) < 1e-10)) return false;
  }
  return true;
}

// Checks all kMaxSteps values, not just those in use, because loading the marker that stands for
// this pattern overwrites all of them: 1, −1, 1, −1 and so on.
bool HasAlternatingSteps(const double* values) {
  for (std::int32_t i = 0; i < YSignalGenerator::kMaxSteps; ++i) {
    const double expected = i % 2 == 0 ? 1.0 : -1.0;
    if (!(std::fabs(values[i] - expected) < 1e-10)) return false;
  }
  return true;
}

}  // namespace

void YSignalGenerator::Store(const YStoreContext& context) {
  if (context.IsSaving()) {
    StoreSettings(context);
    return;
  }
  // Kept on the heap: hosts load state on threads whose stacks they do not promise.
  const auto saved = std::make_unique<YGeneratorSettingsBackup>(*this);
  try {
    // Needed before reading, as several loaders keep the present value when a key is missing;
    // without the reset, settings of the previous state would survive the load. The backup must
    // already exist here.
    Reset(false);
    StoreSettings(context);
    AnalysisSample.Clear();
    AnalysisResultSample.Clear();
    MarkHarmonicsDirty(false);
    ApplyEditedSettings();
    // Still inside the try, so a failure while updating the table also brings the old settings
    // back.
    UpdateTable();
  } catch (...) {
    saved->PutBack(*this);
    throw;
  }
}

void YSignalGenerator::StoreSettings(const YStoreContext& context) {
  YXMLItem& item = *context.item;
  const bool saving = context.IsSaving();
  // Any Mode other than 1 is stored as 0. The local copy keeps saving from changing the member.
  std::int32_t mode = Mode == 1 ? 1 : 0;
  StoreKeyword(context, "Mode", mode, ModeNames, 0, 0);
  if (!saving) Mode = mode;
  StoreBool(context, "Normalize", Normalize, true);
  StoreBool(context, "Invert", Invert, false);
  StoreBool(context, "InterpolateShapeChanges", InterpolateShapeChanges, true);
  // The flag is atomic and shared by all generators, so it goes through a local bool and is stored
  // back only on loading, where it takes effect for each of them.
  bool highlight = ShowHighlightPosition.load();
  StoreBool(context, "ShowHighlightPosition", highlight, true);
  if (!saving) ShowHighlightPosition.store(highlight);
  StoreBool(context, "Interpolate10", Interpolate10, true);
  StoreBool(context, "Assignable", Assignable, true);

  // Only the active mode is stored; after a load the other mode's settings are those that Reset
  // left.
  if (mode == 1) {
    const YStoredSubItem harmonics(context, YString("Harmonics"));
    StoreHarmonics(harmonics.Context());
    StoreHarmonicGenerator(harmonics.Context());
  } else {
    StoreDouble(context, "value", Edited.Shape, 5.0);
    StoreDouble(context, "Smoothness", Edited.Smoothness, 0.0);
    if (!saving) Edited.Smoothness = std::clamp(Edited.Smoothness, 0.0, 1.0);
    StoreDouble(context, "EnvelopeDepth", Edited.EnvelopeDepth, 0.0);
    if (saving) {
      // The default shape is not written at all; a load that finds no "Envelope" child calls
      // ResetCustomShape instead.
      if (!IsDefaultCustomShape(Custom.Envelope)) {
        Custom.Envelope.Store(context.WithItem(item.GetOrAddSubItem(YString("Envelope"))), true);
      }
    } else if (YXMLItem* envelope = item.FindSubItem(YString("Envelope"))) {
      Custom.Envelope.Store(context.WithItem(envelope), true);
    } else {
      ResetCustomShape(Custom.Envelope);
    }
    StoreSteps(context);
    StoreOperations(context);
  }
  Presets->StoreCurrentPreset(context);
}

void YSignalGenerator::StoreSteps(const YStoreContext& context) {
  YXMLItem& item = *context.item;
  const bool saving = context.IsSaving();
  const YStoredSubItem step(context, YString("Step"));
  const YStoreContext& inner = step.Context();
  StoreInt32(inner, "StepItemCount", Custom.StepItemCount, 8);
  // Only this many steps exist; a stored count outside is brought inside before any list is read.
  if (!saving) Custom.StepItemCount = std::clamp(Custom.StepItemCount, 1, kMaxSteps);
  // Saving writes StepItemCount as it is, but the lists use this clamped count in both directions,
  // so they never run past kMaxSteps.
  const std::int32_t count = std::clamp(Custom.StepItemCount, 1, kMaxSteps);
  StoreDouble(inner, "StepDepth", Edited.StepDepth, 0.0);
  StoreBool(inner, "StepBaseLowest", Custom.StepBaseLowest, true);
  StoreInt32(inner, "StepQuantization", Custom.StepQuantization, 1);
  if (saving) {
    if (HasAlternatingSteps(Edited.StepValues)) {
      YVariant marker;
      marker.SetInt32(0);
      // The marker sits on the outer item, not in the "Step" child, and its value is never read:
      // its presence alone selects the pattern on loading.
      item.SetAttribute("STEPPRESET", marker);
    } else {
      StoreDoubleArray(inner, Edited.StepValues, count, YString("Item"), 0, 1.0);
    }
  } else if (item.HasAttribute("STEPPRESET")) {
    for (std::int32_t i = 0; i < kMaxSteps; ++i) Edited.StepValues[i] = i % 2 == 0 ? 1.0 : -1.0;
  } else {
    // Reads Item0 up to the step count; values beyond it stay as they were.
    StoreDoubleArray(inner, Edited.StepValues, count, YString("Item"), 0, 1.0);
  }
  StoreIndexedIntegers(inner, Custom.StepTypes, count, YString("Types"), 0, 0);
  // Has to follow the last store into the child.
  step.RemoveIfEmpty();
}

bool YSignalGenerator::StorePresetHeader(YXMLItem& item) { return GetPresetServices().StorePresetHeader(item, false); }
