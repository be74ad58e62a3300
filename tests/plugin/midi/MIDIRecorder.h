#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "plugin/midi/YMIDIProcessor.h"

// A MIDI processor that logs what reaches its own operations, one line a call, and lets the
// base handle it as usual.
class MIDIRecorder : public YMIDIProcessor {
 public:
  // "note <channel> <key> on|off <velocity × 127> <key count>/<channel count> <pedal>".
  void ProcessNote(YMIDINoteEvent& note) override {
    char line[96];
    std::snprintf(line, sizeof(line), "note %d %d %s %ld %d/%d %d", note.channel, note.key,
                  note.kind == YMIDINoteEvent::NoteOn ? "on" : "off", std::lround(note.velocity * 127.0),
                  note.keyHeldCount, note.channelHeldCount, note.pedal ? 1 : 0);
    log.emplace_back(line);
    positions.push_back(note.position);
  }
  void ProcessAftertouch(YMIDINoteEvent& pressure) override {
    Add("pressure", pressure.channel, pressure.key, pressure.velocity);
    YMIDIProcessor::ProcessAftertouch(pressure);
  }
  bool ProcessMIDIController(std::int32_t offset, double position, std::int32_t channel, std::uint8_t controller,
                             double value) override {
    Add("cc", channel, controller, value);
    return YMIDIProcessor::ProcessMIDIController(offset, position, channel, controller, value);
  }
  void ProcessProgramChange(std::int32_t offset, double position, std::int32_t channel,
                            std::uint8_t program) override {
    Add("program", channel, program, 0.0);
    YMIDIProcessor::ProcessProgramChange(offset, position, channel, program);
  }
  void ProcessPitchBend(std::int32_t offset, double position, std::int32_t channel, double value) override {
    Add("bend", channel, 0, value);
    YMIDIProcessor::ProcessPitchBend(offset, position, channel, value);
  }

  bool Send(std::uint8_t status, std::uint8_t first, std::uint8_t second, std::int32_t offset = 0) {
    const std::uint8_t message[4] = {status, first, second, 0};
    return ProcessMIDIEvent(offset, message);
  }

  std::vector<std::string> log;
  std::vector<double> positions;
  // The value of each logged call but the notes, in order.
  std::vector<double> values;

 private:
  void Add(const char* kind, std::int32_t channel, std::int32_t number, double value) {
    log.push_back(std::string(kind) + " " + std::to_string(channel) + " " + std::to_string(number));
    values.push_back(value);
  }
};
