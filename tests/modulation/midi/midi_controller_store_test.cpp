/*
 * Checks how MIDI controllers and note controllers are saved to an item tree and loaded back, how
 * they appear as plug-in rows, and what text and values they give. Most store tests save a
 * controller into a YXMLItem, compare its attributes, then load it into a second slot and save
 * again to compare trees. Store works in both directions, as its Saving or Loading context says.
 * In the listed attributes the digit before the colon is the kind of value: 1 integer, 3 switch, 5
 * floating point, 6 text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ControllerFixtures.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"

namespace {

class ControllerStore : public ::testing::Test, public ControllerFixture {};

TEST_F(ControllerStore, AControllerWritesOnlyWhatDiffersAndLoadsItBack) {
  YMIDIController& c = plugin->Controller(0);
  YXMLItem empty("C");
  c.Store(Saving(empty));
  EXPECT_EQ(StoredAttributes(empty), std::vector<std::string>{});
  plugin->Aim(c, "Gain");
  // Off is the state that goes unwritten, so the target name is the only attribute left; switched
  // on, the same controller writes Enabled=3:1 further down.
  c.Enabled.SetNormalized(0.0);
  YXMLItem plain("C");
  c.Store(Saving(plain));
  EXPECT_EQ(StoredAttributes(plain), (std::vector<std::string>{"ParameterName=6:Gain"}));

  // The fields now differ from their defaults, so the list below shows the attributes in their
  // writing order. RangeMode is stored under the name FullRange.
  c.Enabled.SetNormalized(1.0);
  c.Value.Value.Assign(0.25);
  c.MaxValue.Value.Assign(0.75);
  c.Range.Value.Assign(0.5);
  c.Invert.SetNormalized(1.0);
  c.Channel = 3;
  c.Controller.Value.Assign(74);
  c.RangeMode = 2;
  c.Interpolated = false;
  c.Trigger = true;
  c.Toggle = true;
  YXMLItem full("C");
  c.Store(Saving(full));
  EXPECT_EQ(StoredAttributes(full),
            (std::vector<std::string>{"Enabled=3:1", "ParameterName=6:Gain", "Value=5:0.25", "MaxValue=5:0.75",
                                      "Range=5:0.5", "Invert=3:1", "Channel=1:3", "Controller=1:74", "FullRange=1:2",
                                      "Interpolated=3:0", "Trigger=3:1", "Toggle=3:1"}));
  // Saving the second slot compares the stored fields in one go. The row index is not among them,
  // so TargetIndex is checked by itself: it has to be found from the name Gain.
  YMIDIController& other = plugin->Controller(1);
  other.Store(Loading(full));
  YXMLItem again("C");
  other.Store(Saving(again));
  EXPECT_EQ(again.Compare(full), 0);
  EXPECT_EQ(other.TargetIndex, plugin->Row("Gain"));
}

TEST_F(ControllerStore, AnItemWithoutATargetNameResetsTheController) {
  YMIDIController& c = plugin->Controller(0);
  for (const char* name : std::vector<const char*>{"", nullptr}) {
    plugin->Aim(c, "Gain");
    c.Value.Value.Assign(0.25);
    c.Trigger = true;
    c.Channel = 5;
    c.ToggleState = true;
    YXMLItem item("C");
    item.SetAttribute(YString("Enabled"), Int32Value(1));
    // The stored 0.5 differs from both the 0.25 set before and the 0.0 expected after, so the
    // check tells a reset from a value that was loaded or left alone.
    item.SetAttribute(YString("Value"), DoubleValue(0.5));
    if (name != nullptr) item.SetAttribute(YString("ParameterName"), TextValue(YString::FromLatin1(name)));
    c.Store(Loading(item));
    EXPECT_FALSE(c.IsEnabled());
    EXPECT_EQ(c.TargetIndex, -1);
    EXPECT_TRUE(c.TargetName.IsEmpty());
    EXPECT_DOUBLE_EQ(c.Value.Value.Get(), 0.0);
    EXPECT_FALSE(c.Trigger);
    EXPECT_EQ(c.Channel, 0);
    EXPECT_TRUE(c.ToggleState);  // kept
  }
}

TEST_F(ControllerStore, LoadedNumbersAreKeptWithinWhatTheInputCanUse) {
  // stored is what the item holds, source what the controller keeps after loading, effective what
  // the plug-in resolves that source to, with -1 for none.
  struct Row {
    std::int32_t stored;
    std::int32_t source;
    std::int32_t effective;
  };
  // Loading limits the number to 0..150: -5 becomes 0, while 151 and 1 << 30 become 150. A plain
  // source such as 74 resolves to itself. 135 goes through slot 0 of the plug-in's global
  // controllers, which gives 1 here, and 150 resolves to none.
  const Row rows[] = {{74, 74, 74}, {-5, 0, 0}, {151, 150, -1}, {1 << 30, 150, -1}, {135, 135, 1}};
  YMIDIController& c = plugin->Controller(0);
  for (const Row& row : rows) {
    YXMLItem item("C");
    item.SetAttribute(YString("ParameterName"), TextValue(YString("Gain")));
    item.SetAttribute(YString("Controller"), Int32Value(row.stored));
    c.Store(Loading(item));
    EXPECT_EQ(c.GetSource(), row.source) << row.stored;
    EXPECT_EQ(plugin->GetEffectiveSource(c.GetSource()), row.effective) << row.stored;
  }
  // A stored main-controller slot outside the sources stands for none.
  plugin->GetGlobalControllers()[0] = 999;
  EXPECT_EQ(plugin->GetEffectiveSource(135), -1);
  EXPECT_EQ(plugin->GetEffectiveSource(-1), -1);

  YMIDINoteController& n = plugin->NoteController(0);
  // Shift is limited to 48 either way, so 99 is kept as 48 and -1000 as -48.
  for (const auto& [stored, kept] : std::vector<std::pair<std::int32_t, std::int32_t>>{{12, 12}, {99, 48}, {-1000, -48}}) {
    YXMLItem item("N");
    item.SetAttribute(YString("ParameterName"), TextValue(YString("Gain")));
    item.SetAttribute(YString("Shift"), Int32Value(stored));
    n.Store(Loading(item));
    EXPECT_EQ(n.Shift.Value.Get(), kept);
  }
}

TEST_F(ControllerStore, NoteControllerModesLoadByName) {
  struct Row {
    const char* mode;  // nullptr: absent
    std::int32_t logarithmic;  // -1: absent
    std::int32_t expected;
  };
  // Names match without regard to case. An unknown name gives mode 0, but a missing Mode gives 3.
  // A Logarithmic attribute wins over the name: 0 selects mode 2 and 5 selects mode 3, so Key with
  // 5 ends at 3.
  const Row rows[] = {{"logarithmic", -1, 3}, {"Bogus", -1, 0},        {nullptr, -1, 3},   {"", -1, 0},
                      {"Switch (all octaves)", -1, 7}, {"Velocity (off)", 0, 2}, {"Key", 5, 3}, {nullptr, 0, 2}};
  YMIDINoteController& n = plugin->NoteController(0);
  for (const Row& row : rows) {
    YXMLItem item("N");
    item.SetAttribute(YString("ParameterName"), TextValue(YString("Gain")));
    if (row.mode != nullptr) item.SetAttribute(YString("Mode"), TextValue(YString::FromLatin1(row.mode)));
    if (row.logarithmic >= 0) item.SetAttribute(YString("Logarithmic"), Int32Value(row.logarithmic));
    // 9 is none of the expected modes, so a load that leaves Mode untouched fails in each row.
    n.Mode = 9;
    n.Store(Loading(item));
    EXPECT_EQ(n.Mode, row.expected) << (row.mode ? row.mode : "(absent)") << " " << row.logarithmic;
  }
  // A saved item always names its mode.
  n.Reset();
  plugin->Aim(n, "Gain");
  n.Enabled.SetNormalized(0.0);
  YXMLItem saved("N");
  n.Store(Saving(saved));
  EXPECT_EQ(StoredAttributes(saved), (std::vector<std::string>{"ParameterName=6:Gain", "Mode=6:Logarithmic"}));
  n.Mode = 5;
  n.Shift.Value.Assign(-12);
  n.Note = 61;
  n.NoteMin = 10;
  n.NoteMax = 90;
  n.FONR = true;
  n.Channel = 16;
  YXMLItem full("N");
  n.Store(Saving(full));
  EXPECT_EQ(StoredAttributes(full),
            (std::vector<std::string>{"ParameterName=6:Gain", "Shift=1:-12", "Mode=6:On/Off (all octaves)",
                                      "Channel=1:16", "Note=1:61", "NoteMin=1:10", "NoteMax=1:90", "FONR=3:1"}));
  YMIDINoteController& other = plugin->NoteController(1);
  other.Store(Loading(full));
  YXMLItem again("N");
  other.Store(Saving(again));
  EXPECT_EQ(again.Compare(full), 0);
}

TEST_F(ControllerStore, ThePluginsControllerItemsHoldOnlyWhatIsUsed) {
  // A fresh plug-in has its controllers switched off, and writes so.
  plugin->SetControllersEnabled(0);
  // The two switches have opposite defaults, on for MIDI controllers and off for note controllers,
  // so only the first leaves a trace when both are off.
  plugin->SetNoteControllersEnabled(0);
  YXMLItem fresh("Settings");
  plugin->StoreControllers(Saving(fresh));
  EXPECT_EQ(StoredAttributes(fresh), (std::vector<std::string>{"ControllersEnabled=3:0"}));
  EXPECT_EQ(ChildNames(fresh), std::vector<std::string>{});
  // Switched on, without targets, with the switches at their defaults: nothing at all.
  plugin->SetControllersEnabled(1);
  YXMLItem quiet("Settings");
  plugin->StoreControllers(Saving(quiet));
  EXPECT_EQ(StoredAttributes(quiet), std::vector<std::string>{});
  EXPECT_EQ(ChildNames(quiet), std::vector<std::string>{});
  // SingleChannel is stored on the Controllers item, so changing it creates that item even though
  // no controller has a target.
  plugin->SetSingleChannelControllers(0);
  YXMLItem single("Settings");
  plugin->StoreControllers(Saving(single));
  EXPECT_EQ(ChildNames(single), (std::vector<std::string>{"Controllers"}));
  EXPECT_EQ(StoredAttributes(*single.FindSubItem(YString("Controllers"))), (std::vector<std::string>{"SingleChannel=3:0"}));

  plugin->SetNoteControllersEnabled(1);
  plugin->SetDoNotLoadControllersFromPresets(1);
  // Slots other than 0 show that an item's name carries its slot number and that unused slots
  // before it are skipped.
  plugin->Aim(plugin->Controller(2), "Gain");
  plugin->Aim(plugin->NoteController(1), "Switch");
  YXMLItem tree("Settings");
  plugin->StoreControllers(Saving(tree));
  EXPECT_EQ(StoredAttributes(tree), (std::vector<std::string>{"NoteControllersEnabled=3:1"}));
  EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"Controllers", "NoteControllers"}));
  const YXMLItem& controllers = *tree.FindSubItem(YString("Controllers"));
  EXPECT_EQ(ChildNames(controllers), (std::vector<std::string>{"Controller2"}));
  EXPECT_EQ(StoredAttributes(controllers), (std::vector<std::string>{"DoNotLoadFromPresets=3:1", "SingleChannel=3:0"}));
  EXPECT_EQ(ChildNames(*tree.FindSubItem(YString("NoteControllers"))), (std::vector<std::string>{"NoteController1"}));

  // A host chunk loads everything; the controllers the tree lacks are reset.
  plugin->Aim(plugin->Controller(0), "Switch");
  plugin->Store(Loading(tree));
  EXPECT_EQ(plugin->Controller(0).TargetIndex, -1);
  EXPECT_EQ(plugin->Controller(2).TargetIndex, plugin->Row("Gain"));
  EXPECT_EQ(plugin->NoteController(1).TargetIndex, plugin->Row("Switch"));
  EXPECT_EQ(plugin->GetControllersEnabled(), 1);
  YXMLItem again("Settings");
  plugin->StoreControllers(Saving(again));
  EXPECT_EQ(again.Compare(tree), 0);
}

TEST_F(ControllerStore, WithDoNotLoadFromPresetsAPresetKeepsTheMIDIControllersOnly) {
  plugin->SetDoNotLoadControllersFromPresets(1);
  plugin->Aim(plugin->Controller(0), "Gain");
  // Even when the load keeps the controllers, it looks up their rows, so the wrong index 999
  // becomes the row of Gain again.
  plugin->Controller(0).TargetIndex = 999;  // found again by name
  YXMLItem preset("Settings");
  preset.SetFlags(kPresetTreeMark);
  preset.SetAttribute(YString("ControllersEnabled"), Int32Value(0));
  preset.SetAttribute(YString("NoteControllersEnabled"), Int32Value(1));
  YXMLItem* notes = preset.AddSubItem(YString("NoteControllers"));
  // The lower-case name shows that slot items are found without regard to case.
  notes->AddSubItem(YString("notecontroller0"))->SetAttribute(YString("ParameterName"), TextValue(YString("Switch")));
  YXMLItem* controllers = preset.AddSubItem(YString("Controllers"));
  controllers->AddSubItem(YString("Controller0"))->SetAttribute(YString("ParameterName"), TextValue(YString("Switch")));
  plugin->SetNoteControllersEnabled(0);
  plugin->StoreControllers(Loading(preset));
  EXPECT_EQ(plugin->GetControllersEnabled(), 1);
  EXPECT_EQ(plugin->GetDoNotLoadControllersFromPresets(), 1);
  EXPECT_EQ(plugin->Controller(0).TargetIndex, plugin->Row("Gain"));
  EXPECT_EQ(plugin->GetNoteControllersEnabled(), 1);
  EXPECT_EQ(plugin->NoteController(0).TargetIndex, plugin->Row("Switch"));
  // The same tree as a host chunk loads the MIDI controllers too.
  preset.SetFlags(0);
  plugin->StoreControllers(Loading(preset));
  EXPECT_EQ(plugin->GetControllersEnabled(), 0);
  EXPECT_EQ(plugin->Controller(0).TargetIndex, plugin->Row("Switch"));
  // The Controllers item has no DoNotLoadFromPresets attribute, and its absence means off, so a
  // full load clears the setting as well.
  EXPECT_EQ(plugin->GetDoNotLoadControllersFromPresets(), 0);
}

TEST(ControllerRows, TheFirst32OfEachKindGetRowsWithTheirNamesAndVersions) {
  ControllerFixture f(40);
  ControllerPlugin& plugin = *f.plugin;
  ASSERT_EQ(plugin.GetMidiControllers().GetCount(), 40);
  std::vector<std::string> names;
  std::vector<std::int32_t> versions;
  for (std::int32_t i = 0; i < plugin.GetRowCount(); ++i) {
    const std::string name = plugin.GetRow(i)->name;
    if (name.rfind("MIDI ", 0) != 0) continue;
    names.push_back(name);
    versions.push_back(plugin.GetRow(i)->parameter->Version);
  }
  std::vector<std::string> expected;
  std::vector<std::int32_t> expectedVersions;
  // Rows come grouped by controller, then by field, with the MIDI controllers before the note
  // controllers: 32 times 6 plus 32 times 4 gives 320 rows. The order matters, as the vectors are
  // compared element by element.
  for (int n = 1; n <= 32; ++n) {
    for (const char* word : {"Enabled", "Value", "MaxValue", "Range", "Invert", "Controller"}) {
      expected.push_back("MIDI controllers - " + std::to_string(n) + " " + word);
      expectedVersions.push_back(std::string(word) == "Controller" ? 121100 : 73);
    }
  }
  for (int n = 1; n <= 32; ++n) {
    for (const char* word : {"Enabled", "Value", "MaxValue", "Shift"}) {
      expected.push_back("MIDI note controllers - " + std::to_string(n) + " " + word);
      expectedVersions.push_back(std::string(word) == "Shift" ? 110000 : 73);
    }
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(versions, expectedVersions);
  // The third controller's own parameter names.
  EXPECT_EQ(Printable(plugin.Controller(2).Invert.GetName(false)), "3 Invert");
  // The 151 sources run from 0 to 150, so normalized 0.0 is source 0 and 1.0 is source 150. Main 1
  // is 135, which puts Main 16 at 150.
  EXPECT_EQ(plugin.Controller(0).Controller.Value.Count, 151);
  EXPECT_EQ(Printable(plugin.Controller(0).Controller.GetTextForNormalized(0.0)), "Global 000 Bank select");
  EXPECT_EQ(Printable(plugin.Controller(0).Controller.GetTextForNormalized(1.0)), "Main 16");
  const auto sourceText = [&](std::int32_t source) {
    return Printable(plugin.Controller(0).Controller.Value.GetItemName(source));
  };
  EXPECT_EQ(sourceText(32), "X 032");
  EXPECT_EQ(sourceText(96), "Utility 096");
  EXPECT_EQ(sourceText(127), "Action 127 Poly on");
  EXPECT_EQ(sourceText(130), "Special Velocity (on & off)");
  EXPECT_EQ(sourceText(135), "Main 1");

  ControllerFixture none(0);
  for (std::int32_t i = 0; i < none.plugin->GetRowCount(); ++i) {
    EXPECT_NE(std::string(none.plugin->GetRow(i)->name).rfind("MIDI ", 0), 0u);
  }
}

TEST_F(ControllerStore, ValueAndMaxValueSpeakTheTargetsUnits) {
  YMIDIController& c = plugin->Controller(0);
  c.Value.Value.Assign(0.75);
  // No target: the plain number of the value itself.
  const std::string plain = Printable(c.Value.GetText());
  EXPECT_EQ(plain.find('%'), std::string::npos);
  EXPECT_NEAR(c.Value.ParseNormalized(YString("0.5")), 0.5, 1e-12);
  plugin->Aim(c, "Switch");
  EXPECT_EQ(Printable(c.Value.GetText()), "On");
  EXPECT_DOUBLE_EQ(c.MaxValue.ParseNormalized(YString("0")), 0.0);
  EXPECT_DOUBLE_EQ(c.MaxValue.ParseNormalized(YString("Off")), 1.0);
  // A new target changes the text at once, and not the value.
  plugin->Aim(c, "Gain");
  EXPECT_EQ(Printable(c.Value.GetText()), Printable(plugin->gain.GetTextForNormalized(0.75)));
  EXPECT_DOUBLE_EQ(c.Value.Value.Get(), 0.75);
}

TEST(NoteControllerValue, KeysAndPitchesGiveTheirPositions) {
  ControllerFixture f(1);
  YMIDINoteController& n = f.plugin->NoteController(0);
  struct Row {
    std::int32_t mode, noteMin, noteMax, shift;
    bool fonr;
    std::int32_t key;
    double bend;
    bool accepted;
    double d;
  };
  // Position of a frequency on a logarithmic scale from 20 Hz to 20 kHz, which spans three
  // decades: 20 gives 0, 200 gives one third, 20000 gives 1.
  const auto log = [](double f) { return std::log10(f) / 3.0 - std::log10(20.0) / 3.0; };
  // Mode 0 places the key linearly in its range: 60 in 36..84 gives 24 / 48 = 0.5. A key outside
  // is refused unless fonr is set, which limits it to the range. Mode 1 uses the key within its
  // octave, so 61 % 12 = 1 gives 1 / 11. In modes 2 and 3 the key becomes a frequency, with 69 at
  // 440 Hz; bend counts semitones and shift is added to the key. The range 57..81 spans 220 to 880
  // Hz.
  const Row rows[] = {
      {0, 36, 84, 0, false, 60, 0.0, true, 0.5},
      {0, 36, 84, 0, false, 30, 0.0, false, 0.0},
      {0, 36, 84, 0, true, 30, 0.0, true, 0.0},
      {0, 50, 50, 0, false, 50, 0.0, true, 1.0},  // an empty range
      {0, 50, 50, 0, true, 49, 0.0, true, 0.0},
      {1, 0, 127, 0, false, 0, 0.0, true, 0.0},
      {1, 0, 127, 0, false, 24, 0.0, true, 0.0},
      {1, 0, 127, 0, false, 11, 0.0, true, 1.0},
      {1, 0, 127, 0, false, 61, 0.0, true, 1.0 / 11.0},
      // Full range: 20 Hz to 20 kHz on a logarithmic or a linear scale.
      {3, 0, 127, 0, false, 69, 0.0, true, log(440.0)},
      {3, 0, 127, 0, false, 69, 1.0, true, log(440.0 * std::exp2(1.0 / 12.0))},
      {2, 0, 127, 0, false, 69, 0.0, true, (440.0 - 20.0) / 19980.0},
      {2, 0, 127, 12, false, 57, 0.0, true, (440.0 - 20.0) / 19980.0},
      {2, 0, 127, 0, false, 69, 1.0, true, (440.0 * std::exp2(1.0 / 12.0) - 20.0) / 19980.0},
      // Within a range, limited to it.
      {2, 57, 81, 0, false, 69, 0.0, true, 220.0 / 660.0},
      {3, 57, 81, 0, false, 69, 0.0, true, 0.5},
      {3, 57, 81, 24, false, 69, 0.0, true, 1.0},
      {3, 57, 57, 0, false, 57, 0.0, true, 1.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("mode " + std::to_string(row.mode) + " key " + std::to_string(row.key) + " range " +
                 std::to_string(row.noteMin) + ".." + std::to_string(row.noteMax));
    n.Mode = row.mode;
    n.NoteMin = row.noteMin;
    n.NoteMax = row.noteMax;
    n.Shift.Value.Assign(row.shift);
    n.FONR = row.fonr;
    n.Value.Value.Assign(0.0);
    n.MaxValue.Value.Assign(1.0);
    double out = -1.0;
    ASSERT_EQ(n.ComputeValue(row.key, row.bend, out), row.accepted);
    if (row.accepted) {
      EXPECT_NEAR(out, row.d, 1e-12);
    }
    // With Value and MaxValue the position maps between them.
    n.Value.Value.Assign(0.8);
    n.MaxValue.Value.Assign(0.4);
    if (row.accepted && n.ComputeValue(row.key, row.bend, out)) {
      EXPECT_NEAR(out, 0.8 - 0.4 * row.d, 1e-12);
    }
  }
  // The frequency at 2 kHz sits two thirds up; keys shifted above 20 kHz end at MaxValue.
  n.Mode = 3;
  n.NoteMin = 0;
  n.NoteMax = 127;
  n.Shift.Value.Assign(0);
  n.Value.Value.Assign(0.0);
  n.MaxValue.Value.Assign(1.0);
  double out = 0.0;
  // 2 kHz lies at about key 95.21, so the call passes key 95 and the remaining 0.21 as bend. It is
  // two decades above 20 Hz out of three, hence 2 / 3.
  const double key2k = 69.0 + 12.0 * std::log2(2000.0 / 440.0);
  ASSERT_TRUE(n.ComputeValue(static_cast<std::int32_t>(key2k), key2k - std::floor(key2k), out));
  EXPECT_NEAR(out, 2.0 / 3.0, 1e-12);
  // Key 127 shifted by 48 is 175, about 200 kHz, and is held at the upper end of the scale.
  n.Shift.Value.Assign(48);
  ASSERT_TRUE(n.ComputeValue(127, 0.0, out));
  EXPECT_DOUBLE_EQ(out, 1.0);
}

}  // namespace
