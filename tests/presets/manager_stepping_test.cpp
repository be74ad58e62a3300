/*
 * Exercises the preset manager's stepping, random choice, naming, storing and replacing, along
 * with the flat preset list and the IDs that these rest on. Collecting turns the folder tree into
 * an ordered list, and an ID leads back to a position in it, from which a step starts. Many tests
 * save with one manager and read with another, so the file is what they share. The designer switch
 * and the random state are global and are set by the tests that depend on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ManagerFixture.h"
#include "foundation/system/YException.h"
#include "presets/manager/DesignerSwitch.h"
#include "presets/manager/PresetCollection.h"
#include "presets/manager/PresetItems.h"
#include "storage/store/YStoreContext.h"
#include "support/ExpectException.h"

namespace {

// Presets named by their values: root r1, r2; folder "b" (b1) before "A" sorts as A, b; "A" holds
// a1 and sub-folder "Z" (z1); the randomizer folders hold x1 and m1.
void BuildCollection(YXMLItem& root) {
  AddPreset(root, "r1", "r1");
  YXMLItem* b = AddFolder(root, "b");
  AddPreset(*b, "b1", "b1");
  YXMLItem* randomizer = AddFolder(root, "Randomizer");
  AddPreset(*randomizer, "x1", "x1");
  YXMLItem* a = AddFolder(root, "A");
  AddPreset(*a, "a1", "a1");
  AddPreset(*AddFolder(*a, "Z"), "z1", "z1");
  AddPreset(*AddFolder(root, "Randomizer Multi"), "m1", "m1");
  AddPreset(root, "r2", "r2");
}

// A preset without a name gives an empty string, so the result has as many entries as the list.
std::vector<std::string> Names(const YPresetList& list) {
  std::vector<std::string> names;
  for (YXMLItem* item : list) names.push_back(Printable(item->GetAttributeString(YHashedName("name"), YString())));
  return names;
}

class ManagerStepping : public ManagerTest {
 protected:
  // Runs even when an assertion ends a test early, so a switch turned on there cannot leak into
  // the next test.
  ~ManagerStepping() override { SetDesignerModeForTests(false); }
  // A saved collection of n presets p0..p(n-1) at the top level.
  void WriteTopLevel(std::int32_t n) {
    YPresetManager writer;
    Bind(writer);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::string name = "p" + std::to_string(i);
      AddPreset(writer.GetCollection(), name.c_str(), name.c_str());
    }
    // A failed ASSERT leaves only this helper; the calling test would go on without its
    // collection.
    ASSERT_TRUE(writer.SavePresets());
  }
};

// A folder's own presets come first, then its sub-folders in sorted order, each finished before
// the next. So A gives a1 and then z1 from Z before b gives b1, although b was added first.
TEST_F(ManagerStepping, ListOrderAndRandomizerFolders) {
  YXMLItem root(YString("ytestpresets"));
  BuildCollection(root);
  YPresetList list;
  CollectPresetItems(root, list, true);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"r1", "r2", "a1", "z1", "b1"}));
  YPresetList all;
  CollectPresetItems(root, all, false);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"r1", "r2", "a1", "z1", "b1", "x1", "m1"}));
  // Below the top a folder named "Randomizer" is an ordinary one.
  YXMLItem nested(YString("ytestpresets"));
  AddPreset(*AddFolder(*AddFolder(nested, "Bass"), "Randomizer"), "deep", "d");
  YPresetList deep;
  CollectPresetItems(nested, deep, true);
  EXPECT_EQ(Names(deep), std::vector<std::string>{"deep"});
}

// An ID is the folder names and the preset name joined by "~". A preset without a name gets "~"
// and its position in the list instead, here 1, since only the first "Top" stands before it.
TEST_F(ManagerStepping, PresetIDs) {
  YXMLItem root(YString("ytestpresets"));
  YXMLItem* bass = AddFolder(root, "Bass");
  YXMLItem* warm = AddPreset(*AddFolder(*bass, "Soft"), "Warm pad", "w");
  YXMLItem* top = AddPreset(root, "Top", "t");
  YXMLItem* nameless = AddPreset(root, nullptr, "n");
  AddPreset(root, "Top", "second of the same name");
  AddPreset(*AddFolder(root, "Til~de"), "x", "x");
  YPresetList list;
  CollectPresetItems(root, list, true);
  EXPECT_EQ(Printable(GetPresetID(*warm, list)), "Bass~Soft~Warm pad");
  EXPECT_EQ(Printable(GetPresetID(*top, list)), "Top");
  EXPECT_EQ(Printable(GetPresetID(*nameless, list)), "~1");
  // Not in the list, so its position is -1 and the ID becomes "~-1", which the table below expects
  // not to be found.
  YXMLItem stray(YString("preset"));
  EXPECT_EQ(Printable(GetPresetID(stray, list)), "~-1");
  struct Row {
    const char* id;
    std::int32_t position;
  };
  const std::int32_t warmAt = FindInPresetList(list, warm);
  // After a leading "~" a number is read as far as it goes: "~" alone gives 0 and "~1x" gives 1,
  // while a position outside the list gives -1. "Top" finds the first of the two, so the second is
  // reached only as "~2". "Bass~Soft" names a folder, not a preset. "Til~de~x" is split at each
  // "~", so a folder with that sign in its name is not found by path.
  const Row rows[] = {
      {"", -1},       {"~0", 0},         {"~-1", -1},         {"~99", -1},          {"~2", 2},
      {"~", 0},       {"~1x", 1},        {"Top", 0},          {"top", 0},           {"Bass~Soft~Warm pad", warmAt},
      {"Bass~Hard~Warm pad", -1},        {"Nope~Warm pad", -1}, {"Bass~Soft", -1},  {"Til~de~x", -1},
  };
  for (const Row& row : rows) EXPECT_EQ(FindPresetByID(root, list, YString::FromLatin1(row.id)), row.position) << row.id;
}

TEST_F(ManagerStepping, StepsWrapAndStartFromTheCurrentPreset) {
  struct Row {
    std::int32_t count;
    const char* current;
    std::int32_t step;
    const char* recalled;
  };
  // The results follow position plus step, wrapped to the count, with -1 as the position when the
  // current preset is empty or unknown. Hence 4 presets with no current one and step -1 give -2,
  // which wraps to 2 and recalls p2; with 2 presets the same -2 wraps to p0. "~3" starts at
  // position 3, and "P2" finds p2 despite its case.
  const Row rows[] = {
      {4, "", 1, "p0"},   {4, "", -1, "p2"},  {4, "p0", -1, "p3"}, {4, "p3", 1, "p0"},
      {4, "p1", 1, "p2"}, {4, "gone", 1, "p0"}, {4, "gone", -1, "p2"}, {1, "", 1, "p0"},
      {1, "", -1, "p0"},  {1, "p0", 1, "p0"}, {1, "p0", -1, "p0"}, {2, "", -1, "p0"},
      {4, "~3", 1, "p0"}, {4, "P2", -1, "p1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.count) + " " + row.current + " " + std::to_string(row.step));
    TemporaryFolder fresh;
    const ScopedEnvironment home("XDG_DATA_HOME", fresh.Native());
    // The cached paths must be dropped after the variable changes and before anything is written,
    // or the row would still use the previous folder.
    YFile::ForgetSystemPaths();
    WriteTopLevel(row.count);
    YPresetManager manager;
    Bind(manager);
    // LoadPresets is not called here, so the saved presets have to be read without it.
    manager.GetCurrentPreset().presetID = YString::FromLatin1(row.current);
    owner.recalled.clear();
    ASSERT_TRUE(manager.StepPreset(nullptr, row.step));
    EXPECT_EQ(owner.recalled, std::vector<std::string>{row.recalled});
    EXPECT_EQ(Printable(manager.GetCurrentPreset().presetID), row.recalled);
    EXPECT_EQ(Printable(manager.GetCurrentPreset().name), row.recalled);
  }
  // Drops the paths that still point into the last row's folder, which is gone by now.
  YFile::ForgetSystemPaths();
}

TEST_F(ManagerStepping, RandomizerFoldersFollowTheDesignerSwitch) {
  YPresetManager manager;
  Bind(manager);
  AddPreset(*AddFolder(manager.GetCollection(), "Randomizer"), "x1", "x1");
  AddPreset(*AddFolder(manager.GetCollection(), "Randomizer Multi"), "m1", "m1");
  ASSERT_TRUE(manager.SavePresets());
  // With both folders left out the list is empty, so there is nothing to step to and the call
  // reports false.
  EXPECT_FALSE(manager.StepPreset(nullptr, 1));
  EXPECT_FALSE(manager.RandomPreset(nullptr));
  EXPECT_TRUE(owner.recalled.empty());
  // The same manager goes on, so the switch has to be read at each step and not just when the
  // manager is bound.
  SetDesignerModeForTests(true);
  EXPECT_TRUE(manager.StepPreset(nullptr, 1));
  EXPECT_TRUE(manager.StepPreset(nullptr, 1));
  EXPECT_EQ(owner.recalled, (std::vector<std::string>{"x1", "m1"}));
  EXPECT_EQ(Printable(manager.GetCurrentPreset().presetID), "Randomizer Multi~m1");
}

TEST_F(ManagerStepping, RecallMarksTheTreeAndAnnouncesOnlyAcceptedPresets) {
  WriteTopLevel(2);
  YPresetManager manager;
  Bind(manager);
  std::int32_t announced = 0;
  struct Counter : YTrackedObject {
    std::int32_t* count;
    std::int32_t On(YControlEventArgs&) { return ++*count; }
  } counter;
  counter.count = &announced;
  manager.presetApplied.AddHandler(&counter, &Counter::On);
  ASSERT_TRUE(manager.StepPreset(nullptr, 1));
  EXPECT_EQ(owner.markedDuringRecall, std::vector<bool>{true});
  EXPECT_EQ(announced, 1);
  // A refusal by the owner does not make the step fail: it still returns true and moves on to p1,
  // and only the announcement is left out.
  owner.accept = false;
  ASSERT_TRUE(manager.StepPreset(nullptr, 1));
  EXPECT_EQ(announced, 1) << "a refused preset is not announced";
  EXPECT_EQ(Printable(manager.GetCurrentPreset().name), "p1") << "but it is the current one";

  // A damaged packed preset raises before the current preset changes.
  YXMLItem* broken = manager.GetCollection().GetFirstSubItem();
  // Damages p0 in memory only, so the step below must work on the loaded collection; reading the
  // file again would bring back a good p0.
  const char junk[] = "junk";
  broken->SetValueBuffer(junk, sizeof junk, true);
  // From p1, the last of two, a step of 1 wraps to the damaged p0.
  manager.GetCurrentPreset().presetID = YString("p1");
  EXPECT_THROW(manager.StepPreset(nullptr, 1), YException);
  EXPECT_EQ(Printable(manager.GetCurrentPreset().presetID), "p1");
}

TEST_F(ManagerStepping, RandomDrawsAvoidTheCurrentPreset) {
  WriteTopLevel(1);
  YPresetManager manager;
  Bind(manager);
  manager.GetCurrentPreset().presetID = YString("p0");
  // A known start value lets the draws be replayed below.
  SharedRandomState.store(12345);
  ASSERT_TRUE(manager.RandomPreset(nullptr));
  EXPECT_EQ(owner.recalled, std::vector<std::string>{"p0"}) << "one preset: kept after ten draws";
  // Replays the generator ten times from the same start. Equal states prove that exactly ten draws
  // were made before the search for another preset was given up.
  std::uint64_t state = 12345;
  for (std::int32_t i = 0; i < 10; ++i) NextRandom48(state);
  EXPECT_EQ(SharedRandomState.load(), state);

  TemporaryFolder fresh;
  const ScopedEnvironment home("XDG_DATA_HOME", fresh.Native());
  YFile::ForgetSystemPaths();
  WriteTopLevel(3);
  YPresetManager three;
  Bind(three);
  owner.recalled.clear();
  // The draws go on from the state fixed above, so each run sees the same sequence. Ten equal
  // draws in a row could still keep the current preset, but with three presets that is rare.
  for (std::int32_t i = 0; i < 20; ++i) {
    const YString before = three.GetCurrentPreset().presetID;
    ASSERT_TRUE(three.RandomPreset(nullptr));
    EXPECT_FALSE(three.GetCurrentPreset().presetID == before);
  }
  YFile::ForgetSystemPaths();
}

// Only the ID is saved. On loading, the name is the part after the last "~", or the whole ID if
// there is none, unless the settings hold a CurrentPresetName, which then wins.
TEST_F(ManagerStepping, StoredCurrentPreset) {
  YCurrentPreset record;
  YXMLItem settings(YString("settings"));
  YPresetManager::StoreCurrentPreset(record, YStoreContext{YStoreContext::kSaving, &settings});
  EXPECT_EQ(settings.GetAttributeCount(), 0) << "nothing for no current preset";
  record.presetID = YString("Bass~Soft~Warm pad");
  record.name = YString("ignored");
  YPresetManager::StoreCurrentPreset(record, YStoreContext{YStoreContext::kSaving, &settings});
  EXPECT_EQ(settings.GetAttributeCount(), 1);
  YCurrentPreset loaded;
  YPresetManager::StoreCurrentPreset(loaded, YStoreContext{0, &settings});
  EXPECT_EQ(Printable(loaded.presetID), "Bass~Soft~Warm pad");
  EXPECT_EQ(Printable(loaded.name), "Warm pad");
  YXMLItem old(YString("settings"));
  old.SetAttribute(YHashedName("CurrentPresetID"), TextValue(YString("Plain")));
  // The record still holds "Warm pad" from the load before, so this also shows that an old name is
  // replaced.
  YPresetManager::StoreCurrentPreset(loaded, YStoreContext{0, &old});
  EXPECT_EQ(Printable(loaded.name), "Plain");
  old.SetAttribute(YHashedName("CurrentPresetName"), TextValue(YString("Older name")));
  YPresetManager::StoreCurrentPreset(loaded, YStoreContext{0, &old});
  EXPECT_EQ(Printable(loaded.name), "Older name");
}

TEST_F(ManagerStepping, TheHeaderAsksUntilANameOrCancel) {
  // The asker is passed as a plain function and can carry no state. A local class cannot have
  // static data members either, so the script lives in static variables inside functions.
  struct Script {
    static std::vector<std::string>& Answers() {
      static std::vector<std::string> answers;
      return answers;
    }
    static std::vector<std::string>& Proposed() {
      static std::vector<std::string> proposed;
      return proposed;
    }
    static bool Ask(YControl*, YString& name, YString& information) {
      Proposed().push_back(Printable(name) + "|" + Printable(information));
      // Running out of answers stands for the user's cancel, so a script that is too short ends
      // the asking instead of looping.
      if (Answers().empty()) return false;
      name = YString::FromLatin1(Answers().front().c_str());
      information = YString("notes");
      Answers().erase(Answers().begin());
      return true;
    }
  };
  SetPresetNameAsker(&Script::Ask);
  YXMLItem item(YString("preset"));
  item.SetAttribute(YHashedName("info"), TextValue(YString("old info")));
  Script::Answers() = {"", "", "Lead"};
  // The count of 9 leads to the proposal "Preset 10". The two empty answers are each asked again,
  // now proposing what was last entered: an empty name and the new notes.
  EXPECT_TRUE(StorePresetHeader(item, 9, nullptr, false, YString()));
  EXPECT_EQ(Script::Proposed(), (std::vector<std::string>{"Preset 10|old info", "|notes", "|notes"}));
  EXPECT_EQ(Printable(item.GetAttributeString(YHashedName("name"), YString())), "Lead");
  EXPECT_EQ(Printable(item.GetAttributeString(YHashedName("info"), YString())), "notes");

  YXMLItem cancelled(YString("preset"));
  Script::Answers() = {};
  Script::Proposed().clear();
  // A given name replaces the numbered proposal, and a cancel leaves the item without attributes.
  EXPECT_FALSE(StorePresetHeader(cancelled, 0, nullptr, false, YString("Given")));
  EXPECT_EQ(Script::Proposed(), std::vector<std::string>{"Given|"});
  EXPECT_EQ(cancelled.GetAttributeCount(), 0);
  YXMLItem quiet(YString("preset"));
  Script::Proposed().clear();
  // In quiet mode nobody is asked and nothing is written, not even the given name.
  EXPECT_TRUE(StorePresetHeader(quiet, 0, nullptr, true, YString("Given")));
  EXPECT_TRUE(Script::Proposed().empty());
  EXPECT_EQ(quiet.GetAttributeCount(), 0);

  // Through the manager: the count is the number of presets so far; a cancel stores nothing.
  WriteTopLevel(2);
  YPresetManager manager;
  Bind(manager);
  const std::string before = userRoot.Read(User("ytest.presets"));
  Script::Proposed().clear();
  EXPECT_FALSE(manager.StoreNewPreset(nullptr));
  EXPECT_EQ(Script::Proposed(), std::vector<std::string>{"Preset 3|"});
  EXPECT_EQ(userRoot.Read(User("ytest.presets")), before);
  Script::Answers() = {"Mine"};
  owner.value = YString("mine");
  EXPECT_TRUE(manager.StoreNewPreset(nullptr));
  YPresetManager reader;
  Bind(reader);
  // The new preset is appended, so one step on from p1 must reach it.
  reader.GetCurrentPreset().presetID = YString("p1");
  ASSERT_TRUE(reader.StepPreset(nullptr, 1));
  EXPECT_EQ(owner.recalled.back(), "mine");
  EXPECT_EQ(Printable(reader.GetCurrentPreset().name), "Mine");
}

TEST_F(ManagerStepping, DesignerReplaceAndCreate) {
  WriteTopLevel(2);
  YPresetManager manager;
  Bind(manager);
  // There is no current ID yet, so there is nothing to replace.
  ExpectYException([&] { manager.ReplaceCurrentPreset(nullptr); }, "No preset is selected.");
  manager.GetCurrentPreset().presetID = YString("p1");
  owner.value = YString("replaced");
  EXPECT_TRUE(manager.ReplaceCurrentPreset(nullptr));
  manager.CreatePreset(nullptr, YString("Bright pad"), true);
  YPresetManager reader;
  Bind(reader);
  reader.LoadPresets();
  YPresetList list;
  CollectPresetItems(reader.GetCollection(), list, false);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(Printable(list[1]->GetAttributeString(YHashedName("name"), YString())), "p1");
  EXPECT_EQ(Printable(list[2]->GetAttributeString(YHashedName("name"), YString())), "Bright pad");
  YXMLItem tree;
  // The value is read from the unpacked tree; the list item itself supplies only the name.
  UnpackPresetItem(*list[1], tree);
  EXPECT_EQ(Printable(tree.GetAttributeString(YHashedName("value"), YString())), "replaced");
  // A refused store leaves nothing behind.
  struct Refusing : YPresetOwner {
    bool StorePreset(YXMLItem&) override { return false; }
    bool RestorePreset(YXMLItem&, YControl*) override { return false; }
  } refusing;
  // Binds the same kind to an owner that refuses to store. The count must stay at p0, p1 and
  // "Bright pad".
  manager.SetKind(&refusing, YString("ytest"), nullptr, YString());
  manager.CreatePreset(nullptr, YString("never"), true);
  EXPECT_EQ(manager.GetCollection().GetSubItemCount(), 3);
}

TEST_F(ManagerStepping, TopLevelPresetsByPosition) {
  YPresetManager manager;
  Bind(manager);
  manager.GetCollection().SetAttribute(YHashedName("SharedAttribute0"), TextValue(YString("root")));
  AddPreset(manager.GetCollection(), "first", "1");
  AddPreset(*AddFolder(manager.GetCollection(), "F"), "inside", "2");
  AddPreset(manager.GetCollection(), "second", "3");
  PackPresetCollection(manager.GetCollection());
  YXMLItem tree;
  // Positions count only the presets directly under the root. The folder F and its content are
  // passed over, so 1 is "second", and 2 is already past the end. An attribute shared at the root
  // has to appear in the unpacked tree as well.
  manager.UnpackTopLevelPreset(1, tree);
  EXPECT_EQ(Printable(tree.GetAttributeString(YHashedName("value"), YString())), "3");
  EXPECT_EQ(Printable(tree.GetAttributeString(YHashedName("SharedAttribute0"), YString())), "root");
  ExpectYException([&] { manager.UnpackTopLevelPreset(2, tree); }, "Preset hasn't been found.");
}

}  // namespace
