#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "modulation/arp/YArp.h"
#include "support/PluginFixtures.h"

// One MIDI message the arpeggiator sent to the host, at its absolute sample.
struct ArpEvent {
  std::int64_t time;
  std::uint8_t status, key, velocity;
  bool operator==(const ArpEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ArpEvent& e) {
  return out << e.time << (e.status >= 0x90 ? " on " : " off ") << int(e.key) << " ch" << (e.status & 15) << " v"
             << int(e.velocity);
}

// A plug-in that records what reaches its MIDI output, timed from the start of the run.
class ArpPlugin : public RecordingPlugin {
 public:
  using RecordingPlugin::RecordingPlugin;
  void SendMIDIEvent(std::int32_t offset, const std::uint8_t* message) override {
    events.push_back({blockStart + offset, message[0], message[1], message[2]});
  }
  void ResetAll() override {
    ++resetAlls;
    RecordingPlugin::ResetAll();
  }

  std::int64_t blockStart = 0;
  std::vector<ArpEvent> events;
  std::int32_t resetAlls = 0;
};

// A modulator that only counts the arpeggiator's resets.
class FakeLFO final : public YPluginFeature {
 public:
  void OnArpeggiatorReset() override { ++resets; }
  std::int32_t resets = 0;
};

// An arpeggiator on a recording plug-in at 48 kHz and 120 bpm, transport stopped, switched on.
class ArpFixture {
 public:
  ArpFixture() {
    plugin.sampleRate = 48000.0;
    plugin.transportRecord.tempo = 120.0;
    plugin.transportRecord.position = 0.0;
    plugin.transportRecord.flags = 0;
    arp.EnabledValue = true;
  }

  void Press(std::int32_t key, double velocity = 1.0) { Note(key, velocity, true); }
  void Release(std::int32_t key) { Note(key, 0.0, false); }
  void Note(std::int32_t key, double velocity, bool on) {
    YMIDINoteEvent note;
    note.key = static_cast<std::int8_t>(key);
    note.velocity = velocity;
    note.kind = on ? YMIDINoteEvent::NoteOn : YMIDINoteEvent::NoteOff;
    arp.GetNoteInput().ProcessNotePerformCore(note, true);
  }
  void Playing(bool on) {
    plugin.transportRecord.flags = on ? YTransportRecord::Playing : 0;
  }
  void SetTempo(double bpm) {
    arp.Tempo.Value.Assign(bpm);
    arp.Tempo.SyncApplied();
  }
  // Only this row of the note matrix, in every column.
  void OnlyNoteRow(std::int32_t row) { OnlyRow(arp.GetOrCreateBank(1)->Notes, row); }
  template <std::int32_t Rows>
  static void OnlyRow(std::uint8_t (&matrix)[Rows][YArpMatrices::kSteps], std::int32_t row) {
    for (std::int32_t r = 0; r < Rows; ++r) std::fill(std::begin(matrix[r]), std::end(matrix[r]), r == row ? 1 : 0);
  }

  // Runs samples in blocks whose lengths next() gives, the host position following (when it
  // plays) from where it stood, as a plug-in's sub-block loop moves it.
  void Play(std::int64_t samples, const std::function<std::int32_t()>& next) {
    const double start = plugin.transportRecord.position;
    const double beatsPerSample = plugin.transportRecord.tempo / 60.0 / plugin.sampleRate;
    std::int64_t done = 0;
    while (done < samples) {
      const std::int32_t n = static_cast<std::int32_t>(std::min<std::int64_t>(next(), samples - done));
      plugin.blockStart = now + done;
      if ((plugin.transportRecord.flags & YTransportRecord::Playing) != 0) {
        plugin.transportRecord.position = start + static_cast<double>(done) * beatsPerSample;
      }
      arp.Process(n);
      done += n;
    }
    now += samples;
    if ((plugin.transportRecord.flags & YTransportRecord::Playing) != 0) {
      plugin.transportRecord.position = start + static_cast<double>(samples) * beatsPerSample;
    }
  }
  void Play(std::int64_t samples, std::int32_t block = 64) {
    Play(samples, [block] { return block; });
  }

  // The events in time order, those of one time in the order they were sent.
  std::vector<ArpEvent> Timeline() const {
    std::vector<ArpEvent> sorted = plugin.events;
    std::stable_sort(sorted.begin(), sorted.end(), [](const ArpEvent& a, const ArpEvent& b) { return a.time < b.time; });
    return sorted;
  }
  std::vector<std::int32_t> NoteOnKeys() const {
    std::vector<std::int32_t> keys;
    for (const ArpEvent& e : Timeline()) {
      if ((e.status & 0xF0) == 0x90) keys.push_back(e.key);
    }
    return keys;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  ArpPlugin plugin{CreationInfoFor(module)};
  YArp arp{plugin};
  std::int64_t now = 0;
};
