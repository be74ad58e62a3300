// The stored form of one modulator on its own item: keys, defaults, legacy forms, the resets of the
// groups an item does not describe, and the range checks of loaded values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "modulation/modulators/LFOFixtures.h"
#include "storage/tree/DisableYBX.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// Saving and loading both go through YLFO::Store; what Saving or Loading makes of the item decides
// the direction. A change to Store can therefore affect both at once.
class LFOStore : public LFOTestBase, public ::testing::Test {
 protected:
  std::unique_ptr<LFOPlugin> Make(std::int32_t buses, bool feedback = false) {
    auto plugin = MakePlugin(buses, 1);
    plugin->SetFeedbackChannelsEnabled(feedback);
    return plugin;
  }
  // Saves into a new item and gives it as text, so two modulators can be compared by what they
  // store instead of field by field.
  static std::string Saved(YLFO& lfo) {
    YXMLItem item("LFO0");
    lfo.Store(Saving(item));
    return TreeText(item);
  }
  // The item is not const because loading works on it: a child opened for reading may be added and
  // then removed again.
  static void Load(YLFO& lfo, YXMLItem& item) { lfo.Store(Loading(item)); }
};

template <class P>
void Set(P& parameter, double value) {
  // Takes the value in the parameter's own unit, such as -60 for a level or 5000 for a band limit,
  // with no conversion from 0..1.
  parameter.Value.Put(value);
}

// The list's range switch starts off and its stored default is on, so a fresh modulator writes it.
TEST_F(LFOStore, ADefaultModulatorWritesFrequencyModeAndTheRangeSwitch) {
  // The number of input buses must make no difference to what a fresh modulator writes.
  for (std::int32_t buses : {0, 1, 2}) {
    SCOPED_TRACE(buses);
    auto plugin = Make(buses);
    YXMLItem item("LFO0");
    plugin->LFO(0).Store(Saving(item));
    // The store's own default is 0.1, the parameter's 1.
    EXPECT_EQ(StoredAttributes(item), (std::vector<std::string>{"Frequency=5:1", "Mode=6:Normal", "ParameterRangesEnabled=3:0"}));
    EXPECT_EQ(item.FindSubItem(YString("MIDIReset")), nullptr);
  }
}

TEST_F(LFOStore, AnEmptyItemLoadsTheStoreDefaults) {
  auto plugin = Make(1);
  YLFO& lfo = plugin->LFO(0);
  // The fields that the load should reset start from values other than the expected ones, so an
  // untouched field cannot pass for a reset one.
  lfo.Mode = YLFO::Random;
  lfo.EnvelopePart.ActionOff = YLFOEnvelope::Ignore;
  lfo.EnvelopePart.TriggerSource = YLFOEnvelope::MIDI;
  lfo.EnvelopePart.Channel = 5;
  lfo.EnvelopePart.HighestNote = 100;
  lfo.ParameterRangesEnabled = true;
  // Cleared first so that the two directions can be told apart: saving has to leave the flag down,
  // loading has to raise it.
  plugin->SetParameterFlag(YAudioPluginBase::ListsChanged, false);
  YXMLItem saved("LFO0");
  lfo.Store(Saving(saved));
  EXPECT_EQ(plugin->GetParameterFlags() & YAudioPluginBase::ListsChanged, 0);
  lfo.Held = true;
  lfo.Suspended = true;
  YXMLItem item("LFO0");
  Load(lfo, item);
  // The next block applies scheduled values at once.
  EXPECT_NE(plugin->GetParameterFlags() & YAudioPluginBase::ListsChanged, 0);
  // The store's default, not the parameter's 1, and it must reach the edited and the applied value
  // alike.
  EXPECT_EQ(lfo.Frequency.GetEdited(), 0.1);
  EXPECT_EQ(lfo.Frequency.GetApplied(), 0.1);
  EXPECT_EQ(lfo.Mode, YLFO::Normal);
  EXPECT_EQ(lfo.EnvelopePart.ActionOff, YLFOEnvelope::StopSingle);
  EXPECT_EQ(lfo.EnvelopePart.TriggerSource, YLFOEnvelope::Audio);
  // No "Parameter" child: the range switch goes off.
  EXPECT_FALSE(lfo.ParameterRangesEnabled);
  EXPECT_FALSE(lfo.Held);
  EXPECT_FALSE(lfo.Suspended);
  // Kept whatever the mode.
  EXPECT_EQ(lfo.EnvelopePart.Channel, 5);
  EXPECT_EQ(lfo.EnvelopePart.HighestNote, 100);
  // Opening "MIDIReset" added an empty child, which the store removed again.
  EXPECT_EQ(item.FindSubItem(YString("MIDIReset")), nullptr);
}

