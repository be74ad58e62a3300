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

constexpr const char* kTempoSyncKeywords[YADSR::kTempoSyncCount] = {
    "Off", "32",  "32 T",  "16",  "16 T",   "8",    "8 T",    "4",    "4 T",    "2",    "2 T",    "1",     "1 T",
    "1/2", "1/2 T", "1/4", "1/4 T", "1/8", "1/8 T", "1/16", "1/16 T", "1/32", "1/32 T", "1/64", "1/64 T"};
constinit YKeywordTable<YADSR::kTempoSyncCount> TempoSyncNames{kTempoSyncKeywords};

constexpr const char* kADSRTempoSyncKeywords[YADSR::kADSRTempoSyncCount] = {
    "Off", "Straight", "Straight & Triplets (4)", "Straight & Triplets (8)", "Straight & Triplets (16)",
    "1/16", "1/8", "1/4"};
constinit YKeywordTable<YADSR::kADSRTempoSyncCount> ADSRTempoSyncNames{kADSRTempoSyncKeywords};

// Stage times beyond the parameters' range would give timelines no host can play.
void StoreTime(const YStoreContext& context, const char* key, double& value, double defaultValue) {
  StoreDouble(context, YString::Literal(key), value, defaultValue);
  if (!context.IsSaving()) value = std::clamp(value, 0.0, YADSR::kMaximumTime);
}

}  // namespace

const char* YADSR::GetTempoSyncName(std::int32_t index) { return TempoSyncNames.GetKeyword(index); }

const char* YADSR::GetADSRTempoSyncName(std::int32_t index) { return ADSRTempoSyncNames.GetKeyword(index); }

void YADSR::Store(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  const Parameters defaults;
  Parameters& e = Edited;

  StoreTime(context, "Attack", e.Attack, defaults.Attack);
  StoreTime(context, "Release", e.Release, defaults.Release);
  StoreBool(context, YString("CustomShape"), CustomShape, false);
  StoreBool(context, YString("ImmediateRelease"), ImmediateRelease, true);

  if (CustomShape) {
    // The computed stages are neither written nor read: a load keeps them.
    for (auto [key, envelope] : {std::pair{"EnvelopeAttack", &AttackEnvelope}, std::pair{"EnvelopeRelease", &ReleaseEnvelope}}) {
      const YString name = YString::Literal(key);
      YXMLItem absent(name);
      envelope->Store(context.WithItem(&StoredSubItem(context, name, absent)), true);
    }
  } else {
    StoreTime(context, "Delay", e.Delay, defaults.Delay);
    StoreTime(context, "Hold", e.Hold, defaults.Hold);
    StoreDouble(context, YString("HoldLevel"), e.HoldLevel, defaults.HoldLevel);
    StoreTime(context, "Decay", e.Decay, defaults.Decay);
    StoreDouble(context, YString("AttackShape"), e.AttackShape, defaults.AttackShape);
    StoreDouble(context, YString("DecayShape"), e.DecayShape, defaults.DecayShape);
    StoreDouble(context, YString("ReleaseShape"), e.ReleaseShape, defaults.ReleaseShape);
    StoreDouble(context, YString("Sustain"), e.Sustain, defaults.Sustain);
    StoreDouble(context, YString("Smoothing"), e.Smoothing, defaults.Smoothing);
    if (!saving) {
      YLocker locker(Lock);
      ResetAttackEnvelope();
      ResetReleaseEnvelope();
    }
  }

  StoreDouble(context, YString("Tremolo"), e.Tremolo, defaults.Tremolo);
  StoreDouble(context, YString("TremoloRate"), e.TremoloRate, defaults.TremoloRate);
  StoreTime(context, "TremoloFadeIn", e.TremoloFadeIn, defaults.TremoloFadeIn);
  StoreBool(context, YString("TremoloInDecayStage"), TremoloInDecayStage, false);
  StoreBool(context, YString("TremoloInReleaseStage"), TremoloInReleaseStage, false);
  StoreBool(context, YString("TremoloRandomPhase"), TremoloRandomPhase, false);
  StoreBool(context, YString("TremoloBySustain"), TremoloBySustain, false);
  StoreKeyword(context, YString("TempoSync"), TempoSync, TempoSyncNames, 0, 0);
  StoreKeyword(context, YString("ADSRTempoSync"), ADSRTempoSync, ADSRTempoSyncNames, 0, 0);

  CreateTremoloShape();
  {
    // Loading without the item returns the tremolo shape to the generator's defaults.
    YXMLItem absent(YString("TremoloShape"));
    YXMLItem& child = StoredSubItem(context, YString("TremoloShape"), absent);
    TremoloShape->Store(context.WithItem(&child));
    RemoveEmptySubItem(context, child);
  }

  {
    // The audio thread builds from Applied under the same lock.
    YLocker locker(Lock);
    Applied = Edited;
  }
  Presets->StoreCurrentPreset(context);
  if (!saving) {
    Changed = true;
    Update();
  }
}
