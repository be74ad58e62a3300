/*
 * Steps through, lists and randomizes presets held as files in the user folder. ListPresetFiles
 * gives the order, StepPreset finds the current folder and name in it, moves by one place and
 * loads the file it reaches. The stepping tests recognise that file by the name Current returns
 * and by the value of the first multiparameter. The randomizing test needs no files and compares
 * live values and undo counts, and the last test runs the same stepping over the factory presets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresetsFixture.h"
#include "foundation/system/YException.h"
#include "foundation/text/YStringList.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "presets/plugin/PresetStepping.h"
#include "presets/plugin/YPluginDefinition.h"
#include "product/FactoryPresets.h"

namespace {

class PresetStepping : public PresetFolders {
 protected:
  // Each file sets the first multiparameter to a value of its own, so a load shows which it was.
  void WriteFixture() const {
    const std::string root = UserFolder();
    documents.MakeFolder(root + "/b");
    documents.MakeFolder(root + "/@ID");
    // The values rise by 0.125 in the order written here, not in list order: a has 0.125, x10
    // 0.25, x2 0.375, b/c 0.5 and @ID/y 0.625. The value column of the stepping test relies on
    // this.
    const char* files[] = {"a.preset", "x10.preset", "x2.preset", "b/c.preset", "@ID/y.preset", "notes.txt"};
    double value = 0.125;
    for (const char* file : files) {
      documents.Write(root + "/" + file, "<preset 1=\"" + std::to_string(value) + "\"/>");
      value += 0.125;
    }
  }
  // Joins folder and name as the list does, with no slash for the top folder, so that adding the
  // extension gives a listed path.
  static std::string Current(ProductPresets& product) {
    YPluginDefinition& definition = *product.plugin->state;
    const std::string folder = Printable(definition.GetCurrentPresetFolder(YString()));
    return (folder.empty() ? "" : folder + "/") + Printable(definition.GetCurrentPresetName(YString()));
  }
};

TEST_F(PresetStepping, TheListPutsTheTopFolderFirstThenNaturalOrder) {
  WriteFixture();
  YStringList paths;
  ListPresetFiles(documents.Path(UserFolder()), true, paths);
  std::vector<std::string> listed;
  for (std::int32_t i = 0; i < paths.GetCount(); ++i) listed.push_back(Printable(paths[i]));
  // Natural order puts x2 before x10, where plain text order would do the opposite. notes.txt is
  // not listed, and the true argument keeps the @ID folder out.
  EXPECT_EQ(listed, (std::vector<std::string>{"a.preset", "x2.preset", "x10.preset", "b/c.preset"}));
  YStringList named;
  ListPresetFiles(documents.Path(UserFolder()), false, named);
  EXPECT_EQ(named.GetCount(), 5) << "a named preset ID lists every file below its folder";
}

TEST_F(PresetStepping, StepsFollowTheListAndWrapAround) {
  WriteFixture();
  struct Row {
    const char* folder;
    const char* name;
    std::int32_t direction;
    const char* expected;
    double value;
  };
  // INIT is not in the list, so a step in either direction goes to the first file; @ID/y is not in
  // it either and goes there too. From the last file b/c a step forward wraps to a, and from a a
  // step back wraps to b/c. X2 is found without regard to case.
  const Row rows[] = {
      {"", "INIT", 1, "a", 0.125},       {"", "INIT", -1, "a", 0.125},   {"", "a", 1, "x2", 0.375},
      {"", "x2", 1, "x10", 0.25},        {"", "x10", 1, "b/c", 0.5},     {"b", "c", 1, "a", 0.125},
      {"", "a", -1, "b/c", 0.5},         {"", "X2", 1, "x10", 0.25},     {"@ID", "y", 1, "a", 0.125},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.folder) + "/" + row.name + " " + std::to_string(row.direction));
    ProductPresets product;
    product.plugin->state->GetCurrentPresetFolder(YString()) = YString::FromLatin1(row.folder);
    product.plugin->state->GetCurrentPresetName(YString()) = YString::FromLatin1(row.name);
    StepPreset(product.presets, row.direction, YString());
    EXPECT_EQ(Current(product), row.expected);
    EXPECT_DOUBLE_EQ(product.plugin->GetMultiParameterValue(0), row.value);
  }
}

TEST_F(PresetStepping, AnEmptyFolderChangesNothingAndAFailedLoadKeepsTheNewName) {
  ProductPresets product;
  StepPreset(product.presets, 1, YString());
  EXPECT_EQ(Current(product), "INIT");
  documents.Write(UserFolder() + "/broken.preset", "not a tree");
  std::string message;
  try {
    StepPreset(product.presets, 1, YString());
  } catch (const YException& failure) {
    message = Printable(failure.GetMessage());
  }
  EXPECT_EQ(message, "Invalid file contents. The file is not a preset.");
  // The new name is set before the load and stays when the load raises, so a further step starts
  // from the broken file and does not run into it again from the old place.
  EXPECT_EQ(Current(product), "broken");
}

// Randomizing is one undo step, and every public value stays within 0 to 1; a named preset ID
// moves only its own multiparameters.
TEST_F(PresetStepping, RandomizingIsOneUndoStepWithinTheRange) {
  ProductPresets product;
  CustomPlugin& plugin = *product.plugin;
  const std::int32_t steps = plugin.GetUndoHistory().GetCount();
  RandomizePreset(product.presets, YString(), false);
  EXPECT_EQ(plugin.GetUndoHistory().GetCount(), steps + 1);
  for (std::int32_t i = 0; i < plugin.state->GetPublicCount(); ++i) {
    const double v = plugin.GetMultiParameterValue(i);
    EXPECT_TRUE(v >= 0.0 && v <= 1.0) << i;
  }
  plugin.state->AddPresetId(YString("Low"));
  plugin.state->presetMultiParameters.back() = {9};
  plugin.GetMultiParameters()[9]->GUIRandomizable = true;
  const std::vector<double> before = LiveValues(plugin, plugin.state->GetPublicCount());
  bool moved = false;
  // A random draw may land on the old value, so up to four rounds are tried, with the last
  // argument alternating between them.
  for (int round = 0; round < 4 && !moved; ++round) {
    RandomizePreset(product.presets, YString("low"), round % 2 == 1);
    moved = plugin.GetMultiParameterValue(9) != before[9];
  }
  EXPECT_TRUE(moved);
  std::vector<double> after = LiveValues(plugin, plugin.state->GetPublicCount());
  // Index 9 may differ, so its old value is put back before the exact comparison of all the
  // others.
  after[9] = before[9];
  EXPECT_EQ(after, before);
}

// The factory presets load, each moving the values it names, and step through in order.
TEST_F(PresetStepping, TheFactoryPresetsLoadAndStep) {
  {
    // The writer is a product of its own and is gone before the second one is made, so the second
    // has to take the presets from the files.
    ProductPresets writer;
    EXPECT_EQ(WriteFactoryPresets(*writer.plugin), 13);
  }
  EXPECT_TRUE(documents.Has(UserFolder() + "/Pads/Warm.preset"));
  EXPECT_TRUE(documents.Has(UserFolder() + "/Mastering/Glue.preset"));
  ProductPresets product;
  YStringList paths;
  ListPresetFiles(documents.Path(UserFolder()), true, paths);
  ASSERT_EQ(paths.GetCount(), 13);
  EXPECT_EQ(Printable(paths[0]), "Air Lift.preset");
  for (std::int32_t i = 0; i < paths.GetCount(); ++i) {
    // The first step from INIT reaches the first listed file and each later one moves on by one
    // place, so 13 steps end on the last file without wrapping. That leaves Warm loaded for the
    // checks below.
    StepPreset(product.presets, 1, YString());
    EXPECT_EQ(Current(product) + ".preset", Printable(paths[i]));
  }
  EXPECT_EQ(Current(product), "Pads/Warm");
  // "Warm" moves "Dark/Bright" below its default.
  for (std::int32_t i = 0; i < product.plugin->state->GetPublicCount(); ++i) {
    YMultiParameter& multi = *product.plugin->GetMultiParameters()[i];
    if (Printable(multi.Name) == "Dark/Bright") {
      EXPECT_LT(multi.Value.GetNormalized(), multi.Value.GetDefaultNormalized());
    }
  }
  EXPECT_TRUE(dialogs.errors.empty());
}

}  // namespace
