#include "modulation/modulators/ModulatorKeywords.h"
#include "modulation/modulators/YLevelDetectorSettings.h"

#include <algorithm>

#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"

void YLevelDetectorSettings::SetDefaults() {
  const double rate = SampleRate;
  *this = YLevelDetectorSettings{};
  SampleRate = rate;
}

void YLevelDetectorSettings::Store(const YStoreContext& context) {
  StoreDouble(context, "Attack", Attack, 0.001);
  StoreDouble(context, "Release", Release, 0.01);
  StoreDouble(context, "ReleaseMin", ReleaseMin, 0.0);
  StoreDouble(context, "AutoReleaseSpeed", AutoReleaseSpeed, 0.1);
  StoreDouble(context, "Threshold", Threshold, 0.3);
  StoreDouble(context, "RMSLength", RMSLength, 0.0);
  StoreDouble(context, "PeakHold", PeakHold, 0.0);
  StoreBool(context, "TrueRMS", TrueRMS, true);
  StoreBool(context, "TrueHold", TrueHold, false);
  StoreBool(context, "LimitLevel", LimitLevel, false);
  // An empty or unknown word loads the default as well.
  StoreKeyword<std::int32_t>(context, "ReleaseTimeMode", ReleaseTimeMode, ReleaseTimeModeKeywords, Manual, Manual);
  StoreKeyword<std::int32_t>(context, "AttackMode", AttackMode, FollowerTimeModeKeywords, Fast, Fast);
  StoreKeyword<std::int32_t>(context, "ReleaseMode", ReleaseMode, FollowerTimeModeKeywords, Fast, Fast);
}
