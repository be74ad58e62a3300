#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin/midi/MIDIRecorder.h"
#include "plugin/midi/YMIDIOutput.h"

namespace {

using Message = std::array<std::uint8_t, 3>;

// The notes of a scenario only: the other logged calls are the controllers that drove it.
std::vector<std::string> Notes(const MIDIRecorder& recorder) {
  std::vector<std::string> notes;
  for (const std::string& line : recorder.log)
    if (line.rfind("note", 0) == 0) notes.push_back(line);
  return notes;
}

TEST(MIDIDispatch, NoteScenariosGiveTheCallsAndCountsOfThePedalRules) {
  struct Row {
    const char* name;
    bool sustainHandling;
    std::vector<Message> messages;
    std::vector<std::string> expected;
  };
  const Row rows[] = {
      {"note on and off on channel 3", true, {{0x93, 60, 100}, {0x83, 60, 64}},
       {"note 3 60 on 100 1/1 0", "note 3 60 off 64 0/0 0"}},
      {"velocity-0 note-on", true, {{0x90, 60, 100}, {0x90, 60, 0}},
       {"note 0 60 on 100 1/1 0", "note 0 60 off 0 0/0 0"}},
      {"double note-on", true, {{0x90, 60, 90}, {0x90, 60, 91}, {0x80, 60, 0}, {0x80, 60, 0}},
       {"note 0 60 on 90 1/1 0", "note 0 60 on 91 2/2 0", "note 0 60 off 0 1/1 0", "note 0 60 off 0 0/0 0"}},
      {"sustain hold and release",
       true,
       {{0x90, 60, 90}, {0x91, 64, 90}, {0xB0, 64, 127}, {0x80, 60, 10}, {0x90, 67, 90}, {0x81, 64, 10},
        {0x90, 60, 80}, {0x80, 60, 10}, {0xB5, 64, 0}},
       {"note 0 60 on 90 1/1 0", "note 1 64 on 90 1/1 0", "note 0 60 off 10 1/1 1", "note 0 67 on 90 1/2 1",
        "note 1 64 off 10 1/1 1", "note 0 60 on 80 2/3 1", "note 0 60 off 10 2/3 1",
        // One note-off per held-back instance, on the note's own channel, velocity 0.
        "note 0 60 off 0 1/2 0", "note 0 60 off 0 0/1 0", "note 1 64 off 0 0/0 0"}},
      {"sostenuto after the note-on",
       true,
       {{0x90, 60, 90}, {0xB0, 66, 127}, {0x90, 62, 90}, {0x80, 60, 0}, {0x80, 62, 0}, {0xB0, 66, 0}},
       {"note 0 60 on 90 1/1 0", "note 0 62 on 90 1/2 0", "note 0 60 off 0 1/2 1", "note 0 62 off 0 0/1 0",
        "note 0 60 off 0 0/0 0"}},
      {"sostenuto with sustain",
       true,
       {{0x90, 60, 90}, {0xB0, 66, 127}, {0xB0, 64, 127}, {0x80, 60, 0}, {0xB0, 66, 0}, {0xB0, 64, 0}},
       {"note 0 60 on 90 1/1 0", "note 0 60 off 0 1/1 1", "note 0 60 off 0 0/0 0"}},
      {"all notes off over several channels",
       true,
       {{0x90, 60, 90}, {0x92, 62, 90}, {0x92, 64, 90}, {0xB2, 64, 127}, {0x82, 64, 0}, {0x95, 70, 90},
        {0xB9, 123, 0}, {0x92, 62, 90}},
       {"note 0 60 on 90 1/1 0", "note 2 62 on 90 1/1 0", "note 2 64 on 90 1/2 0", "note 2 64 off 0 1/2 1",
        "note 5 70 on 90 1/1 1", "note 0 60 off 0 0/0 0", "note 2 62 off 0 0/1 0", "note 2 64 off 0 0/0 0",
        "note 5 70 off 0 0/0 0",
        // The reset left the pedal up and every count at 0.
        "note 2 62 on 90 1/1 0"}},
      {"mono mode on", true, {{0x93, 60, 90}, {0x94, 61, 90}, {0x94, 61, 90}, {0xB0, 126, 0}},
       {"note 3 60 on 90 1/1 0", "note 4 61 on 90 1/1 0", "note 4 61 on 90 2/2 0", "note 3 60 off 0 0/0 0",
        "note 4 61 off 0 1/1 0", "note 4 61 off 0 0/0 0"}},
      {"note-off of a key not held", true, {{0x90, 60, 90}, {0x80, 61, 5}},
       {"note 0 60 on 90 1/1 0", "note 0 61 off 5 0/1 1"}},
      // Its note-on came before a reset: the pedal has nothing of that key to hold back, and the
      // channel's other notes keep their counts.
      {"stray note-off under the sustain pedal",
       true,
       {{0x90, 60, 90}, {0x90, 64, 90}, {0xB0, 64, 127}, {0x80, 61, 0}, {0xB0, 64, 0}, {0x80, 60, 0}, {0x80, 64, 0}},
       {"note 0 60 on 90 1/1 0", "note 0 64 on 90 1/2 0", "note 0 61 off 0 0/2 1", "note 0 60 off 0 0/1 0",
        "note 0 64 off 0 0/0 0"}},
      {"stray note-off under the sustain pedal while the key is struck again",
       true,
       {{0x90, 60, 90}, {0xB0, 64, 127}, {0x80, 60, 0}, {0x80, 60, 0}, {0x90, 60, 90}, {0xB0, 64, 0}, {0x80, 60, 0}},
       {"note 0 60 on 90 1/1 0", "note 0 60 off 0 1/1 1", "note 0 60 off 0 1/1 1", "note 0 60 on 90 2/2 1",
        // The key struck again is still down: the pedal releases only the one it held.
        "note 0 60 off 0 1/1 0", "note 0 60 off 0 0/0 0"}},
      {"sustain handling off", false, {{0x90, 60, 90}, {0xB0, 64, 127}, {0x80, 60, 0}, {0xB0, 64, 0}},
       {"note 0 60 on 90 1/1 0", "note 0 60 off 0 0/0 0"}},
  };
  for (const Row& row : rows) {
    MIDIRecorder recorder;
    recorder.SustainHandling = row.sustainHandling;
    for (const Message& m : row.messages) recorder.Send(m[0], m[1], m[2]);
    EXPECT_EQ(Notes(recorder), row.expected) << row.name;
  }
}

TEST(MIDIDispatch, DataBytesBecomeTheNormalisedValuesOfEachKind) {
  struct Row {
    Message message;
    const char* call;  // "" when the message is ignored
    double value;
    bool result;
  };
  const Row rows[] = {
      {{0xE0, 0x00, 0x40}, "bend 0 0", 0.0, true},
      {{0xE1, 0x7F, 0x7F}, "bend 1 0", 8191.0 / 8192.0, true},
      {{0xE0, 0x00, 0x00}, "bend 0 0", -1.0, true},
      // Bytes with the top bit set are taken as 7 bits: no bend beyond the range.
      {{0xE0, 0xFF, 0xFF}, "bend 0 0", 8191.0 / 8192.0, true},
      {{0xD2, 0, 0}, "pressure 2 -1", 0.0, true},
      {{0xD2, 1, 0}, "pressure 2 -1", 0.0, true},
      {{0xD2, 127, 0}, "pressure 2 -1", 126.0 / 127.0, true},
      {{0xA3, 60, 64}, "pressure 3 60", 63.0 / 127.0, true},
      {{0xA3, 0xBC, 0xFF}, "pressure 3 60", 126.0 / 127.0, true},
      {{0xB0, 20, 0}, "cc 0 20", 0.0, false},
      {{0xB0, 20, 1}, "cc 0 20", 0.0, false},
      {{0xB0, 20, 64}, "cc 0 20", 0.5, false},
      {{0xB0, 20, 127}, "cc 0 20", 1.0, false},
      // A controller number beyond 127 is not one of the special sources above the controllers.
      {{0xB0, 0x80 | 7, 127}, "cc 0 7", 1.0, true},
      {{0xB0, 64, 64}, "cc 0 64", 0.5, true},
      {{0xC4, 9, 0}, "program 4 9", 0.0, false},
      {{0xF8, 0, 0}, "", 0.0, false},
      {{0xF0, 0x7E, 0}, "", 0.0, false},
      {{0x40, 60, 100}, "", 0.0, false},
  };
  for (const Row& row : rows) {
    MIDIRecorder recorder;
    const bool result = recorder.Send(row.message[0], row.message[1], row.message[2]);
    const std::string text = std::to_string(row.message[0]) + " " + std::to_string(row.message[1]) + " " +
                             std::to_string(row.message[2]);
    EXPECT_EQ(result, row.result) << text;
    if (row.call[0] == '\0') {
      EXPECT_TRUE(recorder.log.empty()) << text;
      continue;
    }
    ASSERT_FALSE(recorder.log.empty()) << text;
    EXPECT_EQ(recorder.log[0], row.call) << text;
    EXPECT_DOUBLE_EQ(recorder.values[0], row.value) << text;
  }
}

TEST(MIDIDispatch, TheSustainPedalIsDownFromValue64AndFromTheThreshold) {
  MIDIRecorder recorder;
  recorder.Send(0xB0, 64, 63);
  EXPECT_FALSE(recorder.SustainDown);
  recorder.Send(0xB0, 64, 64);
  EXPECT_TRUE(recorder.SustainDown);
  recorder.ProcessMIDIController(0, 0.0, 0, 64, 0.4999);
  EXPECT_FALSE(recorder.SustainDown);
  recorder.ProcessMIDIController(0, 0.0, 0, 64, 0.5);
  EXPECT_TRUE(recorder.SustainDown);
  recorder.Send(0xB0, 66, 64);
  EXPECT_TRUE(recorder.SostenutoDown);
}

TEST(MIDIDispatch, AMessageIsPlacedByItsOffsetAtTheTempoAndRate) {
  MIDIRecorder recorder;
  recorder.transportRecord.position = 8.0;
  recorder.Send(0x90, 60, 100, 24000);
  recorder.Send(0x80, 60, 100, 0);
  EXPECT_EQ(recorder.positions, (std::vector<double>{9.0, 8.0}));
  // Without a rate (an owner not set up) or a tempo the message stays at the sub-block's position.
  recorder.sampleRate = 0.0;
  recorder.Send(0x90, 60, 100, 24000);
  recorder.sampleRate = 48000.0;
  recorder.transportRecord.tempo = -1.0;
  recorder.Send(0x90, 60, 100, 24000);
  EXPECT_EQ(recorder.positions, (std::vector<double>{9.0, 8.0, 8.0, 8.0}));
}

TEST(MIDIDispatch, FourteenBitPairsJoinOnTheirOwnChannelAndSetTheBank) {
  struct Row {
    const char* name;
    std::vector<Message> messages;
    std::vector<std::string> calls;
    std::vector<double> values;
    std::int32_t bank0;
    std::int32_t bank1;
  };
  const Row rows[] = {
      {"MSB then LSB, then a lone LSB",
       {{0xB0, 7, 100}, {0xB0, 39, 5}, {0xB0, 39, 6}},
       {"cc 0 7", "cc 0 7", "cc 0 39"},
       {99.0 / 126.0, ((100 << 7 | 5) - 1) / 16382.0, 5.0 / 126.0},
       0,
       0},
      {"bank select",
       {{0xB0, 0, 1}, {0xB0, 32, 5}},
       {"cc 0 0", "cc 0 0"},
       {0.0, (133 - 1) / 16382.0},
       133,
       0},
      {"a pair split over two channels does not join",
       {{0xB0, 7, 100}, {0xB1, 39, 5}, {0xB0, 39, 5}},
       {"cc 0 7", "cc 1 39", "cc 0 7"},
       {99.0 / 126.0, 4.0 / 126.0, ((100 << 7 | 5) - 1) / 16382.0},
       0,
       0},
      {"banks per channel, a controller between MSB and LSB",
       {{0xB1, 0, 2}, {0xB1, 20, 0}, {0xB1, 32, 1}, {0xB0, 0, 3}},
       {"cc 1 0", "cc 1 20", "cc 1 32", "cc 0 0"},
       {1.0 / 126.0, 0.0, 0.0, 2.0 / 126.0},
       3,
       2},
  };
  for (const Row& row : rows) {
    MIDIRecorder recorder;
    for (const Message& m : row.messages) recorder.Send(m[0], m[1], m[2]);
    EXPECT_EQ(recorder.log, row.calls) << row.name;
    ASSERT_EQ(recorder.values.size(), row.values.size()) << row.name;
    for (std::size_t i = 0; i < row.values.size(); ++i)
      EXPECT_DOUBLE_EQ(recorder.values[i], row.values[i]) << row.name << " " << i;
    EXPECT_EQ(recorder.Banks[0], row.bank0) << row.name;
    EXPECT_EQ(recorder.Banks[1], row.bank1) << row.name;
  }
}

TEST(MIDIDispatch, AResetKeepsTheChannelStateButNotTheNotes) {
  MIDIRecorder recorder;
  recorder.Send(0xB3, 0, 4);
  recorder.Send(0xB3, 7, 127);
  recorder.Send(0xB3, 10, 1);
  recorder.Send(0xE3, 0, 0);
  recorder.Send(0xB0, 64, 127);
  recorder.Send(0x93, 60, 100);
  recorder.Send(0xB3, 1, 9);
  recorder.Reset();
  EXPECT_EQ(recorder.Banks[3], 4);
  EXPECT_EQ(recorder.Volume, 1.0);
  EXPECT_EQ(recorder.Pan, -1.0);
  EXPECT_EQ(recorder.PitchBend, -1.0);
  EXPECT_FALSE(recorder.SustainDown);
  EXPECT_FALSE(recorder.IsChannelInUse(3));
  EXPECT_EQ(recorder.GetNoteCount(YMIDIProcessorBase::HeldNotes, 3, 60), 0);
  EXPECT_EQ(recorder.ChannelHeldCounts[3], 0);
  // The pending MSB of controller 1 survives the reset and joins.
  recorder.log.clear();
  recorder.Send(0xB3, 33, 0);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"cc 3 1"}));
}

