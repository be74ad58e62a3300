/*
 * Connects a modulator to its plug-in: construction defines the parameters and attaches the change
 * handlers, and notes, resets, stored state and interface updates arrive through the overrides. A
 * note either draws a new random value or passes the envelope's filters and becomes an action on
 * its voice. The detector handlers only raise flags for block processing to consume. Both resets
 * take the phase from the MIDI trigger base.
 */
#include "modulation/modulators/YLFO.h"

#include <algorithm>

#include "foundation/math/SharedRandomState.h"
#include "foundation/system/Guard.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/threads/RelaxedAccess.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/links/YParameterLink.h"

namespace {

// The tempo-sync record divides its rate by "Count" and adds "Phase" to the song's phase.
constexpr std::uint8_t kSyncOptions = YTempoSync::PhaseOption | YTempoSync::CountOption | YTempoSync::LaterCountOption;

}  // namespace

// Members are built in declaration order; one that raises unwinds those before it, and the
// exception passes on.
YLFO::YLFO(YAudioPlugin& plugin)
    : YParameterList(&plugin),
      Plugin(plugin),
      ShapeParameters(std::make_unique<YGeneratorParameterBuilder>()),
      Sync(kSyncOptions) {
  InitParameters();
  Sync.CreateParameters(nullptr);
  Sync.UpdateRate();
  // Attached here because InitParameters can run again on a live modulator, while construction
  // happens once.
  for (YTimeParameter* p : {&FollowerPart.Attack, &FollowerPart.Release, &FollowerPart.Hold, &FollowerPart.RMSLength,
                            &FollowerPart.Delay}) {
    p->AppliedEvent.AddHandler(this, &YLFO::OnFollowerChanged);
  }
  for (YTimeParameter* p : {&EnvelopePart.DetectorAttack, &EnvelopePart.DetectorRelease, &EnvelopePart.DetectorHold,
                            &EnvelopePart.RMSLength}) {
    p->AppliedEvent.AddHandler(this, &YLFO::OnEnvelopeChanged);
  }
  for (YModulationHost* meters : {&FollowerMeters, &EnvelopeMeters}) {
    meters->Owner = &plugin;
    meters->InUse = true;
  }
}

// The members go in reverse order; the tracked-object base, last, detaches every handler that
// still names the modulator.
YLFO::~YLFO() = default;

bool YLFO::HasAudioInputs() const { return Plugin.GetInputBusCount() != 0; }

void YLFO::Setup(double, std::int32_t maximumLength) {
  maximumBlockLength = std::max(maximumLength, 0);
  Setup();
}

bool YLFO::TargetsParameter(const YParameterOwner&, const YParameterBase* parameter) const {
  for (const YParameterLink* link : Links) {
    if (link->GetTarget() == parameter) return true;
  }
  return false;
}

void YLFO::StoreParameters(const YStoreContext& context) {
  bool on = Enabled.Get();
  YParameterList::StoreParameters(context, on);
  if (context.IsSaving()) return;
  RelaxedStore(enabled, on);
  Enabled.Changed = true;
  // The loaded switch is where a later change starts from: no restore is due for the load.
  PreviousEnabled = on;
}

bool YLFO::HasStoredContent() const {
  return std::any_of(Links.begin(), Links.end(), [](const YParameterLink* link) { return link->ParameterEnabled; });
}

bool YLFO::CreateRangeParameters() {
  // Both calls finish before the test; joined directly with ||, a change in the first would skip
  // the second.
  const bool ranges = YParameterList::CreateRangeParameters();
  const bool shapes = ShapeParameters->UpdateParameters();
  if (ranges || shapes) {
    RegisterParameters();
    Plugin.MarkHostLayoutChanged();
  }
  return ranges || shapes;
}

void YLFO::PruneOptionalParameters() {
  YParameterList::PruneOptionalParameters();
  ShapeParameters->PruneParameters(Plugin.GetTopLevelPlugin());
}

