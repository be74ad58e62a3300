#include "modulation/modulators/YLevelDetectorSettings.h"

#include <algorithm>

#include "foundation/text/Vocabularies.h"
#include "plugin/parameters/StoreText.h"
#include "storage/store/StoreSettings.h"

namespace {

// A mode stored as its word: saved when it differs from the default; loading an empty text gives
// the default, an unknown word the fallback.
template <int N>
void StoreMode(const YStoreContext& context, const YString& key, std::int32_t& mode, YKeywordTable<N>& words,
               std::int32_t defaultMode, std::int32_t fallback) {
  if (context.IsSaving()) {
    YString text = YString::Literal(words.GetKeyword(mode));
    StoreText(context, key, text, mode != defaultMode, YString());
    return;
  }
  YString text;
  StoreText(context, key, text, false, YString());
  if (text.IsEmpty()) {
    mode = defaultMode;
    return;
  }
  const std::int32_t index = words.Lookup(text);
  mode = index >= 0 ? index : fallback;
}

}  // namespace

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
  StoreMode(context, "ReleaseTimeMode", ReleaseTimeMode, Vocabularies::ReleaseTimeMode, Manual, Manual);
  StoreMode(context, "AttackMode", AttackMode, Vocabularies::FollowerTimeMode, Fast, Fast);
  StoreMode(context, "ReleaseMode", ReleaseMode, Vocabularies::FollowerTimeMode, Fast, Fast);
}
