/*
 * Loads random presets through a YPresetManager and checks what reaches its owner. The manager
 * tests build folders in the collection, save them and call Randomize; RandomOwner records the
 * trees it is handed, so the recorded values tell which preset was chosen, the attribute counts
 * how many were merged and the hook count whether post-processing ran. Table rows start from an
 * emptied collection and a reset owner, since both are shared within a test. RandomizerMergeCount
 * is also tested directly, on folders that belong to no manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ManagerFixture.h"
#include "foundation/math/SharedRandomState.h"
#include "foundation/system/YException.h"
#include "presets/manager/PresetRandomizer.h"
#include "storage/store/PresetTreeMark.h"
#include "support/Trees.h"

namespace preset_randomizer_test {

void SetNumber(YXMLItem& item, const char* key, double number) {
  item.SetAttribute(YHashedName(YString::FromLatin1(key)), DoubleValue(number));
}

// Presets "<prefix>1" ... "<prefix>n", valued by their names, each with an attribute "k" + name
// that no other preset has.
void AddPresets(YXMLItem& folder, const char* prefix, std::int32_t n) {
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::string name = prefix + std::to_string(i);
    SetNumber(*AddPreset(folder, name.c_str(), name.c_str()), ("k" + name).c_str(), 1);
  }
}

// An owner that refuses or raises when told to.
class RandomOwner final : public YPresetOwner {
 public:
  bool StorePreset(YXMLItem&) override { return true; }
  bool RestorePreset(YXMLItem& tree, YControl*) override {
    // The load is recorded before the owner raises or refuses, so a failed load still counts as
    // one in "recalled".
    recalled.push_back(Printable(tree.GetAttributeString(YHashedName("value"), YString("none"))));
    const YXMLItem* active = tree.FindSubItem(YString("ActivePreset"));
    activeEdit = active != nullptr ? active->GetAttributeString(YHashedName("Edit"), YString()) == YString("1") : false;
    rootFlags = tree.GetFlags();
    shared = Printable(tree.GetAttributeString(YHashedName("SharedAttribute0"), YString()));
    std::int32_t keys = 0;
    for (const YXMLAttribute* a = tree.GetAttributes().GetFirst(); a != nullptr; a = a->GetNext()) {
      const YString name(a->GetName().GetText());
      // AddPresets gives a preset "r5" the attribute "kr5", so the number of names starting with
      // "k" is the number of presets merged into this tree. A shared attribute starting with "k"
      // would spoil the count.
      keys += name.GetLength() > 0 && name[0] == u'k' ? 1 : 0;
    }
    presetKeys.push_back(keys);
    if (raise) throw YException(YString("Part of the preset could not be read."));
    return accept;
  }
  void PresetHook() override { ++hooks; }
  // This also puts accept and raise back to their defaults, so it has to come before a row sets
  // them, not after.
  void Reset() { *this = RandomOwner(); }

  bool accept = true;
  bool raise = false;
  bool activeEdit = false;
  std::uint8_t rootFlags = 0;
  std::string shared;
  std::vector<std::string> recalled;
  // Per load: how many presets' own attributes the settings hold.
  std::vector<std::int32_t> presetKeys;
  std::int32_t hooks = 0;
};

class PresetRandomizer : public ManagerTest {
 protected:
  PresetRandomizer() {
    manager.SetKind(&randomOwner, YString("yrandom"), nullptr, YString());
    // Set anew for every test, so the draws do not depend on which tests ran before.
    SharedRandomState.store(12345);
  }
  YXMLItem& Root() { return manager.GetCollection(); }
  void Save() { ASSERT_TRUE(manager.SavePresets()); }

  YPresetManager manager;
  RandomOwner randomOwner;
};

TEST_F(PresetRandomizer, ResultsOfSmallCollections) {
  struct Row {
    const char* what;
    std::function<void(YXMLItem&)> build;
    std::function<void(RandomOwner&)> owner;
    std::int32_t result;
    std::size_t loads;
    std::int32_t hooks;
    // presetApplied calls: every call the owner did not refuse, one that loaded nothing as well
    // (its post-processing may have changed settings).
    std::int32_t announced;
  };
  const auto accept = [](RandomOwner&) {};
  // The result is the number of presets or combinations to choose from, not the number of loads:
  // one preset gives 1 without a load, and three presets in multi mode give 3 x 3 = 9. A refusal
  // turns the result into 0, an exception from the owner does not.
  const Row rows[] = {
      {"an empty collection", [](YXMLItem&) {}, accept, 0, 0, 1, 1},
      {"one preset loads nothing", [](YXMLItem& root) { AddPresets(root, "p", 1); }, accept, 1, 0, 1, 1},
      {"one preset in the randomizer", [](YXMLItem& root) { AddPresets(*AddFolder(root, "Randomizer"), "r", 1); },
       accept, 1, 0, 1, 1},
      {"no randomizer folder: the whole tree", [](YXMLItem& root) { AddPresets(*AddFolder(root, "Pads"), "p", 3); },
       accept, 3, 1, 1, 1},
      {"multi mode squares", [](YXMLItem& root) { AddPresets(*AddFolder(root, "Randomizer Multi"), "m", 3); },
       accept, 9, 1, 1, 1},
      {"the owner refuses", [](YXMLItem& root) { AddPresets(root, "p", 2); },
       [](RandomOwner& o) { o.accept = false; }, 0, 1, 1, 0},
      {"a raising owner has applied", [](YXMLItem& root) { AddPresets(root, "p", 2); },
       [](RandomOwner& o) { o.raise = true; }, 2, 1, 1, 1},
      {"a group without post-processing",
       [](YXMLItem& root) {
         // With a single group the choice is certain, so the group's setting takes effect in the
         // one call this row makes.
         YXMLItem* group = AddFolder(*AddFolder(root, "Randomizer"), "Only");
         SetNumber(*group, "AllowPostProcessing", 0);
         AddPresets(*group, "g", 2);
       },
       accept, 2, 1, 0, 1},
  };
  struct Counter : YTrackedObject {
    std::int32_t count = 0;
    std::int32_t On(YControlEventArgs&) { return ++count; }
  } announcements;
  // Added once, outside the loop. Added per row, the handler would run several times for one event
  // from the second row on.
  manager.presetApplied.AddHandler(&announcements, &Counter::On);
  for (const Row& row : rows) {
    Root().RemoveAllSubItems();
    randomOwner.Reset();
    announcements.count = 0;
    row.build(Root());
    Save();
    row.owner(randomOwner);
    // Both fields get a value first; otherwise the checks for empty below would hold even if
    // Randomize left them alone. They are cleared even when nothing was loaded or the owner
    // refused.
    manager.GetCurrentPreset().name = YString("was current");
    manager.GetCurrentPreset().presetID = YString("Pads~was current");
    EXPECT_EQ(manager.Randomize(), row.result) << row.what;
    EXPECT_EQ(randomOwner.recalled.size(), row.loads) << row.what;
    EXPECT_EQ(randomOwner.hooks, row.hooks) << row.what;
    EXPECT_EQ(announcements.count, row.announced) << row.what;
    EXPECT_TRUE(manager.GetCurrentPreset().name.IsEmpty()) << row.what;
    EXPECT_TRUE(manager.GetCurrentPreset().presetID.IsEmpty()) << row.what;
    // Without a load these fields still hold the defaults from Reset. The flags are compared for
    // equality, so a further mark on the root would fail too.
    if (row.loads > 0) {
      EXPECT_TRUE(randomOwner.activeEdit) << row.what << ": \"ActivePreset\" \"Edit\" = 1";
      EXPECT_EQ(randomOwner.rootFlags, kPresetTreeMark | kRandomLoadNestedMark)
          << row.what << ": loaded as a preset, by contained plug-ins too";
    }
  }
}

TEST_F(PresetRandomizer, MergeOffLoadsOnePresetWithTheFoldersSharedAttributes) {
  YXMLItem* folder = AddFolder(Root(), "Randomizer");
  // Seventeen presets leave 16 beside the first one, for which the default is 3 merges, so merging
  // has plenty of different presets to draw on.
  AddPresets(*folder, "r", 17);
  YVariant shared;
  shared.SetString(YString("kept"));
  folder->SetAttribute(YHashedName("SharedAttribute0"), shared);
  Save();
  for (int i = 0; i < 20; ++i) ASSERT_EQ(manager.Randomize(), 17);
  EXPECT_EQ(randomOwner.shared, "kept");
  // The largest count of the twenty loads is taken, because one load with more than one "k"
  // attribute is enough to prove merging.
  EXPECT_GT(*std::max_element(randomOwner.presetKeys.begin(), randomOwner.presetKeys.end()), 1)
      << "merging brings other presets' attributes";

  SetNumber(*manager.GetCollection().FindSubItem(YString("Directory")), "Merge", 0);
  Save();
  // Drops the counts of the first twenty loads; otherwise the vector would hold 40 entries and
  // could not equal twenty ones.
  randomOwner.Reset();
  for (int i = 0; i < 20; ++i) ASSERT_EQ(manager.Randomize(), 17);
  EXPECT_EQ(randomOwner.presetKeys, std::vector<std::int32_t>(20, 1));
  EXPECT_EQ(randomOwner.shared, "kept");
}

TEST(RandomizerMergeCount, FolderSettingsAndTheDefaultRules) {
  struct Row {
    const char* what;
    std::optional<double> merge;  // none: absent
    std::optional<double> iterations;
    // The presets left besides the first one, so a folder of 17 presets is tested with 16.
    std::int64_t remaining;
    bool multi;
    std::int64_t count;
  };
  const std::optional<double> absent;
  // "Merge" 0 switches merging off, and a usable "Iterations" takes the place of the default rule.
  // It is not limited by what remains: 2^31 gives 2147483647 although 10 presets remain. A
  // negative number gives 0, and NaN falls back to the default, which is 3 for 16 remaining.
  const Row rows[] = {
      {"single, 6 presets", absent, absent, 5, false, 1},
      {"single, 17 presets", absent, absent, 16, false, 3},
      {"single, never more than 7", absent, absent, 100000, false, 7},
      {"single, one left", absent, absent, 1, false, 1},
      {"multi, 9 presets", absent, absent, 8, true, 4},
      {"multi, 30 presets", absent, absent, 29, true, 8},
      {"multi, 3 presets", absent, absent, 2, true, 2},
      {"Merge 0", 0, absent, 10, false, 0},
      {"Merge NaN counts as absent", std::nan(""), absent, 16, false, 3},
      {"Iterations 2", absent, 2, 10, true, 2},
      {"Iterations 0", absent, 0, 10, false, 0},
      {"Iterations -5", absent, -5, 10, false, 0},
      {"Iterations 2^31 is held at the 32-bit limit", absent, 2147483648.0, 10, false,
       std::numeric_limits<std::int32_t>::max()},
      {"Iterations NaN counts as absent", absent, std::nan(""), 16, false, 3},
  };
  for (const Row& row : rows) {
    YXMLItem folder(YString("Directory"));
    // An empty optional leaves the attribute out, which is not the same as 0: a stored 0 makes the
    // count 0, a missing attribute leads to the default rule.
    if (row.merge) SetNumber(folder, "Merge", *row.merge);
    if (row.iterations) SetNumber(folder, "Iterations", *row.iterations);
    EXPECT_EQ(RandomizerMergeCount(folder, row.remaining, row.multi), row.count) << row.what;
  }
}

TEST_F(PresetRandomizer, FolderAndGroupChoicesFollowTheirWeights) {
  struct Row {
    const char* what;
    std::function<void(YXMLItem&)> build;
    double share;  // of the loads whose value starts with "a"
    std::function<void(YXMLItem&)> afterSave = [](YXMLItem&) {};
    // A choice without chance needs few draws.
    int runs = 4000;
  };
  // Folders that load one preset each, so the value tells where it came from.
  const auto single = [](YXMLItem& parent, const char* name, const char* prefix) {
    YXMLItem* folder = AddFolder(parent, name);
    SetNumber(*folder, "Merge", 0);
    // Two presets are the least that works, because a lone preset loads nothing and the run would
    // leave no record.
    AddPresets(*folder, prefix, 2);
    return folder;
  };
  const Row rows[] = {
      {"both randomizer folders: one draw's bit 0",
       [&](YXMLItem& root) {
         single(root, "Randomizer", "a");
         single(root, "Randomizer Multi", "b");
       },
       0.5},
      {"groups of 300 and of no weight (100)",
       [&](YXMLItem& root) {
         YXMLItem* randomizer = AddFolder(root, "Randomizer");
         // Against the 100 that a group without a weight counts for, the share is 300 / (300 +
         // 100) = 0.75.
         SetNumber(*single(*randomizer, "Heavy", "a"), "Probability", 300);
         single(*randomizer, "Light", "b");
       },
       0.75},
      {"groups of weight 0: the draw is the sum, used up by the first",
       [&](YXMLItem& root) {
         YXMLItem* randomizer = AddFolder(root, "Randomizer");
         SetNumber(*single(*randomizer, "First", "a"), "Probability", 0);
         SetNumber(*single(*randomizer, "Second", "b"), "Probability", 0);
       },
       1.0, [](YXMLItem&) {}, 40},
      {"a weight below zero beside 2^40 (held at 2^31 - 1)",
       [&](YXMLItem& root) {
         YXMLItem* randomizer = AddFolder(root, "Randomizer");
         // A weight below zero gives no chance at all, hence a share of 0. The limit on the other
         // weight matters because 2^40 cut down to 32 bits would be 0.
         SetNumber(*single(*randomizer, "Negative", "a"), "Probability", -5);
         SetNumber(*single(*randomizer, "Huge", "b"), "Probability", 1099511627776.0);
       },
       0.0},
      {"weighted presets: the first one's weight decides",
       [&](YXMLItem& root) {
         YXMLItem* folder = AddFolder(root, "Randomizer");
         SetNumber(*folder, "Merge", 0);
         AddPreset(*folder, "a", "a");
         AddPreset(*folder, "b", "b");
       },
       0.75,
       // Set on the packed item the cache holds.
       [](YXMLItem& root) { SetNumber(*root.FindSubItem(YString("Directory"))->GetFirstSubItem(), "Probability", 300); }},
      {"a preset's weight saved with it and read back from the file",
       [&](YXMLItem& root) {
         YXMLItem* folder = AddFolder(root, "Randomizer");
         SetNumber(*folder, "Merge", 0);
         // The weight is set before saving, and ReloadPresets then reads the collection from the
         // file again, so the share of 0.75 shows that the attribute survives being written and
         // read.
         SetNumber(*AddPreset(*folder, "a", "a"), "Probability", 300);
         AddPreset(*folder, "b", "b");
       },
       0.75, [&](YXMLItem&) { manager.ReloadPresets(); }},
  };
  for (const Row& row : rows) {
    Root().RemoveAllSubItems();
    randomOwner.Reset();
    row.build(Root());
    Save();
    row.afterSave(Root());
    for (int i = 0; i < row.runs; ++i) manager.Randomize();
    // The share below divides by the number of runs, which is right only if the calls made one
    // load apiece.
    ASSERT_EQ(randomOwner.recalled.size(), std::size_t(row.runs)) << row.what;
    int first = 0;
    for (const std::string& value : randomOwner.recalled) first += value[0] == 'a' ? 1 : 0;
    // For 4000 draws the standard deviation of a share of 0.5 is about 0.008, so 0.03 leaves
    // nearly four deviations of room and still keeps 0.5 and 0.75 well apart.
    EXPECT_NEAR(double(first) / row.runs, row.share, 0.03) << row.what;
  }
}

}  // namespace preset_randomizer_test
