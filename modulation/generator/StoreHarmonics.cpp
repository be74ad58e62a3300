/*
 * Stores the harmonic half of a signal generator both ways: the same calls write the context's
 * item when saving and read it when loading. StoreHarmonics has to run before
 * StoreHarmonicGenerator, because the sample lists of the second are sized by the Count that the
 * first one loads. Both edit EditedHarmonics and finish by copying it to AppliedHarmonics under
 * the lock. Lists are read leniently, and a number that is missing or not finite leaves the
 * setting at what the load started from.
 */
#include <algorithm>
#include <cmath>

#include "foundation/text/Vocabularies.h"
#include "foundation/threads/YLocker.h"
#include "modulation/generator/StoreIndexedLists.h"
#include "modulation/generator/YSignalGenerator.h"
#include "plugin/parameters/StoreText.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The lists hold 256 entries, whatever count a tree names.
std::int32_t ListCount(std::int32_t count) { return std::clamp(count, 0, YSignalGenerator::kMaxHarmonics); }

// Adds the child even for a count of 0, which matters on loading: StoreHarmonics takes the
// presence of "Magnitudes" as the sign of this block form. 256 entries make 1024 bytes.
void WriteList(YXMLItem& item, const char* key, const float* values, std::int32_t count) {
  item.GetOrAddSubItem(YString::Literal(key))->SetValueBuffer(values, count * static_cast<std::int64_t>(sizeof(float)), true);
}

// Lenient: what is missing, short or unreadable reads as zeros, and nothing raises.
void ReadList(YXMLItem& item, const char* key, float* values, std::int32_t count) {
  const std::int64_t bytes = count * static_cast<std::int64_t>(sizeof(float));
  try {
    const YXMLItem* list = item.FindSubItem(YString::Literal(key));
    if (list == nullptr) {
      std::fill(values, values + count, 0.0f);
    } else {
      list->ReadValueBuffer(values, bytes, true, 2);
    }
  } catch (const YException&) {
    // Clears the whole list, so that nothing a failed read left behind stays. Exceptions of other
    // types still pass through.
    std::fill(values, values + count, 0.0f);
  }
}

void WriteDouble(YXMLItem& item, const char* key, double value) {
  YVariant number;
  number.SetDouble(value);
  item.SetAttribute(YString::Literal(key), number);
}

// Loading: a present finite number replaces the value, anything else keeps it.
void ReadDouble(YXMLItem& item, const char* key, double& value) {
  if (!item.HasAttribute(YString::Literal(key))) return;
  // GetAttribute names no key: it returns the attribute that HasAttribute has just found, so no
  // other lookup on the item may come between the two.
  const double loaded = item.GetAttribute().AsDouble();
  if (std::isfinite(loaded)) value = loaded;
}

// Takes no default: saving writes the value whatever it is, and loading without the key leaves the
// value as it was.
void StoreAlways(const YStoreContext& context, const char* key, double& value) {
  if (context.IsSaving()) {
    WriteDouble(*context.item, key, value);
  } else {
    ReadDouble(*context.item, key, value);
  }
}

}  // namespace

void YSignalGenerator::StoreHarmonics(const YStoreContext& context) {
  YXMLItem& item = *context.item;
  HarmonicSettings& h = EditedHarmonics;
  if (context.IsSaving()) {
    // Only the written number is held to 0 … 256 here; saving leaves the member Count alone.
    const std::int32_t count = ListCount(Count);
    YVariant number;
    number.SetInt32(count);
    item.SetAttribute("Count", number);
    WriteList(item, "Magnitudes", h.Magnitudes, count);
    WriteList(item, "Phases", h.Phases, count);
  } else {
    // A tree without "Count" keeps the present one. A stored 1000 becomes 256 and a stored −3
    // becomes 0, so the lists below stay inside their arrays.
    if (item.HasAttribute("Count")) Count = ListCount(item.GetAttribute().AsInt32());
    const std::int32_t count = ListCount(Count);
    if (item.FindSubItem(YString("Magnitudes")) != nullptr) {
      ReadList(item, "Magnitudes", h.Magnitudes, count);
      // Read even when the tree holds only "Magnitudes"; the phases are then zeros.
      ReadList(item, "Phases", h.Phases, count);
    } else {
      // Without the block form the lists are read one attribute per entry, X0, X1, … for
      // magnitudes and Y0, Y1, … for phases, a missing entry giving 0.
      StoreIndexedFloats(context, h.Magnitudes, count, YString("X"), 0);
      StoreIndexedFloats(context, h.Phases, count, YString("Y"), 0);
    }
  }
  ApplyEditedHarmonics();
}