void YLFO::ProcessNote(YMIDINoteEvent& note) {
  if (!enabled || Held) return;
  YMIDITrigger::ProcessNote(note);
  const bool on = note.kind == YMIDINoteEvent::NoteOn;
  if (note.kind != YMIDINoteEvent::NoteOn && note.kind != YMIDINoteEvent::NoteOff) return;
  if (Mode == Random) {
    if (on && RandomizerPart.RandomMode == YLFORandomizer::ChangeOnNote) {
      // The factor is 1/(2^32 - 1): 0x80000000 gives about 0.5. The top value would reach 1 and
      // becomes 0 instead, which keeps the result below 1.
      const std::uint32_t r = NextSharedRandom();
      RandomizerPart.CurrentValue = r == 0xFFFFFFFFu ? 0.0 : r * 2.3283064370807974e-10;
    }
    return;
  }
  YLFOEnvelope& e = EnvelopePart;
  if (Mode != Envelope || e.TriggerSource != YLFOEnvelope::MIDI) return;
  // Channel 0 accepts every channel; other values count from 1 while the note counts from 0, so 1
  // matches note channel 0.
  if (e.Channel != 0 && e.Channel != note.channel + 1) return;
  if (note.key < e.LowestNote || note.key > e.HighestNote) return;
  const std::int32_t action = on ? e.ActionOn : e.ActionOff;
  const std::int32_t held = note.channelHeldCount;
  const bool single = action == YLFOEnvelope::StartSingle || action == YLFOEnvelope::StopSingle;
  if (on && single) {
    // A note that finds others held on its channel is ignored. HeldNotes then counts first notes
    // across channels: with two channels playing it goes to 1, which starts the envelope, and to
    // 2, which does not.
    if (held > 1) return;
    if (e.HeldNotes++ != 0) return;
  } else if (on && action == YLFOEnvelope::StartLegato) {
    // A held count of 1 does nothing: legato acts only when notes overlap.
    if (held >= 2) ApplyEnvelopeAction(action, note.offset);
    return;
  } else if (!on && single) {
    if (held > 0) return;
    // Mirrors the start: releasing the first of two channels takes 2 to 1 and returns, the second
    // reaches 0 and stops. The floor at 0 lets a stop act even when no single start was counted.
    e.HeldNotes = std::max(e.HeldNotes - 1, 0);
    if (e.HeldNotes != 0) return;
  } else {
    // Other actions clear the count, so a later single start begins from 0.
    e.HeldNotes = 0;
  }
  ApplyEnvelopeAction(action, note.offset);
}

void YLFO::ApplyEnvelopeAction(std::int32_t action, std::int32_t offset) {
  YLFOEnvelope& e = EnvelopePart;
  switch (action) {
    case YLFOEnvelope::StartForced:
      e.Voice.Reset();
      [[fallthrough]];
    case YLFOEnvelope::StartSingle:
    case YLFOEnvelope::Start:
    case YLFOEnvelope::StartLegato:
      e.ADSR.Trigger(e.Voice, offset);
      break;
    case YLFOEnvelope::StopSingle:
    case YLFOEnvelope::Stop:
      e.ADSR.Release(e.Voice, offset, true);
      break;
    default:
      break;
  }
}

void YLFO::ProcessUpdate() {
  Guarded("YAudioPlugin::YLFO::ProcessUpdate", [this] {
    FollowerMeters.Update();
    EnvelopeMeters.Update();
    if (YLibraryGlobals::Get().IsRunning()) Generator.PostSettingsChanged(true);
  });
}

void YLFO::OnMIDIReset() {
  // The qualifier is needed because the modulator's own Phase hides the trigger's.
  if (enabled && !Held) Phase = YMIDITrigger::Phase;
}

void YLFO::OnArpeggiatorReset() {
  // Depends on the switch alone, so a disabled or held modulator moves its phase too.
  if (ArpReset) Phase = YMIDITrigger::Phase;
}
