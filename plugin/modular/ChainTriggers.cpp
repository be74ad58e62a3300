/*
 * Decides which notes a step of the chain takes and turns notes, a controller or the sustain pedal
 * into notes for a processor's module. AcceptsNote is a pure test of the processor's filter
 * settings. TriggerFromNote records each note-on's velocity and time in tables shared by the whole
 * chain, and a later note-off reads them to work out how loud to play. The controller and sustain
 * triggers remember their last state and act only on a change, through TriggerNotes.
 */
#include <algorithm>
#include <cmath>

#include "foundation/math/SharedRandomState.h"
#include "platform/PlatformClock.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"

namespace {

// From this probability up no random number is drawn and the trigger passes.
constexpr double kCertain = 0.9999999999;

bool IsNoteNumber(std::int32_t key) { return key >= 0 && key < 128; }

std::uint8_t VelocityByte(double velocity) {
  // Written as a negated comparison so that NaN gives 0 as well. 0.5 gives 64, and values above
  // 1.0 stop at 127.
  if (!(velocity > 0.0)) return 0;
  return static_cast<std::uint8_t>(std::min(std::lrint(velocity * 127.0), 127L));
}

}  // namespace

bool YAudioPluginModular::AcceptsNote(std::int32_t step, const YMIDINoteEvent& note) const {
  const Processor* processor = GetStepProcessor(step);
  if (processor == nullptr || processor->GetPlugin() == nullptr) return false;
  // Channel 0 in the settings accepts any channel. Other settings count from 1 while the note
  // counts from 0, so a setting of 3 takes note channel 2.
  if (processor->midiChannel != 0 && processor->midiChannel != note.channel + 1) return false;
  if (note.key < processor->noteMin || note.key > processor->noteMax) return false;
  if ((SustainDown ? processor->passWhileSustainDown : processor->passWhileSustainUp) == 0) return false;
  const long velocity = std::lrint(note.velocity * 127.0);
  if (velocity < processor->velocityMin || velocity > processor->velocityMax) return false;
  return !processor->GetPlugin()->IsBypassed();
}

bool YAudioPluginModular::AcceptsNote(std::int32_t step, const YProcessingContext& context) const {
  YMIDINoteEvent note;
  // Clamped before the narrowing to 8 bits, which could otherwise turn a large value into a
  // different valid one. A velocity of 100 becomes 100/127, which the other overload rounds back
  // to 100.
  note.channel = static_cast<std::int8_t>(std::clamp(context.note.channel, 0, 127));
  note.key = static_cast<std::int8_t>(std::clamp(context.note.key, -1, 127));
  note.kind = YMIDINoteEvent::NoteOn;
  note.velocity = context.note.velocity / 127.0;
  return AcceptsNote(step, note);
}

