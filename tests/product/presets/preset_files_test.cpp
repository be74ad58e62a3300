/*
 * Saves, loads and applies preset files in the fixture's folders and checks what reaches the file,
 * the plugin values, the undo history and the current preset name. Many of the load tests put a
 * file in the user folder, name it as the current preset and call LoadPresetFile, which takes its
 * target from that name. Multiparameter indices count from 0 while the attributes in a file count
 * from 1, so attribute 6 feeds index 5. The lists of folders and names take the slot first and the
 * preset ID second, with entry 0 for the main preset. The last tests go below the files and drive
 * ApplySettingsTree directly with RecordedObject instances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PresetsFixture.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "foundation/streams/YMemoryStream.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "presets/plugin/PresetSections.h"
#include "presets/plugin/YPluginDefinition.h"
#include "storage/store/PresetTreeMark.h"

namespace {

// Turns a raised YException into its text, so a test can compare success and failure with one
// EXPECT_EQ. Another exception type is not caught here and fails the test in GoogleTest.
std::string Message(const std::function<void()>& run) {
  try {
    run();
  } catch (const YException& failure) {
    return Printable(failure.GetMessage());
  }
  // A fixed text rather than an empty one, so a failure whose message is empty still differs from
  // success.
  return "no exception";
}

// The attribute of a tree read back from a file with our reader.
std::string Attribute(const std::string& xml, const char* key) {
  YXMLItem tree;
  YMemoryStream stream;
  stream.Attach(xml.data(), static_cast<std::int64_t>(xml.size()));
  tree.LoadFromStreamChecked(stream);
  // The fallback "absent" tells a missing attribute apart from one that is stored empty.
  return Printable(tree.GetAttributeString(YHashedName(YString::FromLatin1(key)), YString("absent")));
}

class PresetFiles : public PresetFolders {
 protected:
  std::string PresetText(const std::string& name) const { return documents.Read(UserFolder() + "/" + name); }
  // The name carries its own extension and is relative to the user folder. The folder is made
  // first, so a test can call this before anything else has touched the preset folder.
  void WritePreset(const std::string& name, const std::string& content) const {
    documents.MakeFolder(UserFolder());
    documents.Write(UserFolder() + "/" + name, content);
  }
};

// What a preset file writes for a value: the normalised value in 10 significant digits, put on
// the step grid from 3 steps on, 0 for an empty range. Read back, each value returns.
TEST_F(PresetFiles, ValueTextsAndTheirReadBack) {
  struct Row {
    double value;
    std::int32_t steps;
    bool emptyRange;
    const char* text;
  };
  // Steps lie at k / (steps - 1): 0.6 with 5 steps gives 0.6 * 4 = 2.4, rounds to 2 and is written
  // as 0.5; 0.3 with 3 steps gives 0.3 * 2 = 0.6, rounds to 1 and is written as 0.5 too. With a
  // step count of 1 no grid applies.
  const Row rows[] = {
      {0.6, 5, false, "0.5"},           {0.1, 1, false, "0.1"},    {1e-05, 1, false, "1e-05"},
      {0.123456789012, 1, false, "0.123456789"}, {0.3, 3, false, "0.5"}, {0.7, 1, true, "0"},
      {1.0, 1, false, "1"},             {0.0, 1, false, "0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    ProductPresets product;
    YMultiParameter& multi = *product.plugin->GetMultiParameters()[1];
    multi.StepCount.Value.Assign(row.steps);
    // Equal bounds leave a width of zero, by which no value can be normalised; the row expects 0
    // in the file instead of a non-finite number, although the value set is 0.7.
    if (row.emptyRange) multi.Value.Value.Min = multi.Value.Value.Max = 0.25;
    multi.SetValue(row.value);
    // Saving also makes "Row" the current preset, which is how the LoadPresetFile call below finds
    // the same file without being given a name.
    SavePresetFile(product.presets, YString(), YString("Row"), YString());
    const std::string text = PresetText("Row.preset");
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    EXPECT_EQ(Attribute(text, "2"), row.text);
    // With equal bounds there is no position to bring back, so the read-back part is left out.
    if (row.emptyRange) continue;
    // Moves the value away first, so that the check below depends on the load.
    multi.SetValue(0.95);
    LoadPresetFile(product.presets, YString());
    // Compares with the written text rather than with the value set: for 0.123456789012 the file
    // holds 0.123456789, and the digits beyond that are gone.
    EXPECT_NEAR(multi.Value.GetNormalized(), std::stod(row.text), 1e-9);
  }
}

TEST_F(PresetFiles, SavingWritesEveryPublicValueAndMakesTheFileCurrent) {
  ProductPresets product;
  const std::int32_t publicCount = product.plugin->state->GetPublicCount();
  // Pins the number of public multiparameters; the scan below covers them as long as the count
  // does not pass 40.
  ASSERT_EQ(publicCount, 29);
  documents.MakeFolder(UserFolder() + "/Pads");
  SavePresetFile(product.presets, YString("Pads"), YString("Warm"), YString());
  YXMLItem tree;
  tree.LoadFromFile(documents.Path(UserFolder() + "/Pads/Warm.preset"));
  EXPECT_EQ(Printable(tree.GetName()), "preset");
  std::int32_t values = 0;
  // Scans past the 29 public values up to 40, so attributes written for multiparameters just
  // beyond the public ones would raise the sum and fail the comparison.
  for (std::int32_t i = 1; i <= 40; ++i) values += tree.HasAttribute(YHashedName(YString::FromLatin1(std::to_string(i).c_str()))) ? 1 : 0;
  // "Meter Out" is no preset value: the signal's.
  std::int32_t storable = 0;
  for (std::int32_t i = 0; i < publicCount; ++i) storable += product.plugin->GetMultiParameters()[i]->StorableInPresets ? 1 : 0;
  EXPECT_EQ(values, storable);
  EXPECT_EQ(tree.FindSubItem(YString("Presets")), nullptr) << "no named preset IDs";
  // The save itself moves the current folder and name; the test sets neither.
  EXPECT_EQ(Printable(product.plugin->state->GetCurrentPresetFolder(YString())), "Pads");
  EXPECT_EQ(Printable(product.plugin->state->GetCurrentPresetName(YString())), "Warm");
}

TEST_F(PresetFiles, AFailedWriteKeepsTheCurrentPreset) {
  ProductPresets product;
  // A folder where the file should be: the write fails.
  documents.MakeFolder(UserFolder() + "/Taken.preset");
  // The wording is left open here; it is enough that something was raised.
  EXPECT_NE(Message([&] { SavePresetFile(product.presets, YString(), YString("Taken"), YString()); }), "no exception");
  // INIT is the starting name, so the new name must be taken over after the write has succeeded,
  // not before.
  EXPECT_EQ(Printable(product.plugin->state->GetCurrentPresetName(YString())), "INIT");
}

// Loading changes the values, records one undo step of the whole settings first, and one undo
// returns every value.
TEST_F(PresetFiles, LoadingAppliesTheValuesAsOneUndoStep) {
  ProductPresets product;
  CustomPlugin& plugin = *product.plugin;
  const double before0 = plugin.GetMultiParameterValue(0);
  const double before5 = plugin.GetMultiParameterValue(5);
  // Attributes 1 and 6 address indices 0 and 5. Both numbers are exact binary fractions, so the
  // comparisons below lose nothing through the text.
  WritePreset("Bright.preset", "<preset 1=\"0.8125\" 6=\"0.25\"/>");
  // The getter returns a reference, so assigning to it selects the file to load.
  plugin.state->GetCurrentPresetName(YString()) = YString("Bright");
  // Entries are indexed from 0, so the count taken here is also the index of the step that the
  // load adds.
  const std::int32_t entries = plugin.GetUndoHistory().GetCount();
  LoadPresetFile(product.presets, YString());
  EXPECT_DOUBLE_EQ(plugin.GetMultiParameterValue(0), 0.8125);
  EXPECT_DOUBLE_EQ(plugin.GetMultiParameterValue(5), 0.25);
  // A value the file does not hold returns to its default.
  YMultiParameter& third = *plugin.GetMultiParameters()[2];
  EXPECT_DOUBLE_EQ(third.Value.GetNormalized(), third.Value.GetDefaultNormalized());
  EXPECT_EQ(plugin.GetUndoHistory().GetCount(), entries + 1);
  EXPECT_EQ(plugin.GetUndoHistory().GetEntry(entries)->kind, YUndoStep::Settings);
  EXPECT_DOUBLE_EQ(plugin.state->slotValues.Slots[0][0], 0.8125) << "recorded in the current slot";
  plugin.Undo();
  EXPECT_DOUBLE_EQ(plugin.GetMultiParameterValue(0), before0);
  EXPECT_DOUBLE_EQ(plugin.GetMultiParameterValue(5), before5);
}

TEST_F(PresetFiles, StoredValuesOutsideTheRangeOrNotFiniteAreMended) {
  struct Row {
    const char* stored;
    double expected;  // -1: the default
  };
  // Texts that give no finite number fall back to the default, finite numbers outside 0 to 1 are
  // clamped to the nearer end (2.5 to 1, -3 to 0), and 0.375 passes unchanged.
  const Row rows[] = {{"nan", -1}, {"1e999", -1}, {"-1e999", -1}, {"2.5", 1.0}, {"-3", 0.0}, {"0.375", 0.375}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    ProductPresets product;
    // Attribute 99 lies past the public multiparameters and x is not a number; the load has to get
    // past both without raising.
    WritePreset("Odd.preset", std::string("<preset 1=\"") + row.stored + "\" 99=\"0.5\" x=\"1\"/>");
    product.plugin->state->GetCurrentPresetName(YString()) = YString("Odd");
    LoadPresetFile(product.presets, YString());
    YMultiParameter& first = *product.plugin->GetMultiParameters()[0];
    // The expected normalised values are not negative, which leaves -1 free as the marker for the
    // default.
    const double expected = row.expected < 0 ? first.Value.GetDefaultNormalized() : row.expected;
    EXPECT_DOUBLE_EQ(first.Value.GetNormalized(), expected);
    EXPECT_TRUE(std::isfinite(product.plugin->GetMultiParameterValue(0)));
  }
}

// A file that holds no tree is refused whole: nothing applied, no undo step.
TEST_F(PresetFiles, AFileThatIsNoTreeIsRefusedWithNothingApplied) {
  // Builds a one-value tree in YBX form, used below whole and cut to half its bytes. The whole one
  // loads, so the cut one is refused for its damage and not for its format.
  YMemoryStream ybx;
  YXMLItem valid{YString("preset")};
  valid.SetAttribute(YHashedName(YString("1")), YVariant()).SetString(YString("0.75"));
  valid.SaveToStream(ybx, true);
  const std::string ybxBytes(reinterpret_cast<const char*>(ybx.GetData()), static_cast<std::size_t>(ybx.GetSize()));
  struct Row {
    const char* what;
    std::string bytes;
    bool loads;
  };
  // The truncated row already contains a complete value of 0.75 before the text breaks off, so it
  // shows whether values are applied while parsing is still under way.
  const Row rows[] = {
      {"garbage", "this is not a preset at all", false},
      {"empty", "", false},
      {"truncated", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<preset 1=\"0.75\"><Presets>", false},
      {"cut YBX", ybxBytes.substr(0, ybxBytes.size() / 2), false},
      {"YBX", ybxBytes, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ProductPresets product;
    CustomPlugin& plugin = *product.plugin;
    // 0.125 differs from the 0.75 in the files, so a value applied before the refusal would show.
    plugin.GetMultiParameters()[0]->SetValue(0.125);
    WritePreset("Bad.preset", row.bytes);
    plugin.state->GetCurrentPresetName(YString()) = YString("Bad");
    const std::int32_t entries = plugin.GetUndoHistory().GetCount();
    const std::string message = Message([&] { LoadPresetFile(product.presets, YString()); });
    if (row.loads) {
      EXPECT_EQ(message, "no exception");
      EXPECT_DOUBLE_EQ(plugin.GetMultiParameterValue(0), 0.75);
      continue;
    }
    // Garbage, emptiness and damage give one and the same message; a missing file instead keeps
    // the stream's own, as the next test shows.
    EXPECT_EQ(message, "Invalid file contents. The file is not a preset.");
    EXPECT_DOUBLE_EQ(plugin.GetMultiParameterValue(0), 0.125);
    // The tree has to be read completely before the undo step is recorded; with the order
    // reversed, a refused file would leave a step that undoes nothing.
    EXPECT_EQ(plugin.GetUndoHistory().GetCount(), entries);
  }
}

TEST_F(PresetFiles, AMissingFileRaisesTheStreamsMessage) {
  ProductPresets product;
  product.plugin->state->GetCurrentPresetName(YString()) = YString("Nowhere");
  // rfind with position 0 tests for a prefix; the rest of the message is left unchecked.
  EXPECT_EQ(Message([&] { LoadPresetFile(product.presets, YString()); }).rfind("File \"", 0), 0u);
}

// Names and folders that could climb out of the preset folder are refused, from the host state
// too, and nothing is made outside the folder.
TEST_F(PresetFiles, UnsafeNamesAndFoldersAreRefused) {
  ProductPresets product;
  // Covers a plain climb, an absolute path, a drive letter, a path that goes down one level and
  // then up two (a/../../b), and the same with backslashes, which are refused whatever the
  // platform's own separator is.
  const char* folders[] = {"..", "../x", "/etc", "a/../../b", "C:/x", "a\\..\\..\\b"};
  for (const char* folder : folders) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(Message([&] { GetPresetFilePath(product.presets, YString::FromLatin1(folder), YString("a"), YString()); }),
              "Invalid preset name.");
  }
  // A name has stricter rules than a folder: a/b would stay inside the preset folder, yet it is
  // refused because a name may hold no separator. The empty name and the dot names are refused
  // too.
  const char* names[] = {"", "..", ".", "../evil", "a/b", "a\\b"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Message([&] { SavePresetFile(product.presets, YString(), YString::FromLatin1(name), YString()); }),
              "Invalid preset name.");
  }
  // The refusal has to come before the write: a save of ../evil that wrote first and raised
  // afterwards could leave a file such as these behind.
  EXPECT_FALSE(documents.Has("evil.preset"));
  EXPECT_FALSE(documents.Has("Tessvane/evil.preset"));

  // Starts from a complete saved state and overwrites four attributes, so the rest of the load
  // runs on ordinary data.
  YXMLItem state("YXXXsettings");
  SaveState(*product.plugin, state);
  state.SetAttribute(YHashedName(YString("PresetFolderA")), YVariant()).SetString(YString("../../x"));
  state.SetAttribute(YHashedName(YString("PresetNameA")), YVariant()).SetString(YString("a/../../b"));
  state.SetAttribute(YHashedName(YString("PresetFolderB")), YVariant()).SetString(YString("Pads"));
  state.SetAttribute(YHashedName(YString("PresetNameB")), YVariant()).SetString(YString("Warm"));
  // Loading a state raises nothing for a bad place, unlike a save. Slot A falls back to the top
  // folder and INIT, while the valid pair of slot B is kept, so the mending is done slot by slot.
  LoadState(*product.plugin, state);
  YPluginDefinition& definition = *product.plugin->state;
  EXPECT_EQ(Printable(definition.presetFolders[0][0]), "");
  EXPECT_EQ(Printable(definition.presetNames[0][0]), "INIT");
  EXPECT_EQ(Printable(definition.presetFolders[1][0]), "Pads");
  EXPECT_EQ(Printable(definition.presetNames[1][0]), "Warm");
}

// The factory presets reach the user once: the first use copies the shared folder; later uses,
// and a user folder that exists though empty, copy nothing.
TEST_F(PresetFiles, FactoryPresetsAreCopiedOnFirstUseOnly) {
  // The shared files are laid out before the first GetPresetFolder call, since that call does the
  // copying.
  shared.MakeFolder(SharedFolder() + "/Pads");
  shared.Write(SharedFolder() + "/Init Sweep.preset", "<preset 1=\"0.5\"/>");
  shared.Write(SharedFolder() + "/Pads/Warm.preset", "<preset 1=\"0.25\"/>");
  ProductPresets product;
  // Returns the user folder in native form; making the folder and filling it from the shared one
  // are side effects of asking for it.
  const YString folder = GetPresetFolder(*product.plugin, &product.plugin->state->definition, nullptr, YString(), false);
  EXPECT_EQ(Printable(folder), documents.Native(UserFolder()));
  EXPECT_EQ(documents.Read(UserFolder() + "/Pads/Warm.preset"), "<preset 1=\"0.25\"/>");
  EXPECT_EQ(documents.Read(UserFolder() + "/Init Sweep.preset"), "<preset 1=\"0.5\"/>");
  shared.Write(SharedFolder() + "/Later.preset", "<preset/>");
  // One copied file is removed and one shared file was added, so a second copy would show in two
  // ways.
  std::filesystem::remove(documents.Native(UserFolder() + "/Init Sweep.preset"));
  GetPresetFolder(*product.plugin, &product.plugin->state->definition, nullptr, YString(), false);
  EXPECT_FALSE(documents.Has(UserFolder() + "/Later.preset"));
  EXPECT_FALSE(documents.Has(UserFolder() + "/Init Sweep.preset")) << "a deleted factory preset stays deleted";
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(PresetFiles, AnExistingEmptyUserFolderIsNotRefilled) {
  shared.MakeFolder(SharedFolder());
  shared.Write(SharedFolder() + "/A.preset", "<preset/>");
  documents.MakeFolder(UserFolder());
  ProductPresets product;
  // The existence of the folder decides, not its content, so a user who has deleted every preset
  // does not get them back.
  GetPresetFolder(*product.plugin, &product.plugin->state->definition, nullptr, YString(), false);
  EXPECT_FALSE(documents.Has(UserFolder() + "/A.preset"));
}

TEST_F(PresetFiles, ANamedPresetIdHasAFolderOfItsOwnAndTheMainFileKeepsItsCurrentPreset) {
  ProductPresets product;
  YPluginDefinition& definition = *product.plugin->state;
  definition.AddPresetId(YString("Drum Kit"));
  // The list holds indices counted from 0, so 3 appears as attribute 4 in the section's own file.
  definition.presetMultiParameters.back() = {3};
  const YString folder = GetPresetFolder(*product.plugin, &definition.definition, nullptr, YString("Drum Kit"), false);
  // The folder keeps the ID as written behind an @, while the element in the main file drops the
  // space: "Drum Kit" becomes DrumKit, because an XML name cannot contain one.
  EXPECT_EQ(Printable(folder), documents.Native(UserFolder() + "/@Drum Kit"));

  // Slot 0 is the current one and index 1 is the ID just added. The main file stores this pair as
  // a reference to the section's preset, with the folder as the element's text and the name as an
  // attribute.
  definition.presetFolders[0][1] = YString("Kicks");
  definition.presetNames[0][1] = YString("Deep");
  SavePresetFile(product.presets, YString(), YString("Main"), YString());
  YXMLItem tree;
  tree.LoadFromFile(documents.Path(UserFolder() + "/Main.preset"));
  YXMLItem* child = tree.FindSubItem(YString("Presets"));
  ASSERT_NE(child, nullptr);
  YXMLItem* section = child->FindSubItem(YString("DrumKit"));
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(Printable(section->GetValue().AsString()), "Kicks");
  EXPECT_EQ(Printable(section->GetAttributeString(YHashedName(YString("name")), YString())), "Deep");

  // A main file without the child puts the section at its top folder and "INIT"; one naming an
  // unsafe place is mended the same way.
  WritePreset("Bare.preset", "<preset/>");
  definition.GetCurrentPresetName(YString()) = YString("Bare");
  // The pair still holds Kicks and Deep from above, so the empty folder and INIT checked next come
  // from the load.
  LoadPresetFile(product.presets, YString());
  EXPECT_EQ(Printable(definition.presetFolders[0][1]), "");
  EXPECT_EQ(Printable(definition.presetNames[0][1]), "INIT");
  WritePreset("Climb.preset", "<preset><Presets><DrumKit name=\"../x\">../..</DrumKit></Presets></preset>");
  definition.GetCurrentPresetName(YString()) = YString("Climb");
  LoadPresetFile(product.presets, YString());
  EXPECT_EQ(Printable(definition.presetFolders[0][1]), "");
  EXPECT_EQ(Printable(definition.presetNames[0][1]), "INIT");

  // The section's own file holds its listed multiparameter alone and changes nothing else.
  product.plugin->GetMultiParameters()[3]->SetValue(0.625);
  SavePresetFile(product.presets, YString(), YString("Kick"), YString("Drum Kit"));
  YXMLItem own;
  own.LoadFromFile(documents.Path(UserFolder() + "/@Drum Kit/Kick.preset"));
  EXPECT_EQ(own.GetAttributeCount(), 1);
  EXPECT_EQ(Printable(own.GetAttributeString(YHashedName(YString("4")), YString())), "0.625");
  // After the save, index 3 goes to 0 and index 0 to 0.375; loading the section must bring back
  // the first and leave the second alone.
  product.plugin->GetMultiParameters()[3]->SetValue(0.0);
  product.plugin->GetMultiParameters()[0]->SetValue(0.375);
  // The ID is matched without regard to case, so "drum kit" opens the folder made for "Drum Kit".
  LoadPresetFile(product.presets, YString("drum kit"));
  EXPECT_DOUBLE_EQ(product.plugin->GetMultiParameterValue(3), 0.625);
  EXPECT_DOUBLE_EQ(product.plugin->GetMultiParameterValue(0), 0.375);
}

// The empty ID is the main preset at 0, so added IDs start at 1. Matching ignores case and the
// accent on the u but needs the whole name: "Drum" raises instead of matching the longer "Drums".
TEST(PresetIds, LookupAndTheCurrentPreset) {
  YPluginDefinition definition;
  definition.AddPresetId(YString("Drums"));
  EXPECT_EQ(definition.FindPresetId(YString()), 0);
  EXPECT_EQ(definition.FindPresetId(YString("dRUMS")), 1);
  EXPECT_EQ(definition.FindPresetId(YString::FromUnits(u"Drüms", 5)), 1);
  EXPECT_EQ(Message([&] { definition.FindPresetId(YString("Drum")); }), "Unknown preset ID.");
  EXPECT_EQ(Printable(definition.GetCurrentPresetName(YString("Drums"))), "INIT");
  // The getter picks the list of the current slot, so the assignment below lands in slot B and
  // slot A keeps INIT.
  definition.currentSlot = YPluginDefinition::SlotB;
  definition.GetCurrentPresetName(YString("Drums")) = YString("B one");
  EXPECT_EQ(Printable(definition.presetNames[1][1]), "B one");
  EXPECT_EQ(Printable(definition.presetNames[0][1]), "INIT");
  // Shortens the list of slot B to one entry, so index 1 is past its end. The getter has to notice
  // this and raise, since it returns a reference and would otherwise refer to no element.
  definition.presetNames[1].RemoveAt(1);
  EXPECT_EQ(Message([&] { definition.GetCurrentPresetName(YString("Drums")); }), "Internal preset system failure.");
}

TEST(PresetIds, SectionsOfTheDefinition) {
  const auto plugin = ReadyProduct();
  struct Row {
    const char* xml;
    std::vector<std::int32_t> multis;
    const char* failure;
  };
  // Numbers in a section count from 1 and are stored less one: 3 and 5 become 2 and 4. Blank items
  // are skipped, a text without digits counts as 0 and gives -1, and 7y is read up to its letter
  // and gives 6. Negative results stay in the list, so code that uses it as indices has to expect
  // them. The element name is matched in any case.
  const Row rows[] = {
      {"<d><presetid name=\"A\"> 3, ,5 </presetid></d>", {2, 4}, nullptr},
      {"<d><PRESETID name=\"A\">-2,x,7y</PRESETID></d>", {-3, -1, 6}, nullptr},
      {"<d><presetid>1</presetid></d>", {}, "Could not find required attribute (name)."},
      {"<d><presetid name=\"A\" Modules=\" Nothing \">1</presetid></d>", {}, "Module with id Nothing has not been found."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.xml);
    YPluginDefinition definition;
    YMemoryStream stream;
    // strlen leaves the terminator out, so the reader sees the XML alone.
    stream.Attach(row.xml, static_cast<std::int64_t>(std::strlen(row.xml)));
    ASSERT_TRUE(definition.definition.ReadXML(stream));
    const std::string message = Message([&] { ReadPresetSections(*plugin, definition); });
    // Failing rows check the message alone; what the definition holds after a failure is left
    // open.
    if (row.failure != nullptr) {
      EXPECT_EQ(message, row.failure);
      continue;
    }
    EXPECT_EQ(message, "no exception");
    // One section gives two entries, because entry 0 belongs to the main preset.
    ASSERT_EQ(definition.presetIds.GetCount(), 2);
    EXPECT_EQ(Printable(definition.presetIds[1]), "A");
    EXPECT_EQ(definition.presetMultiParameters[1], row.multis);
    EXPECT_EQ(Printable(definition.presetNames[0][1]), "INIT");
  }
}

// A registered object: its one setting "v" under its own child; a load without it gives the
// default 0. It notes each load and can be told to fail one.
class RecordedObject final : public YAudioPlugin {
 public:
  // The list of loads is held by reference and can be shared between objects, so it records the
  // order of loads across them. It must outlive the object, which is why the tests declare it
  // first.
  RecordedObject(const char* name, std::vector<std::string>& loads)
      : YAudioPlugin(YPluginCreationInfo{nullptr, YString::FromLatin1(name), YString::FromLatin1(name)}),
        name(name),
        loads(loads) {}
  void Store(const YStoreContext& context) override {
    const YHashedName key(YString("v"));
    if (context.IsSaving()) {
      context.item->SetAttribute(key, YVariant()).SetString(FormatDouble(value, 10));
      return;
    }
    // GetAttribute takes no key and reads the attribute HasAttribute has just found, so the two
    // calls must stay together in this order.
    value = context.item->HasAttribute(key) ? context.item->GetAttribute().AsDouble() : 0.0;
    loads.push_back(name + " " + Printable(FormatDouble(value, 10)));
    // Raises after the value is set and the load is noted, so a failing object still appears in
    // the list with the value it took.
    if (failLoad) throw YException(YString("The object could not load."));
  }
  std::string name;
  std::vector<std::string>& loads;
  double value = 0.0;
  bool failLoad = false;
};

// A settings tree applied: one undo step first (also before "Unknown preset ID."), then the
// registered objects (one kept out of presets is skipped only in a tree marked as a preset; a
// missing child loads the defaults), then the values.
TEST_F(PresetFiles, ApplyingLoadsTheObjectsByTheMarkAndTheirFlagAfterOneUndoStep) {
  struct Row {
    bool marked;
    std::uint8_t inPresets;
    bool withChild;
    const char* loaded;  // null: the object is skipped
  };
  // The object is skipped just for a marked tree with flag 0. An unmarked tree loads it whatever
  // the flag says, and a missing child still leads to a Store call, which notes "Object 0".
  const Row rows[] = {
      {true, 1, true, "Object 0.25"}, {true, 0, true, nullptr},      {false, 0, true, "Object 0.25"},
      {false, 1, true, "Object 0.25"}, {true, 1, false, "Object 0"}, {false, 0, false, "Object 0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.marked ? "marked" : "unmarked") + (row.inPresets ? ", in presets" : ", kept out") +
                 (row.withChild ? "" : ", no child"));
    ProductPresets product;
    CustomPlugin& plugin = *product.plugin;
    std::vector<std::string> loads;
    RecordedObject object("Object", loads);
    // 0.5 is neither the stored 0.25 nor the default 0, so an untouched object can be told from a
    // loaded one.
    object.value = 0.5;
    // The entry holds a plain pointer to a local object. product is declared earlier and so
    // destroyed later, which is why the list is cleared at the end of the round while the object
    // still exists.
    plugin.state->storeModules.push_back(YStoreModuleEntry{YString("Object"), &object, row.inPresets});
    YXMLItem tree{YString("preset")};
    // The mark joins the flags the tree already has; a plain assignment would drop them.
    if (row.marked) tree.SetFlags(static_cast<std::uint8_t>(tree.GetFlags() | kPresetTreeMark));
    tree.SetAttribute(YHashedName(YString("1")), YVariant()).SetString(YString("0.8125"));
    if (row.withChild) tree.GetOrAddSubItem(YString("Object"))->SetAttribute(YHashedName(YString("v")), YVariant()).SetString(YString("0.25"));
    const std::int32_t entries = plugin.GetUndoHistory().GetCount();
    ApplySettingsTree(product.presets, tree, YString());
    EXPECT_EQ(loads, row.loaded != nullptr ? std::vector<std::string>{row.loaded} : std::vector<std::string>{});
    // substr(7) skips the name and the space, so "Object 0.25" leaves 0.25.
    EXPECT_DOUBLE_EQ(object.value, row.loaded != nullptr ? std::stod(std::string(row.loaded).substr(7)) : 0.5);
    EXPECT_DOUBLE_EQ(plugin.GetMultiParameterValue(0), 0.8125);
    ASSERT_EQ(plugin.GetUndoHistory().GetCount(), entries + 1);
    // The undo tree includes the object whatever its flag is, also in the rows kept out of
    // presets, so an undo can return what an unmarked tree changed.
    const YXMLItem* recorded = plugin.GetUndoHistory().GetEntry(entries)->tree.FindSubItem(YString("Object"));
    ASSERT_NE(recorded, nullptr) << "the undo step holds the object as it was";
    EXPECT_EQ(Printable(recorded->GetAttributeString(YHashedName(YString("v")), YString())), "0.5");
    // The tree an object kept out of presets leaves out of a preset file.
    YXMLItem saved{YString("preset")};
    saved.SetFlags(static_cast<std::uint8_t>(saved.GetFlags() | kPresetTreeMark));
    StoreSettingsTree(product.presets, saved, YString());
    EXPECT_EQ(saved.FindSubItem(YString("Object")) != nullptr, row.inPresets != 0);
    plugin.state->storeModules.clear();
  }
  ProductPresets product;
  CustomPlugin& plugin = *product.plugin;
  const std::int32_t entries = plugin.GetUndoHistory().GetCount();
  YXMLItem tree{YString("preset")};
  plugin.GetMultiParameters()[0]->SetValue(0.125);
  // The undo step is recorded before the ID is looked up, so the failing call still leaves one
  // entry behind.
  EXPECT_EQ(Message([&] { ApplySettingsTree(product.presets, tree, YString("Drums")); }), "Unknown preset ID.");
  EXPECT_EQ(plugin.GetUndoHistory().GetCount(), entries + 1) << "the undo step comes first";
  EXPECT_DOUBLE_EQ(plugin.GetMultiParameterValue(0), 0.125) << "nothing applied";
}

// The second registered object fails its load: the first keeps what it loaded, the values still
// apply and nothing raises (the product's own part drops the failure), and one undo returns all.
TEST_F(PresetFiles, AnObjectThatFailsHalfWayLeavesTheOthersLoadedAndTheValuesApplied) {
  ProductPresets product;
  CustomPlugin& plugin = *product.plugin;
  std::vector<std::string> loads;
  RecordedObject first("First", loads);
  RecordedObject second("Second", loads);
  plugin.state->storeModules.push_back(YStoreModuleEntry{YString("First"), &first, 1});
  plugin.state->storeModules.push_back(YStoreModuleEntry{YString("Second"), &second, 1});
  const double before = plugin.GetMultiParameterValue(0);
  second.failLoad = true;
  YXMLItem tree{YString("preset")};
  tree.SetFlags(static_cast<std::uint8_t>(tree.GetFlags() | kPresetTreeMark));
  tree.SetAttribute(YHashedName(YString("1")), YVariant()).SetString(YString("0.8125"));
  tree.GetOrAddSubItem(YString("First"))->SetAttribute(YHashedName(YString("v")), YVariant()).SetString(YString("0.25"));
  tree.GetOrAddSubItem(YString("Second"))->SetAttribute(YHashedName(YString("v")), YVariant()).SetString(YString("0.75"));
  EXPECT_EQ(Message([&] { ApplySettingsTree(product.presets, tree, YString()); }), "no exception");
  // The noted order is the order of registration, and Second is listed with 0.75 even though its
  // load raised.
  EXPECT_EQ(loads, (std::vector<std::string>{"First 0.25", "Second 0.75"}));
  EXPECT_DOUBLE_EQ(first.value, 0.25);
  EXPECT_DOUBLE_EQ(plugin.GetMultiParameterValue(0), 0.8125);
  // Undo loads the registered objects again, so the failure is switched off first.
  second.failLoad = false;
  loads.clear();
  plugin.Undo();
  EXPECT_DOUBLE_EQ(first.value, 0.0) << "the undo step holds the objects as they were";
  EXPECT_DOUBLE_EQ(plugin.GetMultiParameterValue(0), before);
  // Drops the pointers while first and second still exist; product is destroyed after both.
  plugin.state->storeModules.clear();
}

}  // namespace
