/*
 * Resets a level detector's settings and carries them both ways between fields and stored
 * attributes, ten through a table of plain values and three as keywords.
 */
#include "modulation/modulators/ModulatorKeywords.h"
#include "modulation/modulators/YLevelDetectorSettings.h"

#include <algorithm>

#include "storage/store/StoreKeyword.h"
#include "storage/store/StoredFields.h"

void YLevelDetectorSettings::SetDefaults() {
  // The assignment below replaces the whole struct, so the owner's rate is saved first; otherwise
  // a detector at 96000 Hz would drop to the initial 44100.
  const double rate = SampleRate;
  *this = YLevelDetectorSettings{};
  SampleRate = rate;
}

void YLevelDetectorSettings::Store(const YStoreContext& context) {
  using S = YLevelDetectorSettings;
  static constexpr YStoredField<S> kFields[] = {
      {"Attack", &S::Attack, 0.001},
      {"Release", &S::Release, 0.01},
      {"ReleaseMin", &S::ReleaseMin, 0.0},
      {"AutoReleaseSpeed", &S::AutoReleaseSpeed, 0.1},
      {"Threshold", &S::Threshold, 0.3},
      {"RMSLength", &S::RMSLength, 0.0},
      {"PeakHold", &S::PeakHold, 0.0},
      {"TrueRMS", &S::TrueRMS, true},
      {"TrueHold", &S::TrueHold, false},
      {"LimitLevel", &S::LimitLevel, false},
  };
  StoreFields(context, *this, kFields);
  // An empty or unknown word loads the default as well.
  StoreKeyword<std::int32_t>(context, "ReleaseTimeMode", ReleaseTimeMode, ReleaseTimeModeKeywords, Manual, Manual);
  // Attack and release share one word list, as both take their values from StepModes.
  StoreKeyword<std::int32_t>(context, "AttackMode", AttackMode, FollowerTimeModeKeywords, Fast, Fast);
  StoreKeyword<std::int32_t>(context, "ReleaseMode", ReleaseMode, FollowerTimeModeKeywords, Fast, Fast);
}