// Words are matched without regard to case, and an unknown, empty or absent one gives Normal. With
// inputs, a stored "Enabled" overrides the word: "1" turns "Random" into Follower, and "0" turns
// "Pitch" into Normal.
TEST_F(LFOStore, ModeWordsAndTheLegacyEnvelopeSwitch) {
  struct Row {
    std::int32_t buses;
    const char* mode;  // null: absent
    const char* enabled;  // "Envelope"/"Enabled"; null: absent
    std::int32_t expected;
  };
  for (const Row row : {Row{1, "random", nullptr, YLFO::Random}, Row{1, "MIDI ENVELOPE", nullptr, YLFO::Envelope},
                        Row{1, "Bogus", nullptr, YLFO::Normal}, Row{1, "", nullptr, YLFO::Normal},
                        Row{1, "Normal ", nullptr, YLFO::Normal}, Row{1, nullptr, nullptr, YLFO::Normal},
                        Row{1, "Random", "1", YLFO::Follower}, Row{1, "Pitch", "0", YLFO::Normal},
                        // Without inputs a stored "Envelope" is not read.
                        Row{0, "Random", "1", YLFO::Random}}) {
    SCOPED_TRACE(testing::Message() << row.buses << " " << (row.mode ? row.mode : "-") << " "
                                    << (row.enabled ? row.enabled : "-"));
    auto plugin = Make(row.buses);
    YXMLItem item("LFO0");
    // Null leaves the attribute out altogether, which is a different case from the empty text in
    // one of the rows.
    if (row.mode != nullptr) item.SetAttribute(YString("Mode"), TextValue(YString::Literal(row.mode)));
    if (row.enabled != nullptr) {
      item.AddSubItem(YString("Envelope"))->SetAttribute(YString("Enabled"), TextValue(YString::Literal(row.enabled)));
    }
    Load(plugin->LFO(0), item);
    EXPECT_EQ(plugin->LFO(0).Mode, row.expected);
  }
}

