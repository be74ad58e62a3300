/*
 * Copies, stores and limits the settings record that both tuners read. Store runs the same field
 * tables and keys for saving and loading, with the detection mode as the one field handled
 * separately for each direction. A load ends in LimitValues, so values from a preset reach the
 * tuners only after the same limits that YTunerEngine::ApplySettings puts on edited ones.
 */
#include "modulation/tuner/YTunerSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/text/Vocabularies.h"
#include "foundation/text/YFormatter.h"
#include "plugin/base/YPresetServices.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/StoredFields.h"

namespace {

constexpr std::int32_t kDefaultNotes[YTunerSettings::kStringCount] = {-1, 40, 45, 50, 55, 59, 64, -1};

// A switch stored only when it is off, read and written as one relaxed access each.
void StoreOnSwitch(const YStoreContext& context, const YString& key, std::atomic<bool>& value) {
  // StoreBool works on a plain bool, so the switch goes through a local copy and is written back
  // only on loading.
  bool on = value.load(std::memory_order_relaxed);
  StoreBool(context, key, on, true);
  if (!context.IsSaving()) value.store(on, std::memory_order_relaxed);
}

}  // namespace

// Written out by hand because atomics cannot be copied. The copy constructor relies on it too, so
// a new field has to be added here or copies keep its default.
YTunerSettings& YTunerSettings::operator=(const YTunerSettings& other) {
  if (this == &other) return *this;
  baseFrequency = other.baseFrequency;
  highAccuracy = other.highAccuracy;
  minFrequency = other.minFrequency;
  maxFrequency = other.maxFrequency;
  stabilization = other.stabilization;
  pitchDetectionMode = other.pitchDetectionMode;
  std::copy(std::begin(other.notes), std::end(other.notes), notes);
  levelThreshold = other.levelThreshold;
  minAverageLevel = other.minAverageLevel;
  harmonicCount = other.harmonicCount;
  maxHarmonicDeviation = other.maxHarmonicDeviation;
  tunerEnabled.store(other.tunerEnabled.load(std::memory_order_relaxed), std::memory_order_relaxed);
  polyTunerEnabled.store(other.polyTunerEnabled.load(std::memory_order_relaxed), std::memory_order_relaxed);
  return *this;
}

YString YTunerSettings::ReadPresetName(const YXMLItem& item) const { return GetPresetServices().ReadPresetName(item); }

bool YTunerSettings::StorePresetHeader(YXMLItem& item) { return GetPresetServices().StorePresetHeader(item, false); }

void YTunerSettings::Store(const YStoreContext& context) {
  using T = YTunerSettings;
  // The third column is the value an absent key loads. For "HighAccuracy" it differs from the
  // member's own default: a new record has it on, and therefore writes the key.
  static constexpr YStoredField<T> kPitchFields[] = {
      {"BaseFrequency", &T::baseFrequency, 440.0},
      {"HighAccuracy", &T::highAccuracy, false},
      {"MinFrequency", &T::minFrequency, 20.0},
      {"MaxFrequency", &T::maxFrequency, 1000.0},
      {"Stabilization", &T::stabilization, 0.1},
  };
  static constexpr YStoredField<T> kHarmonicFields[] = {
      {"LevelThreshold", &T::levelThreshold, 0.0316227766016838},
      {"MinAverageLevel", &T::minAverageLevel, 0.01},
      {"HarmonicCount", &T::harmonicCount, 4},
      {"MaxHarmonicDeviation", &T::maxHarmonicDeviation, 0.05},
  };
  StoreFields(context, *this, kPitchFields);
  if (context.IsSaving()) {
    // Written even for the first mode, unlike the other choice words of the system.
    StoreKeywordDetail::Write(*context.item, "PitchDetectionMode",
                              Vocabularies::PitchDetectionMode.GetKeyword(pitchDetectionMode));
  } else {
    StoreKeyword<std::int32_t>(context, "PitchDetectionMode", pitchDetectionMode, Vocabularies::PitchDetectionMode,
                               Robust, Robust);
  }
  // The keys run from "Note0" to "Note7". Slot 1 at its default of 40 writes nothing, while a 38
  // there is written as "Note1".
  for (std::int32_t slot = 0; slot < kStringCount; ++slot) {
    YString key("Note");
    key.Append(FormatInteger(slot, 10, 0, u' '));
    StoreInt32(context, key, notes[slot], kDefaultNotes[slot]);
  }
  StoreFields(context, *this, kHarmonicFields);
  StoreOnSwitch(context, "TunerEnabled", tunerEnabled);
  StoreOnSwitch(context, "PolyTunerEnabled", polyTunerEnabled);
  // Last, since the frequency limits are checked as a pair and both must have been read.
  if (!context.IsSaving()) LimitValues();
}

void YTunerSettings::LimitValues() {
  // A clamp alone would let a value that is not a number through; infinities go back to 440 as
  // well.
  baseFrequency = std::isfinite(baseFrequency) ? std::clamp(baseFrequency, 400.0, 480.0) : 440.0;
  if (minFrequency > maxFrequency) std::swap(minFrequency, maxFrequency);
  // One bad limit resets both: 0 and 500 become 20 and 1000, and so does an equal pair. The
  // negated test also catches values that are not numbers.
  if (!(minFrequency > 0.0 && minFrequency < maxFrequency && std::isfinite(maxFrequency))) {
    minFrequency = 20.0;
    maxFrequency = 1000.0;
  }
  // Anything below -1 becomes -1, the mark of an unused slot.
  for (std::int32_t& note : notes) note = std::clamp(note, -1, 127);
  pitchDetectionMode =
      std::clamp(pitchDetectionMode, static_cast<std::int32_t>(Robust), static_cast<std::int32_t>(LoudestFrequency));
  // The string match keeps room for eight harmonics, and needs one at least.
  harmonicCount = std::clamp(harmonicCount, 1, kMaxHarmonicCount);
}
