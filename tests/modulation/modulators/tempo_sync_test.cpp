/*
 * Checks how a note length, a type, a count and a modify factor become a rate in cycles per whole
 * note, and how that rate and the host's transport become a phase and an increment. A case builds
 * a sync with chosen option bits, sets its parameters and calls UpdateRate or Store, then reads
 * Rate, the applied values or the results of GetPhaseAndIncrement. The parameters must be created
 * before any of this. The storage cases run Store in both directions and compare the attributes as
 * text that carries the type of the value as well as the value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/threads/RelaxedAccess.h"
#include "modulation/modulators/YTempoSync.h"
#include "plugin/base/YTransportRecord.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"

namespace {

// What the modulator builds: the phase option and both count bits.
constexpr std::uint8_t kModulatorOptions =
    YTempoSync::PhaseOption | YTempoSync::CountOption | YTempoSync::LaterCountOption;
// Modify is the one option the modulator leaves out. The storage cases need it too, since a
// parameter without its option is neither written nor read.
constexpr std::uint8_t kEveryOption = kModulatorOptions | YTempoSync::ModifyOption;

// CreateParameters belongs to the set-up: Rate is -1 until it has run and 4 afterwards, the rate
// of the default quarter note. A test that has to set something before that step, such as Suffix,
// constructs its sync by hand.
std::unique_ptr<YTempoSync> Built(std::uint8_t options) {
  auto sync = std::make_unique<YTempoSync>(options);
  sync->CreateParameters(nullptr);
  return sync;
}

// UpdateRate takes the applied value of Modify, so the assignment is followed by SyncApplied;
// without it the rate would still be worked out from the earlier factor.
void SetModify(YTempoSync& sync, double value) {
  sync.Modify.Value.Assign(value);
  sync.Modify.SyncApplied();
}

// The default position of -1 stands for a host that gives no position: GetPhaseAndIncrement then
// writes the increment but leaves the phase as it was.
YTransportRecord Transport(double tempo, double position = -1.0) {
  YTransportRecord transport;
  transport.tempo = tempo;
  transport.position = position;
  return transport;
}

// The type counts as well as the value: a double shows as tag 5 in the attribute texts, which is
// how Store writes Phase and Modify.
void SetNumber(YXMLItem& item, const char* key, double value) {
  YVariant number;
  number.SetDouble(value);
  item.SetAttribute(YString::FromLatin1(key), number);
}

// A 32-bit integer shows as tag 1, which is how Store writes Length, Type and Count.
void SetInteger(YXMLItem& item, const char* key, std::int32_t value) {
  YVariant number;
  number.SetInt32(value);
  item.SetAttribute(YString::FromLatin1(key), number);
}

// "1 / 8" tuplets of three, switched on, with a phase and a stretch.
void ChangeEverything(YTempoSync& sync) {
  // Each of the six values differs from what its absent key stands for, so a save with every
  // option on writes all six attributes. Length index 10 is stored as 3, its distance from index
  // 7.
  sync.Enabled.SetNormalized(1.0);
  sync.Length.Value.Assign(10);
  sync.Type.Value.Assign(3);
  sync.Phase.Value.Assign(0.5);
  sync.Count.Value.Assign(3);
  sync.Modify.Value.Assign(1.25);
}

// One row of settings and the rate they must give. A count or modify value set without its option
// bit has to leave the rate alone, which two of the rows check.
struct RateCase {
  const char* title;
  std::uint8_t options;
  const char* length;
  std::int32_t type;
  std::int32_t count;
  double modify;
  // Cycles per whole note, so "1 / 4" gives 4 and "128" gives 1 / 128. Count and modify divide it:
  // "1 / 8" with a count of 4 gives 8 / 4 = 2.
  double rate;
  // A cycle's duration at this tempo; 0 when the row checks the rate alone.
  double tempo;
  // A whole note lasts 240 / tempo seconds, and a cycle lasts that divided by the rate: for
  // quarter triplets at 160 bpm, 1.5 / 6 = 0.25.
  double seconds;
};

TEST(TempoSync, RateFollowsLengthTypeCountAndModify) {
  const RateCase cases[] = {
      {"quarter", 0, "1 / 4", 0, 1, 1.0, 4.0, 120.0, 0.5},
      {"quarter triplets", 0, "1 / 4", 1, 1, 1.0, 6.0, 160.0, 0.25},
      {"quarter dotted", 0, "1 / 4", 2, 1, 1.0, 16.0 / 3.0, 160.0, 0.28125},
      {"eighth tuplets of three", YTempoSync::CountOption, "1 / 8", 3, 3, 1.0, 8.0 * 1.25 / 3.0, 0.0, 0.0},
      {"count of the later version", YTempoSync::LaterCountOption, "1 / 8", 0, 4, 1.0, 2.0, 0.0, 0.0},
      {"count without its option", 0, "1 / 8", 0, 4, 1.0, 8.0, 0.0, 0.0},
      {"128 whole notes", 0, "128", 0, 1, 1.0, 1.0 / 128.0, 0.0, 0.0},
      {"shortest", 0, "1 / 128", 0, 1, 1.0, 128.0, 0.0, 0.0},
      {"modified", YTempoSync::ModifyOption, "1 / 4", 0, 1, 1.5, 4.0 / 1.5, 120.0, 0.75},
      {"modify without its option", 0, "1 / 4", 0, 1, 1.5, 4.0, 0.0, 0.0},
  };
  for (const RateCase& c : cases) {
    const auto syncOwner = Built(c.options);
    YTempoSync& sync = *syncOwner;
    const std::int32_t index = sync.Length.Value.FindItem(YString::FromLatin1(c.length));
    // The lookup by name gives a negative index when the text is not in the table, so the test
    // stops here instead of assigning it.
    ASSERT_GE(index, 0) << c.title;
    sync.Length.Value.Assign(index);
    sync.Type.Value.Assign(c.type);
    sync.Count.Value.Put(c.count);
    SetModify(sync, c.modify);
    sync.UpdateRate();
    EXPECT_NEAR(sync.Rate, c.rate, 1e-12) << c.title;
    // Rows with tempo 0 have no duration to check, and an increment of 0 would make the division
    // below meaningless.
    if (c.tempo == 0.0) continue;
    // With the switch off GetPhaseAndIncrement leaves both outputs untouched, and the increment
    // would keep its starting value of -1.
    sync.Enabled.SetNormalized(1.0);
    double phase = -1.0, increment = -1.0;
    sync.GetPhaseAndIncrement(Transport(c.tempo), phase, increment, 48000.0);
    // The increment is in cycles per sample, so increment times sample rate is cycles per second
    // and its inverse is the duration of one cycle.
    EXPECT_NEAR(1.0 / (increment * 48000.0), c.seconds, 1e-12) << c.title;
  }
}

// The values are put straight into the storage behind the parameters, past the limits that
// assigning and loading keep. UpdateRate has to cope by itself: length 40 counts as the last
// index, 14, type -3 as straight and count 0 as 1, which together give 128.
TEST(TempoSync, UnusableValuesNeverLeaveTheTablesOrDivideByNothing) {
  const auto syncOwner = Built(kEveryOption);
  YTempoSync& sync = *syncOwner;
  *sync.Length.Value.Target = 40;
  *sync.Type.Value.Target = -3;
  sync.Count.Value.Put(0);
  sync.UpdateRate();
  EXPECT_EQ(sync.Rate, 128.0);
  // A factor that is zero, negative or not a number is passed over as if it were 1. The last one
  // matters because it fails every ordered comparison, so a plain test for "zero or less" would
  // let it through.
  for (const double modify : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    RelaxedStore(*sync.Modify.Applied, modify);
    sync.UpdateRate();
    EXPECT_EQ(sync.Rate, 128.0) << modify;
  }
}

TEST(TempoSync, LengthNamesFollowTheOptions) {
  struct NameCase {
    std::uint8_t options;
    std::int32_t index;
    const char* name;
  };
  // HalfCycleNames changes the texts alone: each index is shown as half the length it has in the
  // first table, so index 7 reads "1 / 2" instead of "1" and index 0 reads "64" instead of "128".
  const NameCase cases[] = {{0, 0, "128"},
                            {0, 7, "1"},
                            {0, 9, "1 / 4"},
                            {0, 14, "1 / 128"},
                            {YTempoSync::HalfCycleNames, 0, "64"},
                            {YTempoSync::HalfCycleNames, 7, "1 / 2"},
                            {YTempoSync::HalfCycleNames, 14, "1 / 256"}};
  for (const NameCase& c : cases) {
    const auto syncOwner = Built(c.options);
    YTempoSync& sync = *syncOwner;
    sync.Length.Value.Assign(c.index);
    EXPECT_EQ(Printable(sync.Length.GetText()), c.name) << c.index;
  }
  // The rates stay those of the index: "1 / 2" of the second table is one cycle per whole note.
  const auto halvesOwner = Built(YTempoSync::HalfCycleNames);
  YTempoSync& halves = *halvesOwner;
  halves.Length.Value.Assign(halves.Length.Value.FindItem(YString("1 / 2")));
  ASSERT_EQ(halves.Length.Value.Get(), 7);
  halves.UpdateRate();
  EXPECT_EQ(halves.Rate, 1.0);
}

TEST(TempoSync, ParametersCarryTheirNamesKeysDefaultsAndVersions) {
  // Built is not used here because Suffix must be set before CreateParameters, which works it into
  // the name of the switch and into all six keys.
  YTempoSync sync(kEveryOption);
  sync.Suffix = YString("X");
  EXPECT_EQ(sync.Rate, -1.0);
  sync.CreateParameters(nullptr);
  EXPECT_EQ(sync.Rate, 4.0);
  const YParameter* parameters[] = {&sync.Enabled, &sync.Length, &sync.Type, &sync.Phase, &sync.Modify, &sync.Count};
  const char* names[] = {"Synchronization X", "Length", "Type", "Phase", "Modify", "Count"};
  const char* keys[] = {"syncX", "synclength__X", "synctypeX", "syncphaseX", "syncmodifyX", "synccountX"};
  // Phase shows no version of its own, while Modify and Count do. With both count bits set, Count
  // takes the version of CountOption; the last check of this test covers the later bit alone.
  const std::int32_t versions[] = {0, 0, 0, 0, 110300, 110300};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Printable(parameters[i]->GetName(false)), names[i]) << i;
    EXPECT_EQ(Printable(YString(parameters[i]->ShortName)), keys[i]) << i;
    EXPECT_EQ(parameters[i]->Version, versions[i]) << i;
  }
  EXPECT_EQ(Printable(sync.Length.GetText()), "1 / 4");
  // Fifteen lengths, indices 0 to 14, with index 7 for the whole note in the middle and a factor
  // of two between neighbours.
  EXPECT_EQ(sync.Length.GetStepCount(), 15);
  EXPECT_EQ(Printable(sync.Type.GetText()), "Straight");
  EXPECT_EQ(sync.Type.GetStepCount(), 4);
  EXPECT_EQ(sync.Phase.GetApplied(), 0.25);
  EXPECT_EQ(sync.Phase.Value.Min, 0.0);
  EXPECT_EQ(sync.Phase.Value.Max, 1.0);
  EXPECT_EQ(sync.Modify.GetApplied(), 1.0);
  EXPECT_EQ(sync.Modify.Value.Min, 0.5);
  EXPECT_EQ(sync.Modify.Value.Max, 1.5);
  EXPECT_EQ(sync.Count.Value.Get(), 1);
  EXPECT_EQ(sync.Count.Value.Min, 1);
  EXPECT_EQ(sync.Count.Value.Max, 64);
  EXPECT_EQ(Built(YTempoSync::LaterCountOption)->Count.Version, 160900);
}

TEST(TempoSync, TheSwitchIsASectionSwitchWithAValueAndEveryParameterHasItsHelp) {
  const auto sync = Built(kEveryOption);
  EXPECT_EQ(sync->Enabled.GetKind(), YParameter::SectionSwitch);
  // The kind alone does not say that the switch keeps a value, so the flag is checked separately.
  EXPECT_NE(sync->Enabled.SwitchFlags & YSectionSwitchParameter::StoresValue, 0);
  EXPECT_EQ(Printable(sync->Length.GetHelpText()), "<name>Length</name> defines the note length to be used.");
  EXPECT_EQ(Printable(sync->Phase.GetHelpText()),
            "<name>Phase</name> defines the phase offset of the to-host synchronization.");
  EXPECT_EQ(Printable(sync->Count.GetHelpText()),
            "<name>Count</name> defines the number of the units, hence multiplies of the sync length.");
  // The casts to the common base give the list one element type, since the two parameters are of
  // different classes.
  for (const YParameter* described : {static_cast<const YParameter*>(&sync->Type), static_cast<const YParameter*>(&sync->Modify)}) {
    const std::string help = Printable(described->GetHelpText());
    const std::string opening = "<name>" + Printable(described->GetName(false)) + "</name>";
    // Searching backwards from position 0 can match at the very start only, so this checks that
    // the help opens with the name of the parameter.
    EXPECT_EQ(help.rfind(opening, 0), 0u) << help;
  }
  EXPECT_NE(Printable(sync->Type.GetHelpText()).find("<example>'1/4 Straight' at 120 bpm gives 500 ms.</example>"),
            std::string::npos);
}

// A "Sync" item as the build before the section switch wrote it loads to the same state and
// saves back to the same attributes.
TEST(TempoSync, AnItemSavedBeforeTheSectionSwitchLoadsAndSavesUnchanged) {
  YXMLItem old("Sync");
  YVariant on;
  // The switch is stored as an 8-bit integer, tag 3 in the texts, and has to come back with that
  // same type when saved again.
  on.SetInt8(1);
  old.SetAttribute(YString("Enabled"), on);
  SetInteger(old, "Length", 3);
  SetInteger(old, "Type", 3);
  SetNumber(old, "Phase", 0.5);
  SetInteger(old, "Count", 3);
  SetNumber(old, "Modify", 1.25);
  // Taken before the item is loaded, so the comparison below rests on what was put in and not on
  // anything loading might do to the item.
  const std::vector<std::string> written = StoredAttributes(old);
  const auto loaded = Built(kEveryOption);
  loaded->Store(Loading(old));
  EXPECT_TRUE(loaded->Enabled.Get());
  // The stored 3 is counted from index 7, so it loads as index 10.
  EXPECT_EQ(loaded->Length.Value.Get(), 10);
  YXMLItem again("Sync");
  loaded->Store(Saving(again));
  EXPECT_EQ(StoredAttributes(again), written);
  EXPECT_EQ(written, (std::vector<std::string>{"Enabled=3:1", "Length=1:3", "Type=1:3", "Phase=5:0.5", "Count=1:3",
                                               "Modify=5:1.25"}));
}

TEST(TempoSync, SavingWritesOnlyWhatDiffersFromTheStoredDefaults) {
  struct SaveCase {
    const char* title;
    // A plain function pointer is enough because the lambdas capture nothing; ChangeEverything
    // fits the same slot.
    void (*change)(YTempoSync&);
    std::vector<std::string> written;
  };
  // Length is stored as index minus 7, and 0 is left out. The default index 9 is therefore written
  // as 2 although nobody changed it, while index 7 writes nothing and index 3 writes -4.
  const SaveCase cases[] = {
      {"defaults: index 9", [](YTempoSync&) {}, {"Length=1:2"}},
      {"index 7", [](YTempoSync& s) { s.Length.Value.Assign(7); }, {}},
      {"phase a hair off",
       [](YTempoSync& s) {
         // A difference of 5e-11 from the default is within the tolerance of the comparison, so no
         // attribute is written for it.
         s.Phase.Value.Assign(0.25 + 5e-11);
         s.Length.Value.Assign(7);
       },
       {}},
      {"everything changed",
       ChangeEverything,
       {"Enabled=3:1", "Length=1:3", "Type=1:3", "Phase=5:0.5", "Count=1:3", "Modify=5:1.25"}},
      {"below index 7", [](YTempoSync& s) { s.Length.Value.Assign(3); }, {"Length=1:-4"}},
  };
  for (const SaveCase& c : cases) {
    const auto syncOwner = Built(kEveryOption);
    YTempoSync& sync = *syncOwner;
    c.change(sync);
    YXMLItem item("Sync");
    sync.Store(Saving(item));
    EXPECT_EQ(StoredAttributes(item), c.written) << c.title;
  }
  // Without their options Phase, Count and Modify are neither written nor read.
  const auto plainOwner = Built(0);
  YTempoSync& plain = *plainOwner;
  // These three parameters accept values even without their options, so leaving them out of the
  // item is up to Store.
  plain.Phase.Value.Assign(0.5);
  plain.Count.Value.Assign(5);
  plain.Modify.Value.Assign(1.25);
  YXMLItem item("Sync");
  plain.Store(Saving(item));
  EXPECT_EQ(StoredAttributes(item), std::vector<std::string>{"Length=1:2"});
}

TEST(TempoSync, LoadingRestoresTheSavedStateAndRecomputesTheRate) {
  const auto savedOwner = Built(kEveryOption);
  YTempoSync& saved = *savedOwner;
  ChangeEverything(saved);
  YXMLItem item("Sync");
  saved.Store(Saving(item));

  const auto loadedOwner = Built(kEveryOption);
  YTempoSync& loaded = *loadedOwner;
  loaded.Store(Loading(item));
  EXPECT_TRUE(loaded.Enabled.Get());
  EXPECT_EQ(loaded.Length.Value.Get(), 10);
  // Loading raises the changed flag of the length, so whoever watches it learns of the new value.
  EXPECT_TRUE(loaded.Length.Value.Changed);
  EXPECT_EQ(loaded.Type.Value.Get(), 3);
  EXPECT_EQ(loaded.Count.Value.Get(), 3);
  // The applied values follow at once: the processing reads those.
  EXPECT_EQ(loaded.Phase.GetApplied(), 0.5);
  EXPECT_EQ(loaded.Modify.GetApplied(), 1.25);
  // The eighth gives 8, the type multiplies it by 1.25, and the count divides it by 3. The modify
  // factor of 1.25 then cancels the type, leaving 8 / 3.
  EXPECT_NEAR(loaded.Rate, 8.0 * 1.25 / 3.0 / 1.25, 1e-12);
  EXPECT_EQ(loaded.GetPhaseOffset(), 0.5);

  // An empty tree loads what the absent keys stand for: index 7, not the default index 9.
  YXMLItem empty("Sync");
  // The same sync is loaded again while it still holds the changed values, which shows that an
  // absent key resets its parameter instead of leaving it alone.
  loaded.Store(Loading(empty));
  EXPECT_FALSE(loaded.Enabled.Get());
  EXPECT_EQ(Printable(loaded.Length.GetText()), "1");
  EXPECT_EQ(loaded.Type.Value.Get(), 0);
  EXPECT_EQ(loaded.Count.Value.Get(), 1);
  EXPECT_EQ(loaded.Phase.GetApplied(), 0.25);
  EXPECT_EQ(loaded.Modify.GetApplied(), 1.0);
  EXPECT_EQ(loaded.Rate, 1.0);
}

TEST(TempoSync, StoredValuesOutsideTheRangesLoadInsideThem) {
  struct ClampCase {
    const char* title;
    std::int32_t length, type, count;
    double phase, modify;
    std::int32_t lengthIndex, typeIndex, countValue;
    double phaseValue, modifyValue;
  };
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
  // Lengths are clamped after the shift by 7: 40 would be index 47 and becomes 14. The largest
  // integer must also end at 14, so the shift must not wrap round to a negative index. A phase
  // that is not a number falls back to the default 0.25, while a modify of 0 is an ordinary value
  // below the range and becomes 0.5.
  const ClampCase cases[] = {
      {"above", 40, 9, 1000, 7.0, 9.0, 14, 3, 64, 1.0, 1.5},
      {"below", -40, -3, 0, -2.0, -2.0, 0, 0, 1, 0.0, 0.5},
      {"extremes", kMost, kLeast, kLeast, 0.5, 1.0, 14, 0, 1, 0.5, 1.0},
      {"zero and not a number", 0, 0, 0, std::numeric_limits<double>::quiet_NaN(), 0.0, 7, 0, 1, 0.25, 0.5},
  };
  for (const ClampCase& c : cases) {
    YXMLItem item("Sync");
    SetInteger(item, "Length", c.length);
    SetInteger(item, "Type", c.type);
    SetInteger(item, "Count", c.count);
    SetNumber(item, "Phase", c.phase);
    SetNumber(item, "Modify", c.modify);
    const auto syncOwner = Built(kEveryOption);
    YTempoSync& sync = *syncOwner;
    sync.Store(Loading(item));
    EXPECT_EQ(sync.Length.Value.Get(), c.lengthIndex) << c.title;
    EXPECT_EQ(sync.Type.Value.Get(), c.typeIndex) << c.title;
    EXPECT_EQ(sync.Count.Value.Get(), c.countValue) << c.title;
    EXPECT_EQ(sync.Phase.GetApplied(), c.phaseValue) << c.title;
    EXPECT_EQ(sync.Modify.GetApplied(), c.modifyValue) << c.title;
    // Whatever was stored, the rate must stay usable as a divisor and a factor, so it is checked
    // for every row.
    EXPECT_TRUE(std::isfinite(sync.Rate) && sync.Rate > 0.0) << c.title;
  }
}

struct StepCase {
  const char* title;
  bool on;
  double tempo;
  double position;
  double sampleRate;
  double phase;
  double increment;
};

TEST(TempoSync, EachBlockTakesPhaseAndIncrementFromTheHost) {
  // A value no row expects as a result, so an output that was not written can be told from one
  // that was set to 0.
  constexpr double kUntouched = -7.0;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // At 120 bpm the quarter gives two cycles per second, hence 2 / 48000 = 1 / 24000 per sample.
  // The phase is the position plus the default offset of 0.25, so 8 becomes 8.25, and position 0
  // is valid. Tempo 0 still sets the phase and gives an increment of 0, while an unusable tempo or
  // sample rate leaves both outputs alone. An unusable position holds back the phase only.
  const StepCase cases[] = {
      {"120 bpm, quarter, 48 kHz", true, 120.0, -1.0, 48000.0, kUntouched, 1.0 / 24000.0},
      {"position 8", true, 120.0, 8.0, 48000.0, 8.25, 1.0 / 24000.0},
      {"position 0", true, 120.0, 0.0, 48000.0, 0.25, 1.0 / 24000.0},
      {"tempo 0", true, 0.0, 8.0, 48000.0, 8.25, 0.0},
      {"negative tempo", true, -1.0, 8.0, 48000.0, kUntouched, kUntouched},
      {"switch off", false, 120.0, 8.0, 48000.0, kUntouched, kUntouched},
      {"tempo not a number", true, kNaN, 8.0, 48000.0, kUntouched, kUntouched},
      {"no sample rate", true, 120.0, 8.0, 0.0, kUntouched, kUntouched},
      {"position not a number", true, 120.0, kNaN, 48000.0, kUntouched, 1.0 / 24000.0},
  };
  for (const StepCase& c : cases) {
    const auto syncOwner = Built(kModulatorOptions);
    YTempoSync& sync = *syncOwner;
    sync.Enabled.SetNormalized(c.on ? 1.0 : 0.0);
    double phase = kUntouched, increment = kUntouched;
    sync.GetPhaseAndIncrement(Transport(c.tempo, c.position), phase, increment, c.sampleRate);
    EXPECT_DOUBLE_EQ(phase, c.phase) << c.title;
    EXPECT_DOUBLE_EQ(increment, c.increment) << c.title;
  }
  // Without the phase option the offset is 0.
  const auto plainOwner = Built(0);
  YTempoSync& plain = *plainOwner;
  plain.Enabled.SetNormalized(1.0);
  double phase = kUntouched, increment = kUntouched;
  plain.GetPhaseAndIncrement(Transport(120.0, 8.0), phase, increment, 48000.0);
  EXPECT_DOUBLE_EQ(phase, 8.0);
}

}  // namespace
