/*
 * Turns incoming notes, pedals, aftertouch, pitch bend and controller values into parameter
 * changes. The event methods also pass events to the base processor or, for notes and sustain, to
 * the arpeggiator when it has a routed input. They then walk the enabled controller features,
 * filter them by source and channel, and hand a 0 to 1 value to ApplyMIDIController or ApplyLive.
 * Notes leave state behind that later events read: the last note-on channel steers the controller
 * channel filter, and the last key and held-note count let a pitch bend recompute key-driven
 * parameters.
 */
#include <algorithm>

#include "foundation/math/Bounded.h"
#include "foundation/system/AudioThreadGuard.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/midi/YMIDINoteEvent.h"

namespace {

// Sources from here to kLastSource are indirect: 135 reads global controller slot 0 and 150 reads
// slot 15. The sources below are compared directly.
constexpr std::int32_t kFirstMainSource = 135;
constexpr std::int32_t kLastSource = 150;
constexpr std::int32_t kAftertouchSource = 128;
constexpr std::int32_t kPitchBendSource = 129;
constexpr std::int32_t kVelocitySource = 130;
constexpr std::int32_t kVelocityOnSource = 131;
constexpr std::int32_t kNoteOnOffSource = 132;
constexpr std::int32_t kNoteIndexSource = 133;
constexpr std::int32_t kNoteIndexOnSource = 134;
// A Trigger press ends this many samples later, by the release message it queues.
constexpr std::int32_t kTriggerReleaseTime = 1024;

// The setting counts channels from 1 and keeps 0 for all of them, while events count from 0:
// setting 3 accepts channel 2.
bool TakesNoteChannel(std::int32_t setting, std::int32_t channel) { return setting == 0 || setting == channel + 1; }

// The target moved to w; listeners hear of it only when it changed.
void SetAndNotify(YParameterBase& target, double w) {
  if (!target.SetNormalized(w)) return;
  target.SyncApplied();
  target.NotifyApplied();
}

// Both e and t describe the same controller position, e from -1 to 1 for modes that swing around a
// centre and t from 0 to 1 for modes that start at the stored value. The result is not clamped
// here; callers bound it.
double RangeModeValue(const YMIDIControllerFeature::Mapping& m, double e, double t) {
  const double v = m.value;
  const double r = m.range;
  const double h = r * 0.5;
  switch (m.rangeMode) {
    case 0:
      // The swing shrinks to the nearer edge, so it stays symmetric: v 0.8 with range 0.6 allows
      // only 0.2, giving 0.6 to 1.0.
      return v + e * std::min({v, 1.0 - v, h});
    case 1:
      // Here the centre moves instead, so the full range is kept: v 0.9 with range 0.6 is centred
      // on 0.7 and covers 0.4 to 1.0.
      return std::max(std::min(1.0 - h, v), h) + e * h;
    case 2:
      return v + std::min(r, 1.0 - v) * t;
    case 3:
      return v - std::min(r, v) * t;
    case 4:
      // Runs from the stored value to maxValue, downwards when maxValue is the smaller; range
      // plays no part.
      return v + (m.maxValue - v) * t;
    default:
      return v;
  }
}

}  // namespace

// Resolves one level of indirection only. A global slot that itself holds an indirect source
// yields -1, so slots cannot chain or loop, and -1 matches none of the sources the callers compare
// with.
std::int32_t YAudioPlugin::GetEffectiveSource(std::int32_t source) const {
  if (source < 0 || source > kLastSource) return -1;
  if (source >= kFirstMainSource) source = GetGlobalController(source - kFirstMainSource);
  return source >= kFirstMainSource ? -1 : source;
}

// Only performed notes can reach the arpeggiator; with perform false, the base processor handles
// the note even when an arpeggiator is routed.
void YAudioPlugin::ProcessNoteEvent(YMIDINoteEvent& note, bool perform) {
  YMIDIProcessorBase* arp = perform && arpeggiator ? arpeggiator->GetRoutedNoteInput() : nullptr;
  if (arp == nullptr) {
    YMIDIProcessorBase::ProcessNoteEvent(note, perform);
    return;
  }
  // With a channel of its own the arpeggiator plays beside the notes; "Off" takes them all.
  if (arpeggiator->GetRoutedNoteChannel() > 0) YMIDIProcessorBase::ProcessNoteEvent(note, perform);
  arp->ProcessNotePerformCore(note, perform);
}

