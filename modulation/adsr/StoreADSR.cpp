// The stored form of the ADSR.

#include <algorithm>
#include <cmath>

#include "foundation/text/YKeywordTable.h"
#include "foundation/threads/YLocker.h"
#include "modulation/adsr/YADSR.h"
#include "modulation/generator/StoredSubItem.h"
#include "modulation/generator/YSignalGenerator.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The position in this table is the value of TempoSync, and SetTempo computes the tremolo step
// from it: odd indexes are straight notes, even ones from 2 up are triplets. Index 7, "4", gives a
// quarter cycle per whole note, so reordering the names changes the speed they stand for.
constexpr const char* kTempoSyncKeywords[YADSR::kTempoSyncCount] = {
    "Off", "32",    "32 T", "16",    "16 T", "8",     "8 T",  "4",      "4 T",  "2",      "2 T",  "1",     "1 T",
    "1/2", "1/2 T", "1/4",  "1/4 T", "1/8",  "1/8 T", "1/16", "1/16 T", "1/32", "1/32 T", "1/64", "1/64 T"};
constinit YKeywordTable<YADSR::kTempoSyncCount> TempoSyncNames{kTempoSyncKeywords};

// QuantizeTime branches on these positions: 1 is straight notes, 2 to 4 pick a triplet width, 5 to
// 7 a fixed grid. A name moved here without that code would select another grid.
constexpr const char* kADSRTempoSyncKeywords[YADSR::kADSRTempoSyncCount] = {
    "Off", "Straight", "Straight & Triplets (4)", "Straight & Triplets (8)", "Straight & Triplets (16)", "1/16",
    "1/8", "1/4"};
constinit YKeywordTable<YADSR::kADSRTempoSyncCount> ADSRTempoSyncNames{kADSRTempoSyncKeywords};

}  // namespace

const char* YADSR::GetTempoSyncName(std::int32_t index) { return TempoSyncNames.GetKeyword(index); }

const char* YADSR::GetADSRTempoSyncName(std::int32_t index) { return ADSRTempoSyncNames.GetKeyword(index); }

namespace {

// Everything a load may change but the tremolo generator (which puts itself back), kept aside so
// that a load that raises leaves the ADSR as it was.
struct SavedSettings {
  explicit SavedSettings(const YADSR& a)
      : edited(a.Edited),
        applied(a.Applied),
        attack(a.AttackEnvelope),
        release(a.ReleaseEnvelope),
        tempoSync(a.TempoSync),
        adsrTempoSync(a.ADSRTempoSync),
        switches{a.CustomShape,           a.ImmediateRelease,   a.TremoloInDecayStage,
                 a.TremoloInReleaseStage, a.TremoloRandomPhase, a.TremoloBySustain} {}

  // The switches are matched by position with the constructor's list, so a flag added on one side
  // needs the same index on the other. Applied goes back under the lock because Update hands it to
  // BuildShape there.
  void Restore(YADSR& a) const {
    a.Edited = edited;
    a.AttackEnvelope.Assign(attack);
    a.ReleaseEnvelope.Assign(release);
    a.TempoSync = tempoSync;
    a.ADSRTempoSync = adsrTempoSync;
    a.CustomShape = switches[0];
    a.ImmediateRelease = switches[1];
    a.TremoloInDecayStage = switches[2];
    a.TremoloInReleaseStage = switches[3];
    a.TremoloRandomPhase = switches[4];
    a.TremoloBySustain = switches[5];
    {
      YLocker locker(a.GetLock());
      a.Applied = applied;
    }
  }

  YADSR::Parameters edited;
  YADSR::Parameters applied;
  YEnvelope attack;
  YEnvelope release;
  std::int32_t tempoSync;
  std::int32_t adsrTempoSync;
  bool switches[6];
};

}  // namespace

void YADSR::Store(const YStoreContext& context) {
  if (context.IsSaving()) {
    StoreSettings(context);
    return;
  }
  // The snapshot is taken before StoreSettings reads a single value, and just for a load. The
  // handler puts it back, rebuilds the template and raises the same error again, so the caller
  // still sees a failed load.
  const SavedSettings saved(*this);
  try {
    StoreSettings(context);
  } catch (...) {
    saved.Restore(*this);
    // The template of the settings put back; the load's own error is the one passed on.
    try {
      Update();
    } catch (...) {
    }
    throw;
  }
}