class RecordingOutput final : public YMIDIOutput {
 public:
  void SendMIDIEvent(std::int32_t offset, const std::uint8_t* message) override {
    sent.push_back({offset, message[0], message[1], message[2], message[3]});
  }
  std::vector<std::array<std::int32_t, 5>> sent;
};

TEST(MIDIOutput, SendNoteBuildsTheFourBytes) {
  struct Row {
    std::int32_t channel;
    std::int32_t key;
    double velocity;
    bool on;
    std::array<std::int32_t, 5> sent;
  };
  const Row rows[] = {
      {2, 60, 0.5, true, {7, 0x92, 60, 64, 1}},
      {15, 127, 0.0, false, {7, 0x8F, 127, 0, 1}},
      // Halves round to the even neighbour.
      {0, 1, 1.5 / 127.0, true, {7, 0x90, 1, 2, 1}},
      {0, 1, 2.5 / 127.0, true, {7, 0x90, 1, 2, 1}},
      {0, 1, 1.0, true, {7, 0x90, 1, 127, 1}},
      // Nothing spills into the status or another byte.
      {18, 200, 2.0, true, {7, 0x92, 72, 127, 1}},
      {-1, -1, -0.5, false, {7, 0x8F, 127, 0, 1}},
      {0, 60, std::nan(""), true, {7, 0x90, 60, 0, 1}},
  };
  for (const Row& row : rows) {
    RecordingOutput output;
    output.SendNote(7, row.channel, row.key, row.velocity, row.on);
    ASSERT_EQ(output.sent.size(), 1u);
    EXPECT_EQ(output.sent[0], row.sent) << row.channel << " " << row.key << " " << row.velocity;
  }
}

}  // namespace