void YAudioPlugin::ProcessSustainEvent(std::int32_t offset, double position, std::int32_t channel, bool down,
                                       double value) {
  YMIDIProcessorBase* arp = arpeggiator ? arpeggiator->GetRoutedNoteInput() : nullptr;
  if (arp == nullptr) {
    YMIDIProcessorBase::ProcessSustainEvent(offset, position, channel, down, value);
    return;
  }
  if (arpeggiator->GetRoutedNoteChannel() > 0) {
    YMIDIProcessorBase::ProcessSustainEvent(offset, position, channel, down, value);
    arp->ProcessSustain(offset, position, channel, down);
    return;
  }
  // The attached processors hear only the notes the arpeggiator plays, so for them the pedal is up.
  ForwardSustain(offset, position, channel, false, value);
  arp->ProcessSustain(offset, position, channel, down);
  // The arpeggiator and this processor's own sustain handling still get the real pedal state; only
  // the forwarded copy above is forced up.
  ProcessSustain(offset, position, channel, down);
}

void YAudioPlugin::ProcessNote(YMIDINoteEvent& note) {
  GuardedOnAudioThread("YAudioPlugin::ProcessNote", [&] {
    // The whole note under the processor's lock, which the MIDI dispatch already holds (re-entrant).
    YLocker locker(Lock);
    const bool on = note.kind != YMIDINoteEvent::NoteOff;
    const std::int32_t key = note.key;
    // Recorded before the enabled checks, so TakesControllerChannel can follow the playing channel
    // even while note controllers are off.
    if (on) lastNoteOnChannel = note.channel;
    if (controllersEnabled != 0) {
      for (YPluginFeature* feature : midiControllers) {
        YMIDIControllerFeature* controller = feature->AsMIDIController();
        if (controller == nullptr || !controller->IsEnabled()) continue;
        if (!TakesNoteChannel(controller->GetChannel(), note.channel)) continue;
        double x = 0.0;
        switch (GetEffectiveSource(controller->GetSource())) {
          case kVelocitySource:
            x = note.velocity;
            break;
          case kVelocityOnSource:
            // Note-offs skip this controller altogether, so the target keeps its note-on value;
            // kVelocitySource, in contrast, also applies the release velocity.
            if (!on) continue;
            x = note.velocity;
            break;
          case kNoteOnOffSource:
            x = on ? 1.0 : 0.0;
            break;
          case kNoteIndexSource:
            x = key * (1.0 / 127.0);
            break;
          case kNoteIndexOnSource:
            if (!on) continue;
            x = key * (1.0 / 127.0);
            break;
          default:
            continue;
        }
        // The number -1 says that no controller message caused this, which keeps a Trigger mapping
        // from queueing a release.
        ApplyMIDIController(*controller, x, note.channel, -1);
      }
    }
    if (noteControllersEnabled == 0) return;
    // Counted once per note, before any channel or mode filter. ProcessPitchBend moves key-driven
    // targets only while this is above zero.
    heldNoteCount += on ? 1 : -1;
    for (YPluginFeature* feature : noteControllers) {
      YNoteControllerFeature* controller = feature->AsNoteController();
      if (controller == nullptr || !controller->IsEnabled()) continue;
      if (!TakesNoteChannel(controller->GetChannel(), note.channel)) continue;
      const std::int32_t target = controller->GetTargetIndex();
      const std::int32_t noteKey = controller->GetNote();
      const std::int32_t mode = controller->GetMode();
      const bool octaves = mode == YNoteControllerFeature::OnOffAllOctaves || mode == YNoteControllerFeature::SwitchAllOctaves;
      // The double modulo keeps a negative note in range: -1 becomes 11 and matches keys 11, 23
      // and so on. Without the added 12 it would match no key.
      const bool keyMatches = octaves ? key % 12 == ((noteKey % 12) + 12) % 12 : key == noteKey;
      switch (mode) {
        case YNoteControllerFeature::Key:
        case YNoteControllerFeature::KeyInOctave:
        case YNoteControllerFeature::Linear:
        case YNoteControllerFeature::Logarithmic: {
          if (!on) break;
          double value = 0.0;
          if (controller->ComputeValue(key, PitchBend, value)) ApplyLive(target, value);
          // Remembered even when ComputeValue gives no value, and shared by all note controllers:
          // a later bend starts from the latest key that any key-driven controller accepted.
          lastNoteKey = static_cast<std::uint8_t>(key);
          break;
        }
        case YNoteControllerFeature::OnOff:
        case YNoteControllerFeature::OnOffAllOctaves:
          if (keyMatches) ApplyLive(target, on ? controller->GetMaxValue() : controller->GetValue());
          break;
        case YNoteControllerFeature::Switch:
        case YNoteControllerFeature::SwitchAllOctaves: {
          if (!on || !keyMatches) break;
          // The switch state is the parameter's own current value, so a change made elsewhere is
          // respected by the next press. A target outside the table reads as low and is then
          // dropped by ApplyLive.
          const bool high = target >= 0 && target < GetRowCount() && GetRow(target)->parameter->GetNormalized() >= 0.5;
          ApplyLive(target, high ? controller->GetValue() : controller->GetMaxValue());
          break;
        }
        case YNoteControllerFeature::Velocity:
        case YNoteControllerFeature::VelocityOn:
        case YNoteControllerFeature::VelocityOff:
          if (key < controller->GetNoteMin() || key > controller->GetNoteMax()) break;
          if (mode == YNoteControllerFeature::VelocityOn && !on) break;
          if (mode == YNoteControllerFeature::VelocityOff && on) break;
          // Interpolates between the two stored values: 0.2 and 0.6 at velocity 0.5 give 0.4. A
          // maximum below the minimum reverses the response.
          ApplyLive(target, controller->GetValue() + (controller->GetMaxValue() - controller->GetValue()) * note.velocity);
          break;
        default:
          break;
      }
    }
  });
}

