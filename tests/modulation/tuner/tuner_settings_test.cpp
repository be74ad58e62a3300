/*
 * Checks how tuner settings are written to a tree item, read back and brought into range. One
 * Store call works in both directions, chosen by its context; the helpers Saved and Loaded wrap it
 * with a fresh item or a fresh record. Values at their defaults are mostly left out of the item,
 * so loading has to put the fields of missing keys back to a known value instead of leaving them
 * as they were. The last test wraps the same store in a preset, with a header written by
 * replaceable, process-wide services.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "modulation/tuner/YTunerSettings.h"
#include "plugin/base/YPresetServices.h"
#include "support/HeaderPresetServices.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// The record is not const because the same Store call can also load into it.
std::vector<std::string> Saved(YTunerSettings& settings) {
  YXMLItem item("Tuner");
  settings.Store(Saving(item));
  return StoredAttributes(item);
}

// Starts from a default record, so it cannot show that a missing key resets a field; the tests for
// that call Store on a record they have changed first.
YTunerSettings Loaded(YXMLItem& item) {
  YTunerSettings settings;
  settings.Store(Loading(item));
  return settings;
}

TEST(TunerSettingsStore, AFreshRecordWritesOnlyHighAccuracyAndTheModeAndReadsBackTheSame) {
  YTunerSettings fresh;
  EXPECT_EQ(Saved(fresh), (std::vector<std::string>{"HighAccuracy=3:1", "PitchDetectionMode=6:Robust"}));
  YXMLItem item("Tuner");
  fresh.Store(Saving(item));
  YTunerSettings loaded;
  // Moved away from the defaults to show that loading overwrites fields the item says nothing
  // about: there is no Note3 attribute, yet the note returns to 50.
  loaded.highAccuracy = false;
  loaded.notes[3] = 12;
  loaded.tunerEnabled = false;
  loaded.Store(Loading(item));
  EXPECT_TRUE(loaded.highAccuracy);
  EXPECT_EQ(loaded.notes[3], 50);
  EXPECT_TRUE(loaded.tunerEnabled);
  EXPECT_EQ(Saved(loaded), Saved(fresh));
}

TEST(TunerSettingsStore, AnItemWithoutHighAccuracyTurnsItOffAndGivesEveryOtherDefault) {
  YXMLItem empty("Tuner");
  YTunerSettings settings;
  settings.baseFrequency = 450.0;
  settings.polyTunerEnabled = false;
  settings.pitchDetectionMode = YTunerSettings::LoudestFrequency;
  settings.Store(Loading(empty));
  // Here a missing key and a fresh record differ. High accuracy is written when on and left out
  // when off, so its absence has to mean off, although a new record has it on.
  EXPECT_FALSE(settings.highAccuracy);
  EXPECT_EQ(settings.baseFrequency, 440.0);
  EXPECT_TRUE(settings.polyTunerEnabled);
  EXPECT_EQ(settings.pitchDetectionMode, YTunerSettings::Robust);
  EXPECT_EQ(settings.notes[1], 40);
  EXPECT_EQ(settings.notes[7], -1);
  EXPECT_TRUE(YTunerSettings{}.highAccuracy);
}

TEST(TunerSettingsStore, EveryChangedKeyIsWrittenInOrderAndRoundTrips) {
  YTunerSettings settings;
  settings.baseFrequency = 442.0;
  settings.highAccuracy = false;
  settings.minFrequency = 30.0;
  settings.maxFrequency = 2000.0;
  settings.stabilization = 0.25;
  settings.pitchDetectionMode = YTunerSettings::LoudestFrequency;
  settings.notes[0] = 36;
  settings.notes[6] = 65;
  settings.levelThreshold = 0.1;
  settings.minAverageLevel = 0.02;
  settings.harmonicCount = 6;
  settings.maxHarmonicDeviation = 0.03;
  settings.tunerEnabled = false;
  settings.polyTunerEnabled = false;
  // The number before the colon goes with the kind of value: 1 for whole numbers, 3 for switches,
  // 5 for fractional values, 6 for text. HighAccuracy is absent because it is off, and the order
  // is part of the comparison.
  const std::vector<std::string> expected = {"BaseFrequency=5:442",
                                             "MinFrequency=5:30",
                                             "MaxFrequency=5:2000",
                                             "Stabilization=5:0.25",
                                             "PitchDetectionMode=6:Loudest frequency",
                                             "Note0=1:36",
                                             "Note6=1:65",
                                             "LevelThreshold=5:0.1",
                                             "MinAverageLevel=5:0.02",
                                             "HarmonicCount=1:6",
                                             "MaxHarmonicDeviation=5:0.03",
                                             "TunerEnabled=3:0",
                                             "PolyTunerEnabled=3:0"};
  EXPECT_EQ(Saved(settings), expected);
  YXMLItem item("Tuner");
  settings.Store(Saving(item));
  YTunerSettings loaded = Loaded(item);
  // Writing the loaded record again compares all these fields at once; a high accuracy wrongly
  // left on would add an attribute.
  EXPECT_EQ(Saved(loaded), expected);
  EXPECT_FALSE(loaded.tunerEnabled);
}

TEST(TunerSettingsStore, TheSwitchesAreWrittenOnlyAsZeroAndTheNotesOnlyAwayFromTheirDefaults) {
  YTunerSettings settings;
  // These are the defaults of slots 0 and 6, so assigning them adds nothing to the two attributes
  // a fresh record writes.
  settings.notes[0] = -1;
  settings.notes[6] = 64;
  EXPECT_EQ(Saved(settings).size(), 2u);
  settings.notes[0] = 36;
  settings.tunerEnabled = false;
  EXPECT_EQ(Saved(settings), (std::vector<std::string>{"HighAccuracy=3:1", "PitchDetectionMode=6:Robust", "Note0=1:36",
                                                       "TunerEnabled=3:0"}));
}

TEST(TunerSettingsStore, ModeNamesReadWithoutCaseAndUnknownOnesGiveRobust) {
  struct Row {
    const char* text;
    std::int32_t mode;
  };
  // Names are matched whole with case ignored: the trailing blank in the last row is enough to
  // make the name unknown and give mode 0.
  const Row rows[] = {
      {"Robust", 0},  {"spectrum", 1}, {"SPECTRUM", 1}, {"Loudest frequency", 2}, {"loudest FREQUENCY", 2},
      {"Unknown", 0}, {"", 0},         {"Spectrum ", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    YXMLItem item("Tuner");
    item.SetAttribute("PitchDetectionMode", TextValue(YString::Literal(row.text)));
    EXPECT_EQ(Loaded(item).pitchDetectionMode, row.mode);
  }
}

TEST(TunerSettingsStore, StoredValuesOutsideWhatTheTunersHandleLoadWithinIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char* key;
    YVariant value;
    // The field looked at may differ from the key that was stored, since one frequency limit can
    // move the other.
    double YTunerSettings::*field;
    double expected;
  };
  // A finite base frequency is held within 400 to 480, while NaN and infinity give the default
  // 440. For the limits the defaults are 20 and 1000: a minimum of 5000 is above the maximum, so
  // the two are swapped to 1000 and 5000. A minimum equal to the maximum, or a limit that is zero
  // or negative, brings back the defaults. A very large maximum such as 1e300 is kept.
  const Row doubles[] = {
      {"BaseFrequency", DoubleValue(0.0), &YTunerSettings::baseFrequency, 400.0},
      {"BaseFrequency", DoubleValue(nan), &YTunerSettings::baseFrequency, 440.0},
      {"BaseFrequency", TextValue("inf"), &YTunerSettings::baseFrequency, 440.0},
      {"BaseFrequency", DoubleValue(-442.0), &YTunerSettings::baseFrequency, 400.0},
      {"BaseFrequency", DoubleValue(1e6), &YTunerSettings::baseFrequency, 480.0},
      {"BaseFrequency", DoubleValue(432.0), &YTunerSettings::baseFrequency, 432.0},
      {"MinFrequency", DoubleValue(5000.0), &YTunerSettings::minFrequency, 1000.0},
      {"MinFrequency", DoubleValue(5000.0), &YTunerSettings::maxFrequency, 5000.0},
      {"MinFrequency", DoubleValue(1000.0), &YTunerSettings::minFrequency, 20.0},
      {"MinFrequency", DoubleValue(-5.0), &YTunerSettings::minFrequency, 20.0},
      {"MinFrequency", DoubleValue(0.0), &YTunerSettings::maxFrequency, 1000.0},
      {"MaxFrequency", DoubleValue(-100.0), &YTunerSettings::minFrequency, 20.0},
      {"MaxFrequency", DoubleValue(1e300), &YTunerSettings::maxFrequency, 1e300},
  };
  for (const Row& row : doubles) {
    SCOPED_TRACE(testing::Message() << row.key << " " << Printable(row.value.AsString()));
    YXMLItem item("Tuner");
    item.SetAttribute(YString::Literal(row.key), row.value);
    EXPECT_EQ(Loaded(item).*row.field, row.expected);
  }
  struct IntegerRow {
    const char* key;
    std::int32_t value;
    bool harmonicCount;  // else the note of slot 3
    std::int32_t expected;
  };
  // Harmonic counts are held within 1 to 8 and notes within -1 to 127, where -1 is an empty slot.
  // The upper ends, 8 and 127, pass unchanged.
  const IntegerRow integers[] = {{"HarmonicCount", 20, true, 8}, {"HarmonicCount", 0, true, 1},
                                 {"HarmonicCount", -3, true, 1}, {"HarmonicCount", 8, true, 8},
                                 {"Note3", 300, false, 127},     {"Note3", -7, false, -1},
                                 {"Note3", 127, false, 127}};
  for (const IntegerRow& row : integers) {
    SCOPED_TRACE(testing::Message() << row.key << " " << row.value);
    YXMLItem item("Tuner");
    item.SetAttribute(YString::Literal(row.key), Int32Value(row.value));
    const YTunerSettings loaded = Loaded(item);
    EXPECT_EQ(row.harmonicCount ? loaded.harmonicCount : loaded.notes[3], row.expected);
  }
}

TEST(TunerSettingsStore, PresetsWriteTheHeaderThenTheStoreAndReadBackThroughIt) {
  HeaderPresetServices services;
  // The services are set for the whole process, so the previous ones are remembered and put back
  // below.
  YPresetServices* previous = SetPresetServices(&services);
  YTunerSettings settings;
  settings.baseFrequency = 445.0;
  YXMLItem refused("Preset");
  // Until accept is set the services refuse the preset. The header has been written by then, so
  // the item holds the name but none of the settings.
  EXPECT_FALSE(settings.StorePreset(refused));
  EXPECT_EQ(TreeText(refused), "Preset{name=Header}");
  services.accept = true;
  YXMLItem preset("Preset");
  EXPECT_TRUE(settings.StorePreset(preset));
  // The header's name comes first, followed by the attributes the plain store writes, here the
  // changed base frequency and the two a fresh record also has.
  EXPECT_EQ(TreeText(preset), "Preset{name=Header;BaseFrequency=445;HighAccuracy=1;PitchDetectionMode=Robust}");
  EXPECT_EQ(Printable(settings.ReadPresetName(preset)), "Header");
  // The services object is a local and must not stay installed after the test. The checks above
  // are EXPECT ones, which carry on after a failure, so this line is still reached.
  SetPresetServices(previous);
  YTunerSettings restored;
  // Runs with the header services already removed, so the settings come from the preset item
  // itself.
  restored.RestorePreset(preset);
  EXPECT_EQ(restored.baseFrequency, 445.0);
  EXPECT_TRUE(restored.highAccuracy);
}

}  // namespace
