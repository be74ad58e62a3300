/*
 * Saves an arpeggiator into an item tree, loads it back and checks both what is written and what a
 * load accepts. Settings become attributes, left out when they equal the stored default; the
 * matrices of bank 1 become sub-items of the arpeggiator's item, and further banks get numbered
 * items of their own. A load replaces the whole state: what the item does not name returns to its
 * default, and banks it does not name disappear. Some tests play notes after a load to see the
 * loaded values in use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modulation/arp/ArpFixtures.h"
#include "foundation/streams/YMemoryStream.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"

namespace {

class ArpStore : public ::testing::Test, public ArpFixture {
 protected:
  // The fixture starts switched on, which would add an Enabled attribute to the saved items.
  ArpStore() { arp.EnabledValue = false; }

  // The matrix as read back from the sub-item.
  static std::vector<std::uint8_t> Bytes(const YXMLItem& item, const char* name) {
    const YXMLItem* child = item.FindSubItem(YString::FromLatin1(name));
    if (child == nullptr) return {};
    // Large enough for the biggest matrix, 25 * 32 = 800 bytes; the result is then cut to the
    // number of bytes read. An empty result means that the sub-item is missing.
    std::vector<std::uint8_t> bytes(2000);
    bytes.resize(static_cast<std::size_t>(child->ReadValueBuffer(bytes.data(), 2000, true, 1)));
    return bytes;
  }
  static void SetMatrix(YXMLItem& item, const char* name, const std::vector<std::uint8_t>& bytes) {
    item.GetOrAddSubItem(YString::FromLatin1(name))
        ->SetValueBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()), true);
  }
};

TEST_F(ArpStore, ADefaultArpeggiatorLeavesNoTraceAndAFreshOneOnlyItsRate) {
  YXMLItem fresh("Arp");
  arp.Store(Saving(fresh), true);
  // A new arpeggiator starts at rate 2, but a missing attribute loads as 4. The rate therefore has
  // to be written although nobody changed it. The text after the equals sign is the type, a colon
  // and the value.
  EXPECT_EQ(StoredAttributes(fresh), (std::vector<std::string>{"Rate=1:2"}));
  EXPECT_EQ(ChildNames(fresh), std::vector<std::string>{});

  arp.RateValue = 4;
  YXMLItem defaults("Arp");
  arp.Store(Saving(defaults), true);
  EXPECT_EQ(StoredAttributes(defaults), std::vector<std::string>{});
  EXPECT_EQ(ChildNames(defaults), std::vector<std::string>{});

  // The plug-in drops the empty item, and a state without it loads every default, Rate at 1/16x.
  plugin.SetArpeggiator(std::make_unique<YArp>(plugin));
  // Without this the new arpeggiator would store its rate, and its item would not be empty.
  static_cast<YArp&>(*plugin.GetArpeggiator()).RateValue = 4;
  YXMLItem state("Settings");
  plugin.Store(Saving(state));
  EXPECT_EQ(state.FindSubItem(YString("Arp")), nullptr);
  // Moved off its default, so that the check below proves that an empty item resets it.
  arp.StepsValue = 3;
  YXMLItem empty("Arp");
  arp.Store(Loading(empty), true);
  EXPECT_EQ(arp.StepsValue, 8);
  EXPECT_EQ(arp.RateValue, 4);
  plugin.SetArpeggiator(nullptr);
}

TEST_F(ArpStore, AttributesComeInTheirOrderAndOnlyWhenTheyDiffer) {
  // Each setting gets a value other than its default; one left alone would be missing from the
  // list.
  arp.EnabledValue = true;
  arp.StepsValue = 16;
  arp.RateValue = 7;
  arp.OctavesValue = 3;
  arp.NoteLength.Value.Assign(0.5);
  arp.NoteLength8 = true;
  arp.Shuffle.Value.Assign(1.5);
  arp.SequenceLengthValue = 12;
  arp.ChannelValue = 9;
  arp.BankValue = 2;
  arp.Tempo.Value.Assign(140.0);
  arp.HoldValue = true;
  arp.Monophonic = true;
  arp.IgnoreVelocity = false;
  arp.AutoReset = false;
  YXMLItem item("Arp");
  arp.Store(Saving(item), true);
  EXPECT_EQ(StoredAttributes(item),
            (std::vector<std::string>{"Enabled=3:1", "Steps=1:16", "Rate=1:7", "Octaves=1:3", "NoteLength=5:0.5",
                                      "NoteLength8=3:1", "Shuffle=5:1.5", "SequenceLength=1:12", "Channel=1:9",
                                      "Bank=1:2", "Tempo=5:140", "Hold=3:1", "Monophonic=3:1", "IgnoreVelocity=3:0",
                                      "AutoReset=3:0"}));
  YXMLItem withoutEnabled("Arp");
  // With false as the second argument the switch is left out, and the other attributes follow as
  // before.
  arp.Store(Saving(withoutEnabled), false);
  EXPECT_EQ(StoredAttributes(withoutEnabled).front(), "Steps=1:16");
}

TEST_F(ArpStore, LoadedValuesOutsideTheirRangesComeBackInside) {
  struct Row {
    const char* key;
    YVariant stored;
    // A pointer to the member, so one loop can read whichever field the row is about.
    std::int32_t YArp::*value;
    std::int32_t expected;
  };
  const Row rows[] = {
      {"Rate", Int32Value(12), &YArp::RateValue, 9},           {"Rate", Int32Value(-3), &YArp::RateValue, 0},
      {"Steps", Int32Value(0), &YArp::StepsValue, 1},          {"Steps", Int32Value(99), &YArp::StepsValue, 32},
      {"Octaves", Int32Value(0), &YArp::OctavesValue, 1},      {"SequenceLength", Int32Value(0), &YArp::SequenceLengthValue, 1},
      {"Channel", Int32Value(40), &YArp::ChannelValue, 16},    {"Channel", Int32Value(-2), &YArp::ChannelValue, 0},
      {"Bank", Int32Value(99), &YArp::BankValue, 64},          {"Bank", Int32Value(0), &YArp::BankValue, 1},
  };
  for (const Row& row : rows) {
    // A new item for each row: the settings it does not name load as defaults, and no row depends
    // on the one before.
    YXMLItem item("Arp");
    item.SetAttribute(YString::FromLatin1(row.key), row.stored);
    arp.Store(Loading(item), true);
    EXPECT_EQ(arp.*row.value, row.expected) << row.key << " " << Printable(row.stored.AsString());
  }
  YXMLItem tempo("Arp");
  tempo.SetAttribute(YString("Tempo"), DoubleValue(5000.0));
  tempo.SetAttribute(YString("Shuffle"), DoubleValue(-1.0));
  arp.Store(Loading(tempo), true);
  EXPECT_EQ(arp.Tempo.GetEdited(), 3200.0);
  // The value being edited and the one applied are separate, and a load has to bring both inside
  // the range.
  EXPECT_EQ(arp.Tempo.GetApplied(), 3200.0);
  EXPECT_EQ(arp.Shuffle.GetApplied(), 0.0);

  // Loaded from one item, all of them play inside the ranges: channel 16, one step, one octave.
  YXMLItem all("Arp");
  for (const auto& [key, value] : {std::pair{"Steps", 0}, {"Bank", 99}, {"Octaves", 0}, {"Channel", 40}}) {
    all.SetAttribute(YString::FromLatin1(key), Int32Value(value));
  }
  arp.Store(Loading(all), true);
  arp.EnabledValue = true;
  Press(60);
  Play(60000);
  // Bank 99 loads as 64, which does not exist yet. The first stretch plays default content, this
  // call makes the bank, and the second stretch plays from it.
  arp.MakeWantedBank();
  Play(60000);
  ASSERT_FALSE(plugin.events.empty());
  for (const ArpEvent& e : plugin.events) {
    EXPECT_EQ(e.status & 15, 15);
    EXPECT_EQ(e.key, 60) << "one octave: only the held key";
  }
  EXPECT_NE(arp.FindBank(64), nullptr);
}

TEST_F(ArpStore, MatricesLoadByTheirSizes) {
  YArpMatrices defaults;
  // A short note matrix fills the rest with zeros; an empty one is the default.
  YXMLItem item("Arp");
  // 32 bytes are one row of 25, so row 0 is set in every step and the other rows become zero.
  SetMatrix(item, "Matrix", std::vector<std::uint8_t>(32, 1));
  SetMatrix(item, "OctaveMatrix", std::vector<std::uint8_t>(128, 1));
  std::vector<std::uint8_t> velocities(128, 0);
  // Cells are stored row by row with 32 steps each, so this is row 3, step 5, at index 101.
  velocities[3 * 32 + 5] = 7;  // a byte other than 0 or 1 counts as set
  SetMatrix(item, "VelocityMatrix", velocities);
  // One byte more than the 4 * 32 of a length matrix. Unlike a short note matrix, a matrix of the
  // wrong size here is ignored as a whole.
  SetMatrix(item, "LengthMatrix", std::vector<std::uint8_t>(129, 1));
  arp.Store(Loading(item), true);
  const YArpMatrices& bank = *arp.FindBank(1);
  for (std::int32_t row = 0; row < 25; ++row) {
    for (std::int32_t step = 0; step < 32; ++step) ASSERT_EQ(bank.Notes[row][step], row == 0 ? 1 : 0) << row;
  }
  EXPECT_EQ(std::memcmp(bank.Octaves, defaults.Octaves, sizeof(bank.Octaves)), 0) << "128 bytes are no octave matrix";
  EXPECT_EQ(std::memcmp(bank.Lengths, defaults.Lengths, sizeof(bank.Lengths)), 0) << "129 bytes are no length matrix";
  EXPECT_EQ(bank.Velocities[3][5], 7);

  YXMLItem empty("Arp");
  empty.AddSubItem(YString("Matrix"));
  arp.Store(Loading(empty), true);
  EXPECT_TRUE(arp.FindBank(1)->IsNoteDefault());

  // A column left without an octave shift is stored with the unshifted row, so it reads back so.
  YArpMatrices& edited = *arp.GetOrCreateBank(1);
  // Row 2 is the unshifted one. Clearing it leaves column 4 without a shift, while column 6 gets a
  // second one beside it, so the save has to add to the first and keep both cells of the other.
  edited.Octaves[2][4] = 0;
  edited.Octaves[0][6] = 1;
  YXMLItem saved("Arp");
  arp.Store(Saving(saved), true);
  const std::vector<std::uint8_t> octaves = Bytes(saved, "OctaveMatrix");
  ASSERT_EQ(octaves.size(), 160u);
  EXPECT_EQ(octaves[2 * 32 + 4], 1);
  EXPECT_EQ(octaves[0 * 32 + 6], 1);
  EXPECT_EQ(octaves[2 * 32 + 6], 1);
  // The velocities loaded at the start are gone as well: the second load did not name them, so
  // they are back at their defaults and not stored.
  EXPECT_EQ(ChildNames(saved), (std::vector<std::string>{"OctaveMatrix"}));
}

TEST_F(ArpStore, BanksTravelAsNumberedItemsAndALoadKeepsOnlyThoseItNames) {
  // Bank 3 is made but not edited. It is still stored, as an item without children, so the
  // existence of a bank survives.
  arp.GetOrCreateBank(3);
  arp.GetOrCreateBank(7)->Notes[24][0] = 1;
  YXMLItem saved("Arp");
  arp.Store(Saving(saved), true);
  EXPECT_EQ(ChildNames(saved), (std::vector<std::string>{"Bank3", "Bank7"}));
  EXPECT_EQ(ChildNames(*saved.FindSubItem(YString("Bank7"))), (std::vector<std::string>{"Matrix"}));

  YXMLItem onlyFive("Arp");
  onlyFive.AddSubItem(YString("Bank5"));
  arp.Store(Loading(onlyFive), true);
  // Banks 3 and 7 existed before the load and have to be gone after it. The loop starts at 2
  // because bank 1 does not travel as a numbered item.
  for (std::int32_t bank = 2; bank <= 64; ++bank) EXPECT_EQ(arp.FindBank(bank) != nullptr, bank == 5) << bank;
  EXPECT_TRUE(arp.FindBank(5)->IsNoteDefault());

  // A bank selected but never made plays the default matrices, and the update step makes it.
  arp.EnabledValue = true;
  arp.BankValue = 3;
  Press(60);
  Play(100);
  EXPECT_EQ(NoteOnKeys(), (std::vector<std::int32_t>{60}));
  EXPECT_EQ(arp.FindBank(3), nullptr) << "the audio thread makes no bank";
  arp.MakeWantedBank();
  EXPECT_NE(arp.FindBank(3), nullptr);
}

TEST_F(ArpStore, EverythingRoundTripsThroughXMLAndYBX) {
  arp.StepsValue = 13;
  arp.OctavesValue = 4;
  arp.Shuffle.Value.Assign(0.3);
  arp.Tempo.Value.Assign(97.5);
  arp.IgnoreVelocity = false;
  arp.GetOrCreateBank(1)->Notes[3][9] = 1;
  arp.GetOrCreateBank(1)->Probabilities[2][31] = 1;
  // A cell set by default and cleared here, to show that zeros are stored too.
  arp.GetOrCreateBank(12)->Velocities[0][0] = 0;
  arp.GetOrCreateBank(40);
  YXMLItem tree("Settings");
  arp.Store(Saving(*tree.AddSubItem(YString("Arp"))), true);

  for (bool xml : {true, false}) {
    YXMLItem loaded("Settings");
    if (xml) {
      YMemoryStream stream;
      tree.WriteXML(stream, false, false);
      // Writing left the stream at its end; reading has to begin at the start.
      stream.Seek(0, 0);
      ASSERT_TRUE(loaded.ReadXML(stream));
    } else {
      BytesStream stream(SavedBytes(tree, true));
      loaded.LoadFromStream(stream);
    }
    // A new fixture for each format, so that a value found after the load can only have come from
    // the tree.
    ArpFixture other;
    other.arp.Store(Loading(*loaded.FindSubItem(YString("Arp"))), true);
    YXMLItem again("Settings");
    other.arp.Store(Saving(*again.AddSubItem(YString("Arp"))), true);
    // Saving the loaded state again and comparing all bytes also covers the settings that are not
    // checked one by one below.
    EXPECT_EQ(SavedBytes(again, false), SavedBytes(tree, false)) << (xml ? "XML" : "YBX");
    EXPECT_EQ(other.arp.StepsValue, 13);
    EXPECT_DOUBLE_EQ(other.arp.Tempo.GetApplied(), 97.5);
    EXPECT_EQ(other.arp.FindBank(1)->Notes[3][9], 1);
    EXPECT_EQ(other.arp.FindBank(12)->Velocities[0][0], 0);
    // Bank 40 holds only default content, so its item alone carries it through both formats.
    EXPECT_NE(other.arp.FindBank(40), nullptr);
    EXPECT_EQ(other.arp.FindBank(41), nullptr);
  }
}

}  // namespace