void YAudioPlugin::ProcessAftertouch(YMIDINoteEvent& pressure) {
  GuardedOnAudioThread("YAudioPlugin::ProcessAftertouch", [&] {
    YMIDIProcessorBase::ProcessAftertouch(pressure);
    if (controllersEnabled == 0) return;
    for (YPluginFeature* feature : midiControllers) {
      YMIDIControllerFeature* controller = feature->AsMIDIController();
      if (controller == nullptr || !controller->IsEnabled()) continue;
      if (GetEffectiveSource(controller->GetSource()) != kAftertouchSource) continue;
      if (!TakesControllerChannel(controller->GetChannel(), pressure.channel)) continue;
      // For aftertouch the event's velocity field carries the pressure.
      ApplyMIDIController(*controller, pressure.velocity, pressure.channel, -1);
    }
  });
}

void YAudioPlugin::ProcessPitchBend(std::int32_t offset, double position, std::int32_t channel, double value) {
  GuardedOnAudioThread("YAudioPlugin::ProcessPitchBend", [&] {
    YMIDIProcessorBase::ProcessPitchBend(offset, position, channel, value);
    if (controllersEnabled != 0) {
      for (YPluginFeature* feature : midiControllers) {
        YMIDIControllerFeature* controller = feature->AsMIDIController();
        if (controller == nullptr || !controller->IsEnabled()) continue;
        if (GetEffectiveSource(controller->GetSource()) != kPitchBendSource) continue;
        if (!TakesControllerChannel(controller->GetChannel(), channel)) continue;
        // Maps a bend of -1 to 1 onto 0 to 1, so a centred wheel arrives as 0.5.
        ApplyMIDIController(*controller, value * 0.5 + 0.5, channel, -1);
      }
    }
    if (noteControllersEnabled == 0 || heldNoteCount <= 0) return;
    for (YPluginFeature* feature : noteControllers) {
      YNoteControllerFeature* controller = feature->AsNoteController();
      if (controller == nullptr || !controller->IsEnabled()) continue;
      if (!TakesNoteChannel(controller->GetChannel(), channel)) continue;
      // This range test relies on Key to Logarithmic being contiguous in the enum; a mode inserted
      // between them would start to follow the bend.
      if (controller->GetMode() < YNoteControllerFeature::Key || controller->GetMode() > YNoteControllerFeature::Logarithmic) continue;
      double out = 0.0;
      if (controller->ComputeValue(lastNoteKey, PitchBend, out)) ApplyLive(controller->GetTargetIndex(), out);
    }
  });
}

