/*
 * Turns one raw channel message into a call of the matching operation of the processor tree. The
 * sample offset becomes a musical position through the transport's tempo and the sample rate, then
 * the status byte picks the operation. Control changes take one more step that can join two
 * messages into a 14-bit value, so their result depends on what came before on the same channel.
 * All of it runs under Lock.
 */
#include "plugin/midi/YMIDIProcessor.h"

#include <algorithm>
#include <cmath>

#include "foundation/system/AudioThreadGuard.h"
#include "foundation/threads/YLocker.h"

namespace {

// 0 stays 0; otherwise (p - 1) / 127, so the top value is 126/127.
double PressureOf(std::uint8_t byte) {
  const std::int32_t p = byte & 0x7F;
  return p == 0 ? 0.0 : (p - 1) / 127.0;
}

}  // namespace

YMIDIProcessor::YMIDIProcessor() : YMIDIProcessor(48000.0) {}

// A rate of 0 is accepted: ProcessMIDIEvent then leaves positions unshifted instead of dividing by
// it.
YMIDIProcessor::YMIDIProcessor(double initialSampleRate) : sampleRate(initialSampleRate) {
  transportRecord.SetAtRest();
  // No sample position until the owner brings its first sub-block's.
  transportRecord.samplePosition = -1;
}

bool YMIDIProcessor::ProcessMIDIEvent(std::int32_t offset, const std::uint8_t* message) {
  if (message == nullptr) return false;
  return GuardedOnAudioThread("YMIDIProcessor::ProcessMIDIEvent", false, [&] {
    YLocker locker(Lock);
    const std::uint8_t status = message[0];
    if (status < 0x80 || status >= 0xF0) return false;
    const double tempo = transportRecord.tempo;
    double position = transportRecord.position;
    // Without a tempo or a rate (a plug-in not set up yet) the message keeps the sub-block's position.
    if (offset != 0 && tempo > 0.0 && sampleRate >= 1.0 && std::isfinite(tempo)) {
      // At 120 BPM and 48000 Hz an offset of 24000 samples adds 1.0, one beat.
      position += offset * tempo / (60.0 * sampleRate);
    }
    const std::int32_t channel = status & 0x0F;
    YMIDINoteEvent event;
    event.offset = offset;
    event.position = position;
    event.channel = static_cast<std::int8_t>(channel);
    switch (status & 0xF0) {
      case 0x80:
      case 0x90: {
        const std::uint8_t velocity = message[2] & 0x7F;
        event.key = static_cast<std::int8_t>(message[1] & 0x7F);
        // A note-on of velocity 0 is a note-off; a note-off keeps its release velocity.
        event.kind = (status & 0xF0) == 0x90 && velocity != 0 ? YMIDINoteEvent::NoteOn : YMIDINoteEvent::NoteOff;
        event.velocity = velocity / 127.0;
        ProcessNoteEvent(event, true);
        return true;
      }
      case 0xA0:
        event.key = static_cast<std::int8_t>(message[1] & 0x7F);
        event.kind = YMIDINoteEvent::Pressure;
        event.velocity = PressureOf(message[2]);
        ProcessAftertouch(event);
        return true;
      case 0xB0:
        return ProcessControlChange(offset, position, channel, message[1] & 0x7F, message[2] & 0x7F);
      case 0xC0:
        ProcessProgramChange(offset, position, channel, message[1]);
        return false;
      case 0xD0:
        event.key = -1;
        event.kind = YMIDINoteEvent::Pressure;
        event.velocity = PressureOf(message[1]);
        ProcessAftertouch(event);
        return true;
      default: {
        // The centre is 8192: 0 gives -1, 8192 gives 0 and 16383 gives 8191/8192, just below 1.
        const std::int32_t bend = (message[2] & 0x7F) << 7 | (message[1] & 0x7F);
        ProcessPitchBend(offset, position, channel, (bend - 8192) / 8192.0);
        return true;
      }
    }
  });
}

// Controllers 0 to 31 go out at once as 7 bits and are remembered; if the controller 32 above
// follows, the joined value goes out under the lower number. Controller 1 at 64 gives 63/126 =
// 0.5, and controller 33 at 0 then gives 8191/16382, again 0.5.
bool YMIDIProcessor::ProcessControlChange(std::int32_t offset, double position, std::int32_t channel,
                                          std::uint8_t number, std::uint8_t value) {
  YMIDIPendingMSB& pending = PendingMSB[channel];
  std::int32_t raw = value;
  double normalised = 0.0;
  if (number >= 32 && number <= 63 && number - 32 == pending.controller) {
    raw = pending.value << 7 | value;
    normalised = (std::max(raw, 1) - 1) / 16382.0;
    // The remembered half serves one join; another fine value without a new coarse one passes as a
    // controller of its own number.
    pending.controller = YMIDIPendingMSB::kNone;
    number = static_cast<std::uint8_t>(number - 32);
  } else {
    normalised = (std::max(raw, 1) - 1) / 126.0;
    if (number <= 31) {
      pending.controller = number;
      pending.value = value;
    }
  }
  if (number == 0) Banks[channel] = raw;
  return ProcessMIDIController(offset, position, channel, number, normalised);
}