bool YAudioPluginModular::Processor::TriggerFromNote(const YMIDINoteEvent& note) {
  if (triggerProbability < kCertain) {
    const std::uint32_t draw = NextSharedRandom();
    // Scales the draw to 0 up to but not including 1. With a probability of 0.25, a draw of
    // 0x80000000 gives 0.5 and the note is refused before anything is recorded.
    const double r = draw == 0xFFFFFFFFu ? 0.0 : draw * 0x1p-32;
    if (triggerProbability < r) return false;
  }
  YAudioPluginModular& chain = chainOwner;
  const std::int32_t key = note.key;
  if (note.kind == YMIDINoteEvent::NoteOn) {
    // Recorded even when note-on triggering is off, because a trigger on note-off needs the
    // velocity and the start time.
    if (IsNoteNumber(key)) {
      chain.noteVelocities[key] = static_cast<float>(note.velocity);
      chain.noteOnTimes[key] = platform::MillisecondTicks();
    }
    return triggerNoteOn != 0;
  }
  if (note.kind != YMIDINoteEvent::NoteOff || triggerNoteOff == 0 || !module || !IsNoteNumber(key)) return true;

  YMIDINoteEvent played = note;
  played.kind = YMIDINoteEvent::NoteOn;
  double velocity = note.velocity;
  // A note-off often carries no velocity, and a note-on of zero would be silent, so a value below
  // 1e-5 is replaced even without the override.
  if (triggerVelocityOverride != 0 || velocity < 1e-5) {
    switch (triggerVelocitySource) {
      case ConstantVelocity: velocity = 1.0; break;
      case LengthVelocity: {
        // Taken in 32 bits, so a note held across the clock's wrap still counts its own time.
        const std::uint32_t held = platform::MillisecondTicks() - chain.noteOnTimes[key];
        velocity = triggerVelocityPerSecond * 0.001 * static_cast<double>(held);
        // A negative rate counts down from 1: at -0.5 per second, 500 ms give -0.25 and so 0.75. A
        // positive 0.5 gives 0.25 for the same time.
        if (velocity < 0.0) velocity += 1.0;
        velocity = std::clamp(velocity, 0.0, 1.0);
        break;
      }
      default: velocity = chain.noteVelocities[key]; break;
    }
  }
  // VelocityByte rounds to an integer, which has no defined result for infinity.
  if (!std::isfinite(velocity)) velocity = 0.0;
  played.velocity = velocity;
  module->ProcessNotePerformCore(played, true);
  // A MIDI note-off for the note just started: channel 2 and key 60 give 0x82 and 60.
  const std::uint8_t message[4] = {static_cast<std::uint8_t>(0x80 | (note.channel & 0x0F)), static_cast<std::uint8_t>(key),
                                   VelocityByte(velocity), 1};
  module->ScheduleMIDIEvent(plugin_calls::GetSubBlockOffset(*module), message);
  return false;
}

// The off switch plays the opposite of the on switch: on a change to true, onSwitch sends a
// note-on and offSwitch a note-off, and on a change to false the reverse. With both set, both are
// sent, in that order.
void YAudioPluginModular::Processor::TriggerNotes(std::uint8_t onSwitch, std::uint8_t offSwitch, bool state,
                                                   std::int32_t offset, double position, std::int32_t channel) {
  if (!module || (onSwitch == 0 && offSwitch == 0)) return;
  YMIDINoteEvent note;
  note.offset = offset;
  note.position = position;
  note.channel = static_cast<std::int8_t>(channel & 0x0F);
  note.key = 60;
  note.velocity = 1.0;
  if (onSwitch != 0) {
    note.kind = state ? YMIDINoteEvent::NoteOn : YMIDINoteEvent::NoteOff;
    module->ProcessNotePerformCore(note, true);
  }
  if (offSwitch != 0) {
    note.kind = state ? YMIDINoteEvent::NoteOff : YMIDINoteEvent::NoteOn;
    module->ProcessNotePerformCore(note, true);
  }
}

bool YAudioPluginModular::Processor::TriggerFromController(std::int32_t offset, double position, std::int32_t channel,
                                                           std::uint8_t controller, double value) {
  if (controller != triggerController) return true;
  const std::uint8_t state = value >= 0.5 ? 1 : 0;
  // Values of 0.6 and then 0.8 are one state, so only the first triggers. The state is kept up to
  // date even when both switches are off.
  if (state != controllerState) {
    controllerState = state;
    TriggerNotes(triggerControllerOn, triggerControllerOff, state != 0, offset, position, channel);
  }
  return true;
}

bool YAudioPluginModular::Processor::TriggerFromSustain(std::int32_t offset, double position, std::int32_t channel,
                                                        bool down) {
  const std::uint8_t state = down ? 1 : 0;
  if (state != sustainState) {
    sustainState = state;
    TriggerNotes(triggerSustainOn, triggerSustainOff, down, offset, position, channel);
  }
  return true;
}

void YAudioPluginModular::Processor::ApplyMIDIFilter() {
  if (!module) return;
  *module->EnabledSwitch = enableMIDIInput != 0;
  module->EnabledChanged = true;
  // Channels 1 to 16 select one bit, so 10 gives 1 << 9. Any other setting opens all channels and
  // also keeps the shift in range.
  module->ChannelMask = midiChannel <= 0 || midiChannel > 16 ? 0xFFFFFFFFu : 1u << (midiChannel - 1);
  module->LowestKey = static_cast<std::int8_t>(std::clamp(noteMin, 0, 127));
  module->HighestKey = static_cast<std::int8_t>(std::clamp(noteMax, 0, 127));
}