bool YAudioPlugin::ProcessMIDIController(std::int32_t offset, double position, std::int32_t channel,
                                         std::uint8_t number, double value) {
  GuardedOnAudioThread("YAudioPlugin::ProcessMIDIController", [&] {
    YMIDIProcessorBase::ProcessMIDIController(offset, position, channel, number, value);
    if (controllersEnabled == 0) return;
    for (YPluginFeature* feature : midiControllers) {
      YMIDIControllerFeature* controller = feature->AsMIDIController();
      if (controller == nullptr || !controller->IsEnabled()) continue;
      // Plain controller numbers are their own source values. An unresolved source is -1, which an
      // unsigned number can never equal.
      if (GetEffectiveSource(controller->GetSource()) != number) continue;
      if (!TakesControllerChannel(controller->GetChannel(), channel)) continue;
      ApplyMIDIController(*controller, value, channel, number);
    }
  });
  return true;
}

// An explicit setting decides alone. With setting 0, singleChannelControllers narrows the match to
// the channel of the last note-on; until a first note has set that channel, every channel passes.
bool YAudioPlugin::TakesControllerChannel(std::int32_t setting, std::int32_t channel) const {
  if (setting != 0) return setting == channel + 1;
  return singleChannelControllers == 0 || lastNoteOnChannel < 0 || channel == lastNoteOnChannel;
}

// Sets the live value, the stored normalized value and the MIDI-side record together. Rows outside
// the table are ignored, so callers may pass a controller's target index unchecked.
void YAudioPlugin::ApplyLive(std::int32_t row, double value) {
  if (row < 0 || row >= GetRowCount()) return;
  SetParameterLive(row, value);
  GetRow(row)->parameter->SetNormalized(value);
  SetParameterFromMIDI(row, value);
}

// Toggle is tested before trigger, and trigger before the continuous mapping, so a mapping with
// several flags takes the first matching branch. High means x of at least 0.5.
void YAudioPlugin::ApplyMIDIController(YMIDIControllerFeature& controller, double x, std::int32_t channel,
                                       std::int32_t number) {
  const YMIDIControllerFeature::Mapping m = controller.GetMapping();
  const std::int32_t row = controller.GetTargetIndex();
  const bool valid = row >= 0 && row < GetRowCount();
  YParameterBase* target = valid ? GetRow(row)->parameter : nullptr;
  const bool high = x >= 0.5;
  if (m.toggle) {
    if (!m.trigger) {
      // Flips on the rising edge only: 0.2, 0.7, 0.9, 0.3, 0.8 flips at 0.7 and at 0.8. The state
      // is exchanged before the target check, so it follows the controller even without a valid
      // target.
      const bool wasHigh = controller.ExchangeToggleState(high);
      if (wasHigh || !high) return;
    }
    if (target == nullptr) return;
    const double w = target->GetNormalized() < 0.5 ? 1.0 : 0.0;
    SetAndNotify(*target, w);
    SetParameterFromMIDI(row, w);
    return;
  }
  if (m.trigger) {
    // A trigger knows only the two ends of the mapping. In mode 2 with value 0.2 and range 0.5, a
    // press gives 0.7 and a release 0.2; invert swaps them.
    const double s = (high != m.invert) ? 1.0 : -1.0;
    const double w = UnitBounded(RangeModeValue(m, s, s * 0.5 + 0.5));
    // Only a controller message comes back by number: other sources stay on until a value below 0.5.
    if (high && number >= 0 && number < 128 && channel >= 0 && channel < 16) {
      // A control change with value 0 on the same channel and number. It comes back as a low
      // value, so it ends the press without queueing another release.
      const std::uint8_t release[4] = {static_cast<std::uint8_t>(0xB0 | channel), static_cast<std::uint8_t>(number), 0,
                                       1};
      ScheduleMIDIEvent(kTriggerReleaseTime, release);
    }
    if (target == nullptr) return;
    SetAndNotify(*target, w);
    SetParameterFromMIDI(row, w);
    return;
  }
  // Inverting mirrors around the centre: x 0.75 gives e 0.5 and t 0.75, or inverted e -0.5 and t
  // 0.25.
  const double e = m.invert ? 1.0 - 2.0 * x : 2.0 * x - 1.0;
  const double w = UnitBounded(RangeModeValue(m, e, e * 0.5 + 0.5));
  if (target == nullptr) return;
  if (m.interpolated) {
    // Interpolated mappings go through the live path and skip the change notification that
    // SetAndNotify sends.
    SetParameterLive(row, w);
    target->SetNormalized(w);
  } else {
    SetAndNotify(*target, w);
  }
  // Runs for both paths, even when SetAndNotify found the value unchanged.
  SetParameterFromMIDI(row, w);
}
