/*
 * Checks how the two snapshot slots of public multiparameter values are sized, loaded and saved.
 * Each test builds a plug-in with known values, calls Setup with a public count, and then hands
 * StorePublicMultiSnapshot an in-memory item, a key and a slot index. Setup has to come first,
 * because the slot sizes it sets bound what a load takes in. A loaded slot can mix stored values
 * with the plug-in's current ones, so many expectations join the two.
 */
#include "plugin/multiparameters/YPublicMultiSnapshots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "plugin/multiparameters/DefinitionSwitches.h"
#include "storage/tree/YXMLItem.h"
#include "support/FakePlugin.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"

namespace {

// A plug-in with count multiparameters whose current values are 0.01 × (index + 1).
struct SnapshotPlugin {
  explicit SnapshotPlugin(std::int32_t count) {
    plugin.AddMultiParameters(count);
    // The value differs for each index, so a number found in a slot tells which multiparameter it
    // came from.
    for (std::int32_t i = 0; i < count; ++i) plugin.multiValues[static_cast<std::size_t>(i)] = 0.01 * (i + 1);
  }
  FakePlugin plugin;
};

// A child "a" whose value is the bytes of the doubles.
void StoreDoubles(YXMLItem& item, const std::vector<double>& values) {
  // The buffer size is in bytes, 8 for each double: ten values make 80.
  item.GetOrAddSubItem(YString("a"))->SetValueBuffer(values.data(), static_cast<std::int64_t>(values.size() * 8), false);
}

// The values SnapshotPlugin gives the indices from `from` up to, but not including, `to`:
// Current(10, 29) runs from 0.11 to 0.29. It repeats the fixture's expression exactly, so the
// tests can compare with EXPECT_EQ.
std::vector<double> Current(std::int32_t from, std::int32_t to) {
  std::vector<double> values;
  for (std::int32_t i = from; i < to; ++i) values.push_back(0.01 * (i + 1));
  return values;
}

TEST(DefinitionSwitches, PresetFoldersAreOnAndNoMultiParameterIsPublicByDefault) {
  YXMLItem root("plugin");
  EXPECT_EQ(GetPresetFoldersSetting(root), 1);
  // An item without the attributes gives the defaults, 1 and 0; a stored 0 for the folders must
  // still win over the default 1.
  EXPECT_EQ(GetPublicMultiSetting(root), 0);
  root.SetAttribute(YString("presetfolders"), Int32Value(0));
  root.SetAttribute(YString("publicmulti"), Int32Value(29));
  EXPECT_EQ(GetPresetFoldersSetting(root), 0);
  EXPECT_EQ(GetPublicMultiSetting(root), 29);
}

TEST(PublicMultiSnapshots, SlotsHoldThePublicMultiParametersThatExist) {
  SnapshotPlugin fake(30);
  // Pairs of the requested count and the resulting slot size with 30 multiparameters: 40 is held
  // to the 30 that exist, and -3 gives empty slots.
  for (const auto& [publicCount, slots] : {std::pair{29, 29}, {40, 30}, {0, 0}, {-3, 0}}) {
    YPublicMultiSnapshots snapshots;
    snapshots.Setup(fake.plugin, publicCount);
    EXPECT_EQ(snapshots.Slots[0].size(), static_cast<std::size_t>(slots)) << publicCount;
    EXPECT_EQ(snapshots.Slots[1], Current(0, slots)) << publicCount;
  }
}

TEST(PublicMultiSnapshots, TenStoredValuesLoadIntoTwentyNineWithTheRestCurrent) {
  SnapshotPlugin fake(30);
  YXMLItem item("Settings");
  StoreDoubles(item, std::vector<double>(10, 0.75));
  YPublicMultiSnapshots snapshots;
  snapshots.Setup(fake.plugin, 29);
  // The old content 0.5 is neither a stored nor a current value here. Entries 10 to 28 must
  // therefore come out as 0.11 to 0.29, which shows that a short load refills the rest instead of
  // leaving what was there.
  snapshots.Slots[0].assign(29, 0.5);
  StorePublicMultiSnapshot(fake.plugin, snapshots, Loading(item), YString("a"), 0);
  std::vector<double> expected(10, 0.75);
  for (double value : Current(10, 29)) expected.push_back(value);
  EXPECT_EQ(snapshots.Slots[0], expected);
}

TEST(PublicMultiSnapshots, WithoutPublicMultiParametersNothingLoads) {
  SnapshotPlugin fake(30);
  YXMLItem item("Settings");
  StoreDoubles(item, std::vector<double>(10, 0.75));
  YPublicMultiSnapshots snapshots;
  // With a public count of 0 the slot has no entries, and the ten stored values must not make it
  // grow.
  snapshots.Setup(fake.plugin, 0);
  StorePublicMultiSnapshot(fake.plugin, snapshots, Loading(item), YString("a"), 0);
  EXPECT_TRUE(snapshots.Slots[0].empty());
}

TEST(PublicMultiSnapshots, OnlyWholeDoublesWithinTheSlotLoad) {
  SnapshotPlugin fake(4);
  YPublicMultiSnapshots snapshots;
  snapshots.Setup(fake.plugin, 4);
  YXMLItem shortItem("Settings");
  // Three bytes are less than one double, so no value loads and all four entries go from 0.5 to
  // the current 0.01 to 0.04.
  shortItem.GetOrAddSubItem(YString("a"))->SetValueBuffer("\x01\x02\x03", 3, false);
  snapshots.Slots[0].assign(4, 0.5);
  StorePublicMultiSnapshot(fake.plugin, snapshots, Loading(shortItem), YString("a"), 0);
  EXPECT_EQ(snapshots.Slots[0], Current(0, 4));

  // One and a half doubles, then ten doubles for four slots.
  YXMLItem partItem("Settings");
  // Of the 12 bytes only the first 8 make a value; the last 4 are dropped, and entries 1 to 3 take
  // the current values.
  std::string bytes(12, '\0');
  const double first = 0.9;
  std::memcpy(bytes.data(), &first, 8);
  partItem.GetOrAddSubItem(YString("a"))->SetValueBuffer(bytes.data(), 12, false);
  StorePublicMultiSnapshot(fake.plugin, snapshots, Loading(partItem), YString("a"), 0);
  EXPECT_EQ(snapshots.Slots[0], (std::vector<double>{0.9, 0.02, 0.03, 0.04}));

  YXMLItem longItem("Settings");
  // Only the first four of the ten values have an entry to go to; the slot keeps its size of 4.
  StoreDoubles(longItem, std::vector<double>(10, 0.25));
  StorePublicMultiSnapshot(fake.plugin, snapshots, Loading(longItem), YString("a"), 0);
  EXPECT_EQ(snapshots.Slots[0], std::vector<double>(4, 0.25));
}

TEST(PublicMultiSnapshots, LoadedValuesAreLimitedAndNonFiniteOnesTakeTheCurrentValue) {
  SnapshotPlugin fake(5);
  const double inf = std::numeric_limits<double>::infinity();
  YXMLItem item("Settings");
  // Finite values are held to 0..1, so 1.5 becomes 1 and -0.5 becomes 0. Infinity is not limited
  // to 1 but treated like NaN: entries 0 and 3 take their current values, 0.01 and 0.04.
  StoreDoubles(item, {std::numeric_limits<double>::quiet_NaN(), 1.5, -0.5, inf, 0.3});
  YPublicMultiSnapshots snapshots;
  snapshots.Setup(fake.plugin, 5);
  StorePublicMultiSnapshot(fake.plugin, snapshots, Loading(item), YString("a"), 0);
  EXPECT_EQ(snapshots.Slots[0], (std::vector<double>{0.01, 1.0, 0.0, 0.04, 0.3}));
}

TEST(PublicMultiSnapshots, SavingWritesEverySlotEntryUnderItsKey) {
  SnapshotPlugin fake(29);
  YPublicMultiSnapshots saved;
  saved.Setup(fake.plugin, 29);
  // Slot 1 falls from 1.00 to 0.72 while slot 0 keeps the rising 0.01 to 0.29, so a mix-up of
  // slots or keys would show.
  for (std::size_t i = 0; i < 29; ++i) saved.Slots[1][i] = 1.0 - 0.01 * static_cast<double>(i);
  YXMLItem item("Settings");
  StorePublicMultiSnapshot(fake.plugin, saved, Saving(item), YString("a"), 0);
  StorePublicMultiSnapshot(fake.plugin, saved, Saving(item), YString("b"), 1);

  // There is room for one double more than expected, so a value written too long would show in the
  // byte count, which must be 29 × 8 = 232.
  std::vector<double> raw(30, -1.0);
  EXPECT_EQ(item.FindSubItem(YString("b"))->ReadValueBuffer(raw.data(), 30 * 8, false, 1), 29 * 8);
  raw.resize(29);
  EXPECT_EQ(raw, saved.Slots[1]);

  // The current values move away from the saved ones before the second Setup. An entry that failed
  // to load would then read 0.5 instead of matching by chance.
  for (double& value : fake.plugin.multiValues) value = 0.5;
  YPublicMultiSnapshots loaded;
  loaded.Setup(fake.plugin, 29);
  StorePublicMultiSnapshot(fake.plugin, loaded, Loading(item), YString("a"), 0);
  StorePublicMultiSnapshot(fake.plugin, loaded, Loading(item), YString("b"), 1);
  EXPECT_EQ(loaded.Slots[0], saved.Slots[0]);
  EXPECT_EQ(loaded.Slots[1], saved.Slots[1]);
}

TEST(PublicMultiSnapshots, ASlotOutsideTheTwoDoesNothing) {
  SnapshotPlugin fake(3);
  YPublicMultiSnapshots snapshots;
  snapshots.Setup(fake.plugin, 3);
  YXMLItem item("Settings");
  // The valid indices are 0 and 1, and these two lie just outside at either end. Saving to slot 2
  // must not even create the child "c".
  StorePublicMultiSnapshot(fake.plugin, snapshots, Saving(item), YString("c"), 2);
  StorePublicMultiSnapshot(fake.plugin, snapshots, Loading(item), YString("c"), -1);
  EXPECT_EQ(item.FindSubItem(YString("c")), nullptr);
}

}  // namespace
