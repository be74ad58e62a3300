// ADSR settings come from host chunks and presets: whatever tree a load meets, it either loads or
// raises a YException that leaves the ADSR as it was; the template stays an ordered, finite
// timeline and a note played through it gives finite values at every tempo the host may report.
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/system/YException.h"
#include "modulation/adsr/YADSR.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTree.h"

namespace {

void CheckTimeline(const YADSR::VoiceShape& s) {
  const double times[] = {s.AttackStart, s.AttackEnd, s.HoldEnd, s.DecayEnd, s.ReleaseStart, s.End};
  for (int i = 0; i < 6; ++i) {
    FuzzCheck(std::isfinite(times[i]));
    if (i > 0) FuzzCheck(times[i - 1] <= times[i]);
  }
  FuzzCheck(s.DecayEnd >= 1.0);
  FuzzCheck(std::isfinite(s.TremoloStep) && std::isfinite(s.FadeInStep) && std::isfinite(s.FadeOutStep));
}

// A note with a retrigger and a release, in 32-sample steps.
void PlayNote(YADSR& adsr) {
  YADSR::Voice voice;
  voice.Reset();
  adsr.Trigger(voice, 3.0);
  for (int i = 0; i < 400; ++i) {
    if (i == 100) adsr.Trigger(voice, 0.0);
    if (i == 200) adsr.Release(voice, 5.0, true);
    FuzzCheck(std::isfinite(adsr.StepVoice(voice, 32.0 * (1 + i % 7))));
  }
}

void LoadInto(YADSR& adsr, YXMLItem& item) {
  YXMLItem before("MIDIEnvelope");
  adsr.Store(YStoreContext{YStoreContext::kSaving, &before});
  try {
    adsr.Store(YStoreContext{0, &item});
  } catch (const YException&) {
    YXMLItem after("MIDIEnvelope");
    adsr.Store(YStoreContext{YStoreContext::kSaving, &after});
    FuzzCheck(before.Compare(after) == 0);
    return;
  }
  CheckTimeline(adsr.Template);
  PlayNote(adsr);
  for (const double tempo : {0.0, -120.0, std::numeric_limits<double>::quiet_NaN(), 1e300, 97.0}) {
    adsr.SetTempo(adsr.Template, tempo);
    CheckTimeline(adsr.Template);
  }
  adsr.SetTempo(adsr.Template, 120.0);
  PlayNote(adsr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  YADSR adsr;
  adsr.SetUp(nullptr, 48000.0);
  return CheckFuzzTreeItems(data, size, [&](YXMLItem& item) { LoadInto(adsr, item); });
}
