/*
 * Checks the parameter definitions, help texts and note handling of a YLFO that lives inside a
 * plug-in from MakePlugin. The definition tests read a freshly made modulator, so they see its
 * defaults; one changes a modulator first and expects InitParameters to put it back. The note
 * tests share a fixture that sets the modulator up, enables it and selects envelope mode, then
 * pass notes to ProcessNote. What a note did is read back from the envelope voice, the
 * randomizer's value or the phase. Random draws come from the global SharedRandomState, so the
 * test that predicts a draw seeds it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/math/SharedRandomState.h"
#include "modulation/modulators/LFOFixtures.h"
#include "plugin/links/YParameterLink.h"
#include "support/StringPrinting.h"

namespace {

// Deduces the string's capacity, so names, help texts and value texts of different sizes can all
// be compared with std::string literals.
template <std::int32_t N>
std::string Text(const YStringT<N>& text) {
  return Printable(text);
}

// ---- Definitions -----------------------------------------------------------------------------

class LFODefinitions : public LFOTestBase, public ::testing::TestWithParam<std::int32_t> {};

// A parameter counts as defined when its name is not empty. The object exists either way, so with
// no buses the audio parameters can still be read and simply have no name.
TEST_P(LFODefinitions, TheAudioDrivenGroupsExistOnlyWithInputBuses) {
  const std::int32_t buses = GetParam();
  const bool audio = buses != 0;
  auto plugin = MakePlugin(buses, 1);
  YLFO& lfo = plugin->LFO(0);
  // Defined in every plug-in.
  for (const YParameter* p : std::vector<const YParameter*>{
           &lfo.Enabled, &lfo.Frequency, &lfo.SideChain, &lfo.MIDIResetParameter, &lfo.EnvelopePart.LFOModulation,
           &lfo.EnvelopePart.Trigger, &lfo.EnvelopePart.Phase, &lfo.EnvelopePart.IntervalSize,
           &lfo.RandomizerPart.LFOModulation, &lfo.RandomizerPart.Speed, &lfo.RandomizerPart.Smoothness,
           &lfo.RandomizerPart.Phase, &lfo.RandomizerPart.IntervalSize}) {
    EXPECT_FALSE(p->Name.IsEmpty());
  }
  // Only with audio inputs.
  for (const YParameter* p : std::vector<const YParameter*>{
           &lfo.FollowerPart.LFOModulation, &lfo.FollowerPart.Attack, &lfo.FollowerPart.Threshold,
           &lfo.FollowerPart.BandpassQ, &lfo.PitchModulation, &lfo.TransientModulation, &lfo.EnvelopePart.ThresholdOn,
           &lfo.EnvelopePart.DetectorHold, &lfo.EnvelopePart.BandpassMax, &lfo.PitchPart.LFOModulation,
           &lfo.PitchPart.DetectionMode, &lfo.PitchPart.FFTSize, &lfo.PitchPart.Shift.Cents,
           &lfo.PitchPart.AutoTuneDepth}) {
    // The comparison works both ways: a missing name fails with buses, and a name fails without
    // them. The message prints the name, which identifies the parameter in the second case.
    EXPECT_EQ(!p->Name.IsEmpty(), audio) << Text(p->Name);
  }
  // Audio inputs also make the audio gate the envelope's trigger source.
  EXPECT_EQ(lfo.EnvelopePart.TriggerSource, audio ? YLFOEnvelope::Audio : YLFOEnvelope::MIDI);
}

// 0 is the case without audio. 1 and 2 must give the same result, so the presence of a bus decides
// and not the number of buses.
INSTANTIATE_TEST_SUITE_P(InputBuses, LFODefinitions, ::testing::Values(0, 1, 2));

// Its tests make their plug-ins with one input bus, because many of the parameters they read are
// undefined without audio.
class LFODefinitionRows : public LFOTestBase, public ::testing::Test {};

TEST_F(LFODefinitionRows, RangesDefaultsAndCentresOfTheTrickyRows) {
  auto plugin = MakePlugin(1, 1);
  YLFO& lfo = plugin->LFO(0);
  struct Row {
    const char* what;
    // A reference into the live plug-in, not a copy, so the plug-in has to outlive the table.
    YNumericValue<double>& value;
    double min, max, defaultValue, centre;
  };
  YLFOFollower& f = lfo.FollowerPart;
  YLFOPitch& p = lfo.PitchPart;
  // The pitch limits hold base-ten logarithms: 1.30103 is log10(20), 4.30103 is log10(20000) and
  // 3.0 is log10(1000). The bandpass rows hold plain values from 20 to 20000, so the two kinds
  // must not be mixed when a row is edited.
  const Row rows[] = {
      {"Frequency", lfo.Frequency.Value, 0.001, 100.0, 1.0, 0.0},
      {"Level min", f.LevelMin.Value, -120.0, 0.0, -50.0, 0.0},
      {"Level max", f.LevelMax.Value, -120.0, 0.0, 0.0, 1.0},
      {"follower Threshold", f.Threshold.Value, 0.0, 1.0, 0.025, 0.0},
      {"follower Phase", f.Phase.Value, 0.0, 1.0, 0.75, -0.0},
      {"envelope Interval size", lfo.EnvelopePart.IntervalSize.Value, 0.0, 2.0, 0.5, -0.0},
      {"follower Bandpass max", f.BandpassMax.Value, 20.0, 20000.0, 20000.0, 1.0},
      {"envelope Bandpass max", lfo.EnvelopePart.BandpassMax.Value, 20.0, 20000.0, 20000.0, 1.0},
      {"Bandpass Q", f.BandpassQ.Value, 0.05, 10.0, 0.7071067811865476, 0.0},
      {"randomizer Speed", lfo.RandomizerPart.Speed.Value, -10.0, 10.0, 0.0, 0.5},
      {"Min frequency", p.MinFrequency.Value, 1.3010299956639813, 4.301029995663981, 1.3010299956639813, 0.0},
      {"Max frequency", p.MaxFrequency.Value, 1.3010299956639813, 4.301029995663981, 4.301029995663981, 1.0},
      {"Min recognized", p.MinRecognizedFrequency.Value, 1.3010299956639813, 4.301029995663981, 1.6989700043360187,
       0.0},
      {"Max recognized", p.MaxRecognizedFrequency.Value, 1.3010299956639813, 4.301029995663981, 3.0, 1.0},
      {"pitch Threshold", p.Threshold.Value, 0.0, 1.0, 0.1, 0.0},
      {"Detector Hold", lfo.EnvelopePart.DetectorHold.Value, 0.0, 10.0, 0.02, 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Exact comparison is intended here; a default that differs in its last bit fails.
    EXPECT_EQ(row.value.Min, row.min);
    EXPECT_EQ(row.value.Max, row.max);
    EXPECT_EQ(row.value.Default, row.defaultValue);
    EXPECT_EQ(row.value.Get(), row.defaultValue);
    EXPECT_EQ(row.value.Centre, row.centre);
    // -0.0 == 0.0 is true, so the comparison above cannot tell the two apart. The sign check is
    // what separates the follower phase and the interval size, at -0.0, from rows such as
    // Frequency at 0.0.
    EXPECT_EQ(std::signbit(row.value.Centre), std::signbit(row.centre));
  }
  // The choice and the power of two.
  EXPECT_EQ(Text(p.DetectionMode.ShortName), "PitchDetectionMode");
  EXPECT_EQ(Text(f.Threshold.ShortName), "Threshold");
  // An assertion that stops the test, because the next lines index Items up to 2 and a shorter
  // list would be read past its end.
  ASSERT_EQ(p.DetectionMode.Value.Count, 3);
  EXPECT_STREQ(p.DetectionMode.Value.Items[0], "Robust");
  EXPECT_STREQ(p.DetectionMode.Value.Items[2], "Loudest frequency");
  EXPECT_EQ(p.DetectionMode.Value.Get(), 0);
  EXPECT_EQ(p.FFTSize.Value.Min, 8);
  EXPECT_EQ(p.FFTSize.Value.Max, 14);
  EXPECT_EQ(p.FFTSize.Value.Default, 12);
  // The value is an exponent and the text shows the power: the default 12 gives 2^12 = 4096.
  EXPECT_EQ(Text(p.FFTSize.GetText()), "4096");
  // The linear thresholds are shown in decibels as 20 * log10(value): 0.025 gives -32.04, shown as
  // -32.0, and 0.1 in the next line gives -20.0.
  EXPECT_EQ(Text(f.Threshold.GetText()), "-32.0 dB");
  EXPECT_EQ(Text(p.Threshold.GetText()), "-20.0 dB");
  EXPECT_EQ(p.Shift.Octaves.Value.Min, -10);
  EXPECT_EQ(p.Shift.Semitones.Value.Max, 24);
  EXPECT_EQ(p.Shift.Cents.Value.Min, -100.0);
  // The envelope generator's seeded values are its parameters' defaults.
  YEnvelopeGeneratorParameters& env = lfo.EnvelopePart.GeneratorParameters;
  EXPECT_EQ(env.Attack.Value.Default, 0.02);
  EXPECT_EQ(env.Release.Value.Default, 0.2);
  EXPECT_EQ(env.Sustain.Value.Get(), 1.0);
  EXPECT_EQ(env.Decay.Value.Default, 0.01);
  EXPECT_EQ(env.TremoloRate.Value.Min, -2.0);
  // Another logarithmic value: 10^0.77815 is 6.
  EXPECT_EQ(env.TremoloRate.Value.Default, 0.7781512503836436);
}

TEST_F(LFODefinitionRows, HelpTextsAndTheNamedTexts) {
  auto plugin = MakePlugin(1, 1);
  YLFO& lfo = plugin->LFO(0);
  EXPECT_EQ(Text(lfo.Frequency.GetHelpText()), "<name>Frequency</name> defines the modulation speed.");
  EXPECT_EQ(Text(lfo.Enabled.GetHelpText()), "");
  EXPECT_EQ(Text(lfo.EnvelopePart.BandpassQ.GetHelpText()),
            "<name>Q</name> defines the bandwidth for the high-pass and low-pass filters.");
  // rfind with position 0 can match only at the start, so this is a prefix test and the rest of
  // the text may change freely.
  EXPECT_EQ(Text(lfo.PitchPart.Stabilization.GetHelpText()).rfind("<name>Stabilization</name> specifies", 0), 0u);
  EXPECT_EQ(Text(lfo.FollowerPart.Threshold.GetHelpText()).rfind("<name>Maximize</name>", 0), 0u);
  // Both phases must carry the same text, whatever it says; a change to one has to be made to the
  // other.
  EXPECT_EQ(lfo.RandomizerPart.Phase.GetHelpText(), lfo.FollowerPart.Phase.GetHelpText());
  // Both level ends end on the one example of the range.
  const std::string example =
      " For example if you set the minimum / maximum levels to -50dB ... -20dB, then an input level of -50dB or "
      "lower results in a value of 0% and an input level at -20dB or above results in 100%.";
  EXPECT_EQ(Text(lfo.FollowerPart.LevelMin.GetHelpText()),
            "<name>Level min</name> defines the minimum input level that is transformed into a modulator value of "
            "0%." + example);
  EXPECT_EQ(Text(lfo.FollowerPart.LevelMax.GetHelpText()),
            "<name>Level max</name> defines the maximum input level that is transformed into a modulator value of "
            "100%." + example);
  // The named texts come from the registry.
  EXPECT_EQ(Text(lfo.FollowerPart.Attack.GetHelpText()), "attack stub");
  EXPECT_EQ(Text(lfo.EnvelopePart.DetectorRelease.GetHelpText()), "release stub");
  EXPECT_EQ(Text(lfo.EnvelopePart.DetectorHold.GetHelpText()), "hold stub");
  EXPECT_EQ(Text(lfo.FollowerPart.RMSLength.GetHelpText()), "rms stub");
}

// Gives the modulator a link and several values that differ from the defaults, so that a field
// InitParameters skipped would keep its changed value and show up below.
TEST_F(LFODefinitionRows, InitParametersResetsALiveModulator) {
  auto plugin = MakePlugin(1, 1);
  YLFO& lfo = plugin->LFO(0);
  lfo.AppendLink(std::make_unique<YParameterLink>(plugin.get()));
  lfo.Mode = YLFO::Pitch;
  lfo.RestoreWhenDisabled = true;
  lfo.PhaseSyncGroup = 3;
  lfo.FollowerPart.Attack.Value.Assign(0.5);
  lfo.RandomizerPart.TrueRandom = true;
  lfo.FollowerChanged = true;
  // Repeated because the function also attaches handlers: if each run added a pair without
  // removing the last one, the count checked at the end would grow with the runs.
  for (int i = 0; i < 5; ++i) lfo.InitParameters();
  EXPECT_EQ(lfo.GetLinkCount(), 0);
  EXPECT_EQ(lfo.Mode, YLFO::Normal);
  EXPECT_FALSE(lfo.RestoreWhenDisabled);
  EXPECT_EQ(lfo.PhaseSyncGroup, 0);
  EXPECT_EQ(lfo.FollowerPart.Attack.Value.Get(), 0.01);
  EXPECT_FALSE(lfo.RandomizerPart.TrueRandom);
  EXPECT_FALSE(lfo.FollowerChanged.load());
  // One pair of handlers on "Enabled", however often it ran.
  EXPECT_EQ(lfo.Enabled.AppliedEvent.GetHandlerCount(), 2);
}

// ---- Notes -----------------------------------------------------------------------------------

class LFONotes : public LFOTestBase, public ::testing::Test {
 protected:
  // With no input buses the envelope's trigger source is MIDI, which the notes need to reach it.
  // Enabling and the envelope mode matter as well: a disabled modulator, or one in normal mode,
  // ignores the notes sent here.
  void SetUp() override {
    plugin = MakePlugin(0, 1);
    lfo = &plugin->LFO(0);
    lfo->Setup();
    lfo->Enabled.SetNormalized(1.0);
    lfo->Mode = YLFO::Envelope;
  }

  // 'T' when the note started the voice, 'R' when it released it, '-' otherwise; the voice then
  // runs on by 100 samples.
  char Send(bool on, std::int32_t held, std::int32_t key = 64, std::int32_t channel = 0) {
    YADSR::Voice& voice = lfo->EnvelopePart.Voice;
    // A marker value. Starting the voice writes a new TremoloStep, so finding another number after
    // the note means that it started.
    voice.TremoloStep = 12345.0;
    // Taken before the note, so a release already under way is not reported again. In the sequence
    // "TTR-" the last note-off finds the voice releasing and yields '-'.
    const bool wasReleasing = voice.ReleasePending || voice.InRelease;
    YMIDINoteEvent note;
    note.offset = 7;
    note.channel = static_cast<std::int8_t>(channel);
    note.key = static_cast<std::int8_t>(key);
    note.kind = on ? YMIDINoteEvent::NoteOn : YMIDINoteEvent::NoteOff;
    note.velocity = 1.0;
    // The count after this note, supplied by the caller. The single and legato actions depend on
    // it, so a sequence has to pass plausible counts: 1 for a first note-on, 0 for the last
    // note-off.
    note.channelHeldCount = held;
    note.keyHeldCount = on ? 1 : 0;
    lfo->ProcessNote(note);
    char result = '-';
    if (voice.TremoloStep != 12345.0) {
      result = 'T';
    } else if (!wasReleasing && (voice.ReleasePending || voice.InRelease)) {
      result = 'R';
    }
    lfo->EnvelopePart.ADSR.StepVoice(voice, 100.0);
    return result;
  }

  std::unique_ptr<LFOPlugin> plugin;
  // Points into the plug-in, which owns the modulator; valid as long as plugin is.
  YLFO* lfo = nullptr;
};

// Runs note sequences against pairs of start and stop actions. For the single pair, the note-on
// with count 1 gives 'T', counts 2 and 3 give nothing, and just the note-off that reaches 0 gives
// 'R'. For legato, count 1 gives nothing and count 2 starts the voice.
TEST_F(LFONotes, TheEnvelopeActionTable) {
  struct Row {
    const char* what;
    std::int32_t on, off;
    // Notes as '+' (on) or '-' (off), each with the count held after it.
    std::vector<std::pair<bool, std::int32_t>> notes;
    // One character for each note, in the same order, so a mismatch points at the note that
    // behaved differently.
    const char* expected;
    std::int32_t counter;
  };
  const Row rows[] = {
      {"single: three overlapping notes start once and stop at the last",
       YLFOEnvelope::StartSingle,
       YLFOEnvelope::StopSingle,
       {{true, 1}, {true, 2}, {true, 3}, {false, 2}, {false, 1}, {false, 0}},
       "T----R",
       0},
      {"legato retriggers only while another note is held",
       YLFOEnvelope::StartLegato,
       YLFOEnvelope::Ignore,
       {{true, 1}, {true, 2}, {false, 1}, {true, 2}, {false, 1}, {false, 0}},
       "-T-T--",
       0},
      {"start and stop on every note",
       YLFOEnvelope::Start,
       YLFOEnvelope::Stop,
       {{true, 1}, {true, 2}, {false, 1}, {false, 0}},
       "TTR-",
       0},
      {"forced starts ignore the held notes",
       YLFOEnvelope::StartForced,
       YLFOEnvelope::StopSingle,
       {{true, 1}, {true, 2}, {false, 1}, {false, 0}},
       "TT-R",
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    lfo->Setup();
    lfo->EnvelopePart.ActionOn = row.on;
    lfo->EnvelopePart.ActionOff = row.off;
    std::string seen;
    for (const auto& [on, held] : row.notes) seen += Send(on, held);
    EXPECT_EQ(seen, row.expected);
    EXPECT_EQ(lfo->EnvelopePart.HeldNotes, row.counter);
  }
}

// The counter is set to 3 and then 2 by hand, so its zeroing is visible. It happens even for a
// note-on that reports one held note, and for the action value 9 just as for Ignore.
TEST_F(LFONotes, IgnoreLeavesTheVoiceButZeroesTheCounter) {
  lfo->EnvelopePart.ActionOn = YLFOEnvelope::Ignore;
  lfo->EnvelopePart.ActionOff = 9;
  lfo->EnvelopePart.HeldNotes = 3;
  EXPECT_EQ(Send(true, 1), '-');
  EXPECT_EQ(lfo->EnvelopePart.HeldNotes, 0);
  lfo->EnvelopePart.HeldNotes = 2;
  EXPECT_EQ(Send(false, 0), '-');
  EXPECT_EQ(lfo->EnvelopePart.HeldNotes, 0);
}

// The modulator's Channel counts from 1 and the event's from 0, so Channel 2 accepts event channel
// 1 and rejects 0. The key range includes its ends: 72 starts the voice, while 59 and 73 do not.
TEST_F(LFONotes, TheChannelAndKeyFilterAndTheModesThatIgnoreNotes) {
  lfo->EnvelopePart.ActionOn = YLFOEnvelope::Start;
  lfo->EnvelopePart.Channel = 2;
  lfo->EnvelopePart.LowestNote = 60;
  lfo->EnvelopePart.HighestNote = 72;
  EXPECT_EQ(Send(true, 1, 64, 0), '-');
  EXPECT_EQ(Send(true, 1, 59, 1), '-');
  EXPECT_EQ(Send(true, 1, 73, 1), '-');
  EXPECT_EQ(Send(true, 1, 72, 1), 'T');
  // The audio source, another mode, a disabled or a held modulator: nothing.
  lfo->EnvelopePart.TriggerSource = YLFOEnvelope::Audio;
  // This note passes the channel and key filter, as do the ones below. One setting is changed at a
  // time and put back before the next, so each '-' has a single cause.
  EXPECT_EQ(Send(true, 1, 64, 1), '-');
  lfo->EnvelopePart.TriggerSource = YLFOEnvelope::MIDI;
  lfo->Mode = YLFO::Normal;
  EXPECT_EQ(Send(true, 1, 64, 1), '-');
  lfo->Mode = YLFO::Envelope;
  lfo->Held = true;
  EXPECT_EQ(Send(true, 1, 64, 1), '-');
  lfo->Held = false;
  lfo->Enabled.SetNormalized(0.0);
  EXPECT_EQ(Send(true, 1, 64, 1), '-');
}

TEST_F(LFONotes, ARandomizerOnNotesDrawsAtNoteOnsOnly) {
  lfo->Mode = YLFO::Random;
  lfo->RandomizerPart.RandomMode = YLFORandomizer::ChangeOnNote;
  // Seeded after SetUp, right before the note, so draws made while setting up cannot shift the
  // sequence. The local copy of the state then predicts the next draw.
  SharedRandomState = 1234567;
  std::uint64_t state = 1234567;
  const std::uint32_t r = NextRandom48(state);
  Send(true, 1);
  // Dividing by 2^32 - 1 maps the 32-bit draw onto 0 to 1 with both ends included.
  EXPECT_DOUBLE_EQ(lfo->RandomizerPart.CurrentValue, r / 4294967295.0);
  Send(false, 0);
  EXPECT_DOUBLE_EQ(lfo->RandomizerPart.CurrentValue, r / 4294967295.0);
  // Other random modes draw nothing at notes.
  lfo->RandomizerPart.RandomMode = YLFORandomizer::Smooth;
  const double before = lfo->RandomizerPart.CurrentValue;
  Send(true, 1);
  EXPECT_EQ(lfo->RandomizerPart.CurrentValue, before);
}

TEST_F(LFONotes, AMIDIResetMovesThePhaseOnlyOfAnEnabledModulator) {
  // The qualifier is needed: the trigger base has a Phase of its own, the position to jump to, and
  // plain lfo->Phase is the running phase of the modulator.
  lfo->YMIDITrigger::Phase = 0.25;
  lfo->Phase = 3.5;
  lfo->Enabled.SetNormalized(0.0);
  lfo->OnMIDIReset();
  EXPECT_EQ(lfo->Phase, 3.5);
  lfo->Enabled.SetNormalized(1.0);
  lfo->OnMIDIReset();
  EXPECT_EQ(lfo->Phase, 0.25);
  // Through the trigger's own note check.
  lfo->TriggerEnabled = true;
  // Moved away from 0.25 again, so that finding 0.25 afterwards proves the note itself caused the
  // reset.
  lfo->Phase = 2.0;
  Send(true, 1);
  EXPECT_EQ(lfo->Phase, 0.25);
}

// The modulator is already enabled by SetUp, so ArpReset is the one setting that differs between
// the two calls. Without it the phase stays at 3.5; with it the phase jumps to the trigger's 0.75.
TEST_F(LFONotes, TheArpeggiatorsResetMovesThePhaseOnlyWithArpResetOn) {
  lfo->YMIDITrigger::Phase = 0.75;
  lfo->Phase = 3.5;
  lfo->OnArpeggiatorReset();
  EXPECT_EQ(lfo->Phase, 3.5);
  lfo->ArpReset = true;
  lfo->OnArpeggiatorReset();
  EXPECT_EQ(lfo->Phase, 0.75);
}

}  // namespace