void YADSR::StoreSettings(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  const Parameters defaults;
  // Works on Edited so that Applied, which the audio thread builds from, changes in one copy under
  // the lock near the end.
  Parameters& e = Edited;

  StoreDouble(context, "Attack", e.Attack, defaults.Attack);
  StoreDouble(context, "Release", e.Release, defaults.Release);
  // Has to come before the branch below, which on a load follows the value just read.
  StoreBool(context, "CustomShape", CustomShape, false);
  StoreBool(context, "ImmediateRelease", ImmediateRelease, true);

  if (CustomShape) {
    // The computed stages are neither written nor read: a load keeps them.
    for (auto [key, envelope] :
         {std::pair{"EnvelopeAttack", &AttackEnvelope}, std::pair{"EnvelopeRelease", &ReleaseEnvelope}}) {
      const YStoredSubItem child(context, YString::Literal(key));
      envelope->Store(child.Context(), true);
    }
  } else {
    StoreDouble(context, "Delay", e.Delay, defaults.Delay);
    StoreDouble(context, "Hold", e.Hold, defaults.Hold);
    StoreDouble(context, "HoldLevel", e.HoldLevel, defaults.HoldLevel);
    StoreDouble(context, "Decay", e.Decay, defaults.Decay);
    StoreDouble(context, "AttackShape", e.AttackShape, defaults.AttackShape);
    StoreDouble(context, "DecayShape", e.DecayShape, defaults.DecayShape);
    StoreDouble(context, "ReleaseShape", e.ReleaseShape, defaults.ReleaseShape);
    StoreDouble(context, "Sustain", e.Sustain, defaults.Sustain);
    StoreDouble(context, "Smoothing", e.Smoothing, defaults.Smoothing);
    if (!saving) {
      YLocker locker(Lock);
      // The drawn envelopes go back to their start shapes, so no drawing from earlier settings
      // survives a load of the computed form. BuildCustomShape reads them under the same lock.
      ResetAttackEnvelope();
      ResetReleaseEnvelope();
    }
  }

  StoreDouble(context, "Tremolo", e.Tremolo, defaults.Tremolo);
  StoreDouble(context, "TremoloRate", e.TremoloRate, defaults.TremoloRate);
  StoreDouble(context, "TremoloFadeIn", e.TremoloFadeIn, defaults.TremoloFadeIn);
  StoreBool(context, "TremoloInDecayStage", TremoloInDecayStage, false);
  StoreBool(context, "TremoloInReleaseStage", TremoloInReleaseStage, false);
  StoreBool(context, "TremoloRandomPhase", TremoloRandomPhase, false);
  StoreBool(context, "TremoloBySustain", TremoloBySustain, false);
  StoreKeyword(context, "TempoSync", TempoSync, TempoSyncNames, 0, 0);
  StoreKeyword(context, "ADSRTempoSync", ADSRTempoSync, ADSRTempoSyncNames, 0, 0);

  // An ADSR that is stored before SetUp has no generator yet, and the next block dereferences it.
  CreateTremoloShape();
  {
    // Loading without the item returns the tremolo shape to the generator's defaults.
    const YStoredSubItem child(context, YString("TremoloShape"));
    TremoloShape->Store(child.Context());
    child.RemoveIfEmpty();
  }

  if (!saving) {
    // Values beyond the parameters' ranges would give timelines no host can play and curves far
    // outside 0 to 1.
    for (std::int32_t i = 0; i < kParameterCount; ++i) {
      const ParameterInfo& info = GetParameterInfo(i);
      // One pass covers all fourteen values because operator[] and GetParameterInfo share their
      // index order: an Attack of 25 becomes 10, a TremoloRate of -3 becomes -2. It has to run
      // before Edited is copied into Applied.
      e[i] = std::clamp(e[i], info.Minimum, info.Maximum);
    }
  }
  {
    // The audio thread builds from Applied under the same lock.
    YLocker locker(Lock);
    Applied = Edited;
  }
  Presets->StoreCurrentPreset(context);
  if (!saving) {
    // Update builds the template at once; the flag also asks the modulator for a rebuild before
    // its next use.
    Changed = true;
    Update();
  }
}