TEST_F(LFOStore, BandPassLimitsAreStoredAsTheirLogarithm) {
  auto plugin = Make(1);
  YLFO& lfo = plugin->LFO(0);
  // This mode brings the "Envelope" group into the item; despite its name, the group holds the
  // follower's values.
  lfo.Mode = YLFO::Follower;
  Set(lfo.FollowerPart.BandpassMin, 1000.0);
  YXMLItem item("LFO0");
  lfo.Store(Saving(item));
  YXMLItem* envelope = item.FindSubItem(YString("Envelope"));
  ASSERT_NE(envelope, nullptr);
  // log10(1000) is 3, stored as a double.
  EXPECT_EQ(StoredAttribute(*envelope, YString("BandPassMin")), "5:3");

  // Loading raises 10 to the stored number. 4.301029995 comes out about 3e-5 Hz short of 20 kHz
  // and becomes exactly 20000; 1.30103 comes out about 2e-7 Hz above 20 and becomes 20. The rows
  // with 300 and -300 give 1e300 and 1e-300, which end on the upper and the lower bound, and a NaN
  // ends on the lower one.
  struct Row {
    double stored;
    double expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Within 1e-4 Hz of a bound the bound itself; 4.30102999 is 2.6e-4 Hz short of 20 kHz.
  for (const Row row : {Row{4.301029995663981, 20000.0}, Row{4.301029995, 20000.0},
                        Row{4.30102999, 19999.999739164046}, Row{1.30103, 20.0},
                        Row{3.0, 1000.0}, Row{300.0, 20000.0}, Row{-300.0, 20.0}, Row{nan, 20.0}}) {
    SCOPED_TRACE(row.stored);
    envelope->SetAttribute(YString("BandPassMin"), DoubleValue(row.stored));
    Load(lfo, item);
    // A bound has to be hit exactly, since that is what is tested; in between, the rounding of the
    // power is allowed for.
    if (row.expected == 20.0 || row.expected == 20000.0) {
      EXPECT_EQ(lfo.FollowerPart.BandpassMin.GetEdited(), row.expected);
    } else {
      EXPECT_NEAR(lfo.FollowerPart.BandpassMin.GetEdited(), row.expected, 1e-6);
    }
    EXPECT_EQ(lfo.FollowerPart.BandpassMin.GetApplied(), lfo.FollowerPart.BandpassMin.GetEdited());
  }
  envelope->SetAttribute(YString("BandPassMax"), DoubleValue(4.301029995663981));
  Load(lfo, item);
  EXPECT_EQ(lfo.FollowerPart.BandpassMax.GetEdited(), 20000.0);
}

TEST_F(LFOStore, LoadedValuesAreBroughtIntoTheirRanges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto plugin = Make(2, true);
  YLFO& lfo = plugin->LFO(0);
  // The first row selects Pitch, because a load resets the groups of the modes it does not select.
  // The other rows carry values that their fields cannot hold.
  struct Row {
    const char* child;  // null: the modulator's item
    const char* key;
    YVariant value;
  };
  const std::vector<Row> rows = {
      {nullptr, "Mode", TextValue(YString("Pitch"))},
      {nullptr, "Frequency", DoubleValue(nan)},
      {nullptr, "PhaseSyncGroup", Int32Value(-7)},
      {"Pitch", "FFTSize", Int32Value(40)},
      {"Pitch", "ShiftOctaves", Int32Value(1000)},
      {"Pitch", "ShiftSemitones", Int32Value(-1000)},
      {"Pitch", "PitchDetectionMode", TextValue(YString("Nonsense"))},
      {"Pitch", "Speed", DoubleValue(5.0)},
      {"Pitch", "MinFrequency", DoubleValue(-1e300)},
      {"Envelope", "FeedbackChannel", Int32Value(-3)},
  };
  YXMLItem item("LFO0");
  for (const Row& row : rows) {
    // Rows that name the same child must share it, so the child is added only the first time.
    YXMLItem* target = row.child ? item.GetOrAddSubItem(YString::Literal(row.child)) : &item;
    target->SetAttribute(YString::Literal(row.key), row.value);
  }
  // Starts at 2, so that the 0 expected below proves that an unknown word resets the choice
  // instead of leaving it alone.
  lfo.PitchPart.DetectionMode.Value.Assign(2);
  Load(lfo, item);
  const YLFOPitch& p = lfo.PitchPart;
  EXPECT_EQ(lfo.Mode, YLFO::Pitch);
  // A NaN has no nearer end, so the stored default takes its place here. Finite values go to the
  // end they passed: an FFT size of 40 becomes 14, and a speed of 5 becomes 1.
  EXPECT_EQ(lfo.Frequency.GetEdited(), 0.1);
  EXPECT_EQ(lfo.PhaseSyncGroup, 0);
  EXPECT_EQ(lfo.FeedbackChannel, 0);
  EXPECT_EQ(p.FFTSize.Value.Get(), 14);
  EXPECT_EQ(p.Shift.Octaves.Value.Get(), p.Shift.Octaves.Value.Max);
  EXPECT_EQ(p.Shift.Semitones.Value.Get(), p.Shift.Semitones.Value.Min);
  EXPECT_EQ(p.DetectionMode.Value.Get(), 0);
  EXPECT_EQ(p.Speed.GetEdited(), 1.0);
  EXPECT_EQ(p.MinFrequency.GetEdited(), YLFOPitch::kLowest);

  // Out of range the other way, and a note range from an edited file.
  YXMLItem other("LFO0");
  // Loaded into the same modulator, so the Pitch mode has to give way too. 1e9 comes down to 100
  // and channel 99 to 16; the note limits -5 and 500 become 0 and 127.
  other.SetAttribute(YString("Frequency"), DoubleValue(1e9));
  other.SetAttribute(YString("Mode"), TextValue(YString("MIDI Envelope")));
  YXMLItem* midi = other.AddSubItem(YString("MIDIEnvelope"));
  midi->SetAttribute(YString("MIDIChannel"), Int32Value(99));
  midi->SetAttribute(YString("MIDINoteMin"), Int32Value(-5));
  midi->SetAttribute(YString("MIDINoteMax"), Int32Value(500));
  midi->SetAttribute(YString("ActionOn"), TextValue(YString("Stop")));
  Load(lfo, other);
  EXPECT_EQ(lfo.Frequency.GetEdited(), 100.0);
  EXPECT_EQ(lfo.EnvelopePart.Channel, 16);
  EXPECT_EQ(lfo.EnvelopePart.LowestNote, 0);
  EXPECT_EQ(lfo.EnvelopePart.HighestNote, 127);
  EXPECT_EQ(lfo.EnvelopePart.ActionOn, YLFOEnvelope::Stop);
}

// Two sets of defaults are at work. A fresh modulator has speed 0.75 and threshold 0.1, which
// differ from the store's 1 and 0 and are therefore written; a Pitch item without these keys loads
// 1 and 0. Making the sets equal would change what is written or what such an item loads.
TEST_F(LFOStore, PitchStoreDefaultsDifferFromTheParameterDefaults) {
  auto plugin = Make(1);
  YLFO& lfo = plugin->LFO(0);
  lfo.Mode = YLFO::Pitch;
  YXMLItem item("LFO0");
  lfo.Store(Saving(item));
  YXMLItem* pitch = item.FindSubItem(YString("Pitch"));
  ASSERT_NE(pitch, nullptr);
  EXPECT_EQ(StoredAttributes(*pitch), (std::vector<std::string>{"MaxFrequencyRec=5:3", "Stabilization=5:0.01",
                                                                 "Speed=5:0.75", "Threshold=5:0.1"}));
  // Names the mode but has no "Pitch" child, so what is read back are the store's defaults.
  YXMLItem bare("LFO0");
  bare.SetAttribute(YString("Mode"), TextValue(YString("Pitch")));
  Load(lfo, bare);
  EXPECT_EQ(lfo.PitchPart.Speed.GetEdited(), 1.0);
  EXPECT_EQ(lfo.PitchPart.Threshold.GetEdited(), 0.0);
  EXPECT_NEAR(lfo.PitchPart.MaxRecognizedFrequency.GetEdited(), YLFOPitch::kHighest, 1e-12);
}

TEST_F(LFOStore, CustomDetectorShapesOnlyForTheCustomModes) {
  // Goes through the attack modes by number. The comparison with Custom below holds only as long
  // as the custom modes come last.
  for (std::int32_t attackMode = YLevelDetectorSettings::Extreme; attackMode <= YLevelDetectorSettings::CustomLogarithmic;
       ++attackMode) {
    SCOPED_TRACE(attackMode);
    auto plugin = Make(1);
    YLFO& lfo = plugin->LFO(0);
    lfo.Mode = YLFO::Envelope;
    // The detector settings live in the engine. Setup does not run here, so the engine has to be
    // made by hand before it is dereferenced.
    lfo.CreateFollowerEngine();
    lfo.GetFollowerEngine()->DetectorSettings.AttackMode = attackMode;
    YXMLItem item("LFO0");
    lfo.Store(Saving(item));
    YXMLItem* advanced = item.FindSubItem(YString("Envelope"))->FindSubItem(YString("Advanced"));
    ASSERT_NE(advanced, nullptr);
    EXPECT_EQ(advanced->FindSubItem(YString("CustomAttackShape")) != nullptr,
              attackMode >= YLevelDetectorSettings::Custom);
    // The release mode was left alone, so a custom attack must not bring a release shape with it.
    EXPECT_EQ(advanced->FindSubItem(YString("CustomReleaseShape")), nullptr);
  }
}

// Non-default values in every group a mode owns.
void Customise(YLFO& lfo, std::int32_t mode) {
  // Fills the groups of all modes, not just that of the given one, so that a load into such a
  // modulator has old values to clear.
  lfo.Mode = mode;
  Set(lfo.Frequency, 2.5);
  lfo.RestoreWhenDisabled = true;
  lfo.PhaseSyncGroup = 3;
  RelaxedStore(*lfo.SideChain.Target, false);
  lfo.FeedbackChannel = 2;
  // Qualified because YLFO also has a Phase of its own, and the plain name would write that one.
  lfo.YMIDITrigger::Phase = 0.25;
  Set(lfo.PitchModulation, 0.3);
  Set(lfo.TransientModulation, 0.4);
  lfo.TransientMode = 2;
  YLFOFollower& f = lfo.FollowerPart;
  Set(f.LFOModulation, 0.2);
  Set(f.Attack, 0.05);
  Set(f.Release, 0.5);
  f.ReleaseTimeMode = 5;
  Set(f.Hold, 0.1);
  Set(f.Delay, 0.2);
  f.Project = false;
  Set(f.Phase, 0.5);
  f.Maximize = true;
  f.FollowerMode = 3;
  Set(f.LevelMin, -60.0);
  Set(f.BandpassMax, 5000.0);
  Set(f.BandpassQ, 2.0);
  YLFOEnvelope& e = lfo.EnvelopePart;
  e.ActionOn = YLFOEnvelope::StartLegato;
  e.ActionOff = YLFOEnvelope::Ignore;
  e.Channel = 4;
  e.LowestNote = 10;
  e.HighestNote = 90;
  Set(e.LFOModulation, 0.6);
  e.TriggerSource = YLFOEnvelope::MIDI;
  Set(e.ThresholdOn, -30.0);
  Set(e.DetectorRelease, 0.3);
  e.ReleaseTimeMode = 2;
  Set(e.BandpassMin, 200.0);
  e.Project = false;
  Set(e.IntervalSize, 1.5);
  YLFORandomizer& r = lfo.RandomizerPart;
  Set(r.Speed, -2.0);
  Set(r.Smoothness, 0.3);
  r.RandomMode = YLFORandomizer::ChangeOnNote;
  r.SyncToLFO = true;
  r.EachTargetDifferent = true;
  r.TrueRandom = true;
  YLFOPitch& p = lfo.PitchPart;
  p.Shift.Octaves.Value.Assign(1);
  Set(p.Shift.Cents, 5.0);
  Set(p.MinRecognizedFrequency, 2.0);
  p.DetectionMode.Value.Assign(2);
  p.FFTSize.Value.Assign(10);
  p.AutoTuneEnable = true;
  Set(p.AutoTuneDepth, 0.9);
  lfo.FollowerMeters.SecondsPerPixel = 0.01;
  lfo.FollowerMeters.Guides[2] = 0.5;
  lfo.EnvelopeMeters.ProcessHiddenGraphs = 1;
  lfo.EnvelopeMeters.Enabled = 0;
  // The release settings are kept in the engine, which has to be made here because Setup does not
  // run. Without inputs this step is left out.
  if ((mode == YLFO::Follower || mode == YLFO::Envelope) && lfo.HasAudioInputs()) {
    lfo.CreateFollowerEngine();
    YFollowerEngine& engine = *lfo.GetFollowerEngine();
    engine.DetectorSettings.ReleaseMin = 0.002;
    engine.DetectorSettings.ReleaseMode = YLevelDetectorSettings::Custom;
  }
}

// Writes the item to bytes, either as XML or in the YBX form, and reads it back as text for
// comparison. The reader is not told which form it gets.
std::string ThroughStream(const YXMLItem& item, bool xml) {
  const std::int32_t before = GetDisableYBX();
  SetDisableYBX(xml ? 1 : 0);
  const std::string bytes = SavedBytes(item, false);
  // The switch is global; left changed, it would decide the form of whatever is saved later in the
  // same run.
  SetDisableYBX(before);
  BytesStream stream(bytes);
  YXMLItem loaded;
  loaded.LoadFromStream(stream);
  return TreeText(loaded);
}

// Thirty cases: three bus counts, feedback on and off, and five modes. The first save is the
// reference in each: it must survive both file forms, and a second modulator that loads it must
// save the same text again.
TEST_F(LFOStore, EveryModeRoundTripsAndLeavesTheOtherGroupsAtTheirDefaults) {
  for (std::int32_t buses : {0, 1, 2}) {
    for (bool feedback : {false, true}) {
      for (std::int32_t mode = YLFO::Normal; mode <= YLFO::Pitch; ++mode) {
        SCOPED_TRACE(testing::Message() << "buses " << buses << " feedback " << feedback << " mode " << mode);
        auto source = Make(buses, feedback);
        Customise(source->LFO(0), mode);
        YXMLItem saved("LFO0");
        source->LFO(0).Store(Saving(saved));
        const std::string first = TreeText(saved);
        // The meters displays' settings sit in the groups of their modes.
        const auto meters = [&saved](const char* group) {
          // Null comes back when either the group or its "Meters2" child is absent, and the fatal
          // checks below catch that before it is dereferenced.
          YXMLItem* item = saved.FindSubItem(YString::Literal(group));
          return item != nullptr ? item->FindSubItem(YString("Meters2")) : nullptr;
        };
        if (buses != 0 && mode == YLFO::Follower) {
          ASSERT_NE(meters("Envelope"), nullptr);
          EXPECT_EQ(StoredAttribute(*meters("Envelope"), YString("SecondsPerPixel")), "5:0.01");
          EXPECT_EQ(StoredAttribute(*meters("Envelope"), YString("Guide2")), "5:0.5");
        }
        // The bus count plays no part in this condition: the envelope's meters are stored without
        // inputs too, and in "AudioEnvelope", while the follower's sit in "Envelope".
        if (mode == YLFO::Envelope) {
          ASSERT_NE(meters("AudioEnvelope"), nullptr);
          EXPECT_EQ(StoredAttributes(*meters("AudioEnvelope")),
                    (std::vector<std::string>{"Enabled=3:0", "ProcessHiddenGraphs=3:1"}));
        }
        // The tree survives both file forms.
        EXPECT_EQ(ThroughStream(saved, true), first);
        EXPECT_EQ(ThroughStream(saved, false), first);

        // Loaded into a modulator that holds values of every mode.
        auto target = Make(buses, feedback);
        YLFO& loaded = target->LFO(0);
        // The old mode must differ from the loaded one, or the check of Mode would prove nothing:
        // it is Random in general, and Pitch when Random itself is under test.
        Customise(loaded, mode == YLFO::Random ? YLFO::Pitch : YLFO::Random);
        Load(loaded, saved);
        EXPECT_EQ(loaded.Mode, mode);
        // Equal text shows that the stored values came through. Fields of inactive modes may be
        // missing from that text, so they are checked one by one below.
        EXPECT_EQ(Saved(loaded), first);

        const bool audio = buses != 0;
        if (mode != YLFO::Random) {
          // Customise had put 0.3 here, along with TrueRandom on and ChangeOnNote, so these three
          // values show a real reset.
          EXPECT_EQ(loaded.RandomizerPart.Smoothness.GetEdited(), 1.0);
          EXPECT_FALSE(loaded.RandomizerPart.TrueRandom);
          EXPECT_EQ(loaded.RandomizerPart.RandomMode, YLFORandomizer::Smooth);
        }
        if (mode != YLFO::Envelope) {
          EXPECT_EQ(loaded.EnvelopePart.ActionOn, YLFOEnvelope::StartSingle);
          EXPECT_EQ(loaded.EnvelopePart.LFOModulation.GetEdited(), 0.0);
          EXPECT_EQ(loaded.EnvelopePart.IntervalSize.GetEdited(), 0.5);
          EXPECT_TRUE(loaded.EnvelopePart.Project);
          // The threshold goes from the -30 of Customise to -40, which is expected only when there
          // are inputs.
          if (audio) {
            EXPECT_EQ(loaded.EnvelopePart.ThresholdOn.GetEdited(), -40.0);
          }
        }
        if (audio && mode != YLFO::Follower) {
          EXPECT_EQ(loaded.FollowerPart.Release.GetEdited(), 0.1);
          EXPECT_EQ(loaded.FollowerPart.FollowerMode, 0);
          EXPECT_FALSE(loaded.FollowerPart.Maximize);
        }
        if (audio && mode != YLFO::Pitch) {
          // This is the parameter's own default, not the 1 that a Pitch item without a speed
          // loads. Resetting a group and reading it with a key missing end at different values.
          EXPECT_EQ(loaded.PitchPart.Speed.GetEdited(), 0.75);
          EXPECT_EQ(loaded.PitchPart.FFTSize.Value.Get(), 12);
          EXPECT_EQ(loaded.PitchPart.DetectionMode.Value.Get(), 0);
          EXPECT_FALSE(loaded.PitchPart.AutoTuneEnable);
        }
        // Follower and Envelope both keep these two values, so the reset is due only in the other
        // modes, where 0.3 and 2 both go to 0.
        if (audio && mode != YLFO::Follower && mode != YLFO::Envelope) {
          EXPECT_EQ(loaded.PitchModulation.GetEdited(), 0.0);
          EXPECT_EQ(loaded.TransientMode, 0);
        }
      }
    }
  }
}

TEST_F(LFOStore, ItemParameterByNameAndByIndex) {
  auto plugin = Make(1);
  // Names are matched without regard to case, and an unknown one gives 0. An index is clamped to
  // the list: 9 becomes 2 and -4 becomes 0.
  YEnumParameter& named = plugin->LFO(0).PitchPart.DetectionMode;
  struct Row {
    YVariant stored;
    bool byName;
    std::int32_t expected;
  };
  for (const Row& row : {Row{TextValue(YString("loudest FREQUENCY")), true, 2}, Row{TextValue(YString("x")), true, 0},
                         Row{Int32Value(1), false, 1}, Row{Int32Value(9), false, 2}, Row{Int32Value(-4), false, 0}}) {
    SCOPED_TRACE(Printable(row.stored.AsString()));
    // The flag is set to match the form in which the row stores its value, and it also decides the
    // form written further down.
    if (row.byName) {
      named.Value.ListFlags |= YListValue::StoreAsName;
    } else {
      named.Value.ListFlags &= static_cast<std::uint8_t>(~YListValue::StoreAsName);
    }
    YXMLItem item("Pitch");
    item.SetAttribute(YString("Key"), row.stored);
    // The rows share one parameter, and their expected values 2, 0, 1, 2, 0 change from each row
    // to the next, so a load that did nothing would be noticed.
    named.StoreItem(Loading(item), YString("Key"));
    EXPECT_EQ(named.Value.Get(), row.expected);
    YXMLItem out("Pitch");
    named.StoreItem(Saving(out), YString("Key"));
    // A value equal to the default leaves no attribute at all. Otherwise the type comes in front:
    // 6 with the list's own spelling of the name, or 1 with the index after clamping.
    if (row.expected == named.Value.Default) {
      EXPECT_EQ(out.GetAttributeCount(), 0);
    } else {
      EXPECT_EQ(StoredAttribute(out, YString("Key")),
                row.byName ? "6:" + Printable(named.Value.GetItemName(row.expected)) : "1:" + std::to_string(row.expected));
    }
  }
}

}  // namespace
