/*
 * Stores the plug-in's global settings, from channel mode and bypass to oversampling and the
 * sixteen global controllers, with one routine for both saving and loading. The context decides
 * the direction, and on a load the values read are then corrected, since a state may hold numbers
 * this plug-in cannot use. The channel mode goes first because it decides whether the surround
 * settings are stored at all. Controller codes are kept as read and checked only when
 * GetGlobalController hands them out.
 */
#include <algorithm>
#include <utility>

#include "foundation/text/YKeywordTable.h"
#include "plugin/base/YAudioPlugin.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr const char* kChannelModeNames[] = {
    "Left + Right",       "Left",        "Right",     "Mono",         "Stereo", "Mono + Stereo", "Left + Right (neg)",
    "Left & zero Right",  "Right & zero Left", "Mono & zero Stereo", "Stereo & zero Mono", "Surround", "Ambisonics"};

constexpr std::int32_t kControllerDefaults[16] = {1, 2, 11, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135};
// Spelt out once: every save and load of every nested plug-in walks the sixteen keys.
constexpr const char* kControllerKeys[16] = {"MC1", "MC2",  "MC3",  "MC4",  "MC5",  "MC6",  "MC7",  "MC8",
                                             "MC9", "MC10", "MC11", "MC12", "MC13", "MC14", "MC15", "MC16"};
constexpr std::int32_t kNoController = 135;
constexpr std::int32_t kHighestControllerCode = 150;

bool IsMultichannelMode(std::int32_t mode) {
  return mode == YAudioPlugin::kSurroundChannelMode || mode == YAudioPlugin::kAmbisonicsChannelMode;
}

// The setting index of a stored factor: a factor between two choices takes the higher one, one
// beyond the largest means no oversampling.
std::int32_t OversamplingIndexFor(std::int32_t factor) {
  if (factor < 2 || factor > 1024) return 0;
  // Factors 2 to 8 map directly: 2 gives index 1 and 8 gives 7.
  if (factor <= 8) return factor - 1;
  std::int32_t index = 8;
  while (YOversamplingParameter::kFactors[index] < factor) ++index;
  return index;
}

// States hold the factor, not the setting's index, so a stored 4 loads as index 3. Index 0 is not
// written, and a load without the attribute comes back to it through the default factor 1.
void StoreOversampling(const YStoreContext& context, YAttributeKey key, YOversamplingParameter& parameter) {
  if (context.IsSaving()) {
    const std::int32_t index = parameter.Value.Get();
    if (index == 0) return;
    YVariant factor;
    factor.SetInt32(YOversamplingParameter::FactorFor(index));
    context.item->SetAttribute(key.Hashed(), std::move(factor));
    return;
  }
  std::int32_t factor = 1;
  StoreInt32(context, key, factor, 1);
  *parameter.Value.Target = OversamplingIndexFor(factor);
  parameter.Clamp();
}

}  // namespace

// constinit rules out initialisation at run time, so the table is ready before any static object
// that is built dynamically.
constinit YKeywordTable<YAudioPlugin::kChannelModeCount> YAudioPlugin::ChannelModeKeywords{kChannelModeNames};

void YAudioPlugin::StoreGlobal(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  const bool child = (kindFlags & Child) != 0;
  const std::int32_t defaultMode = child ? kSurroundChannelMode : 0;
  StoreKeyword(context, "ChannelMode", channelModeSetting, ChannelModeKeywords, defaultMode, 0);
  if (IsMultichannelMode(channelModeSetting)) surroundSettings.Store(context);
  if (!saving) {
    // Older states: surround processing as a switch, read after the surround settings.
    if (context.item->HasAttribute("EnableSurroundProcessing")) {
      // GetAttribute takes no key and reads what HasAttribute has just found, so no other lookup
      // may come between them.
      channelModeSetting = context.item->GetAttribute().AsInt32() != 0 ? kSurroundChannelMode : 0;
    }
    // A top-level plug-in limited to 2 channels that loads Surround falls back to mode 0. A child
    // keeps the mode.
    if (!child && IsMultichannelMode(channelModeSetting) && features.maximumChannelCount < 3) channelModeSetting = 0;
  }
  if ((features.globalSettingFlags & FeatureSettings::KeepsBypass) != 0) {
    StoreBool(context, "Bypass", bypassValue, false);
    StoreSwitch(context, "SmartBypass", smartBypass, true);
  }
  // In a contained module this is the container's record, so a load there changes the value for
  // both.
  YPluginContextRecord& record = *sharedContext[1];
  StoreInt32(context, "MaxLFOBlockSizeOffline", record.maxLFOBlockSizeOffline, 2048);
  // A stored 0 or less would cut every offline block into single samples.
  if (!saving) record.maxLFOBlockSizeOffline = std::max(record.maxLFOBlockSizeOffline, 1);
  StoreSwitch(context, "RandomizerCompensation", randomizerCompensation, true);
  if ((features.globalSettingFlags & FeatureSettings::HasAGC) != 0) StoreSwitch(context, "AGC", agc, false);
  if ((features.globalSettingFlags & FeatureSettings::HasLimiter) != 0) StoreSwitch(context, "Limiter", limiter, false);
  if ((features.globalSettingFlags & FeatureSettings::KeepsAudition) != 0) {
    StoreSwitch(context, "AuditionDifference", auditionDifference, false);
  }
  StoreSwitch(context, "EnableLatencyReporting", enableLatencyReporting, true);
  StoreSwitch(context, "SleepOnSilence", sleepOnSilence, true);
  StoreOversampling(context, "Upsampling", oversamplingNormal);
  StoreOversampling(context, "UpsamplingOffline", oversamplingOffline);
  StoreBool(context, "HQUpsampling", hqOversamplingValue, true);
  // Runs after all three oversampling settings are loaded, so the factor is not worked out from a
  // mix of old and new ones.
  if (!saving) UpdateOversamplingFactor();
  StoreGlobalControllers(context);
}

void YAudioPlugin::StoreGlobalControllers(const YStoreContext& context) {
  for (std::int32_t slot = 0; slot < 16; ++slot) {
    StoreInt32(context, YString::Literal(kControllerKeys[slot]), globalControllers[slot], kControllerDefaults[slot]);
  }
}

std::int32_t YAudioPlugin::GetGlobalController(std::int32_t slot) const {
  if (slot < 0 || slot >= 16) return kNoController;
  const std::int32_t code = globalControllers[slot];
  // A loaded code may be any integer: -1 or 151 reads as 135 here, while the stored number stays
  // and is saved again unchanged.
  return code >= 0 && code <= kHighestControllerCode ? code : kNoController;
}