namespace {

// A loaded setting inside its knob's range; one that is not a number keeps what the load started
// from (the defaults).
void HoldLoaded(double& value, double before, double low, double high) {
  // The finite test has to come first, since clamp hands NaN through and would turn an infinity
  // into an end of the range. With −1 … 1, a loaded 1.7 gives 1, while NaN or infinity gives
  // before.
  value = std::isfinite(value) ? std::clamp(value, low, high) : before;
}

}  // namespace

void YSignalGenerator::StoreHarmonicGenerator(const YStoreContext& context) {
  YXMLItem& item = *context.item;
  const bool saving = context.IsSaving();
  HarmonicSettings& h = EditedHarmonics;
  // Copied before any store call touches the fields, as these are the values HoldLoaded falls back
  // on at the end.
  const HarmonicSettings before = h;
  const double positionBefore = SamplePosition;
  const double averagingBefore = SampleAveraging;
  StoreAlways(context, "Harmonicity", h.Harmonicity);
  StoreAlways(context, "Slope", h.Slope);
  StoreAlways(context, "Fullness", h.Fullness);
  StoreAlways(context, "FundamentalMinimum", h.FundamentalMinimum);
  StoreAlways(context, "SampleRatio", h.SampleRatio);
  if (saving) {
    YVariant seed;
    seed.SetInt64(Seed);
    item.SetAttribute("Seed", seed);
  } else if (item.HasAttribute("Seed")) {
    Seed = item.GetAttribute().AsInt64();
  }
  StoreAlways(context, "SamplePosition", SamplePosition);
  StoreDouble(context, "SampleAveraging", SampleAveraging, 1.0);
  // An index outside 0 … 2 counts as 2 before it reaches the keyword table. The result is written
  // back in both directions, so saving with a mode of 7 also sets the member to 2.
  std::int32_t detection = DetectionMode >= 0 && DetectionMode <= 2 ? DetectionMode : 2;
  StoreKeyword(context, "DetectionMode", detection, Vocabularies::HarmonicDetectionMode, 2, 2);
  DetectionMode = detection;
  if (saving || item.HasAttribute("SampleFilePath")) {
    StoreText(context, "SampleFilePath", SampleFilePath, true, YString());
  }
  StoreBool(context, "SampleAvailable", SampleAvailable, false);
  const std::int32_t count = ListCount(Count);
  // Tests the flag just stored above, so on loading it is the tree's answer that decides. When it
  // is false the two sample lists are neither written nor read.
  if (SampleAvailable) {
    if (saving) {
      WriteList(item, "SampleMagnitudes", SampleMagnitudes, count);
      WriteList(item, "SamplePhases", SamplePhases, count);
    } else {
      ReadList(item, "SampleMagnitudes", SampleMagnitudes, count);
      ReadList(item, "SamplePhases", SamplePhases, count);
    }
  }
  StoreDouble(context, "PostProcess.Sharpen", h.Sharpen, 0.0);
  StoreDouble(context, "PostProcess.Noise", h.Noise, 0.0);
  StoreDouble(context, "PostProcess.Clean", h.Clean, 0.0);
  StoreDouble(context, "PostProcess.Compress", h.Compress, 0.0);
  StoreDouble(context, "PostProcess.Harmonize", h.Harmonize, 0.0);
  // Ranges are enforced on loading only, after all the values are in; saving writes the settings
  // as they stand.
  if (!saving) {
    HoldLoaded(h.Harmonicity, before.Harmonicity, -1.0, 1.0);
    HoldLoaded(h.Slope, before.Slope, -1.0, 1.0);
    HoldLoaded(h.Fullness, before.Fullness, 0.0, 1.0);
    HoldLoaded(h.FundamentalMinimum, before.FundamentalMinimum, 0.0, 1.0);
    HoldLoaded(h.SampleRatio, before.SampleRatio, 0.0, 1.0);
    HoldLoaded(h.Sharpen, before.Sharpen, -1.0, 1.0);
    HoldLoaded(h.Noise, before.Noise, 0.0, 1.0);
    HoldLoaded(h.Clean, before.Clean, 0.0, 1.0);
    HoldLoaded(h.Compress, before.Compress, 0.0, 1.0);
    HoldLoaded(h.Harmonize, before.Harmonize, 0.0, 1.0);
    HoldLoaded(SamplePosition, positionBefore, 0.0, 1.0);
    HoldLoaded(SampleAveraging, averagingBefore, 1.0, 256.0);
  }
  ApplyEditedHarmonics();
}

// Copies the whole struct under Lock, so that code reading AppliedHarmonics under the same lock
// never meets a half-copied set. It runs after saving too.
void YSignalGenerator::ApplyEditedHarmonics() {
  YLocker locker(Lock);
  AppliedHarmonics = EditedHarmonics;
}
