/*
 * Exercises the product editor's main menu headlessly: the rows it builds, the commands they run,
 * and the failures it reports to the user. The fixture registers a background image, makes a
 * plug-in over a small definition tree and has it create its editor. A test then builds the rows,
 * runs a command directly, or shows the menu with a modal runner that answers with a command in
 * the user's place. Settings, clipboard, opener, file chooser and modal runner are shared by the
 * whole process, so a test that replaces one of these hooks puts the former one back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "foundation/system/YGlobalOptions.h"
#include "gui/controls/base/ModalRunner.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/editors/plugin/ProductMainMenu.h"
#include "gui/editors/plugin/YEditorOversampling.h"
#include "gui/editors/plugin/YFileChoice.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/windows/Clipboard.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "storage/files/YShellOpener.h"
#include "storage/tree/YXMLItem.h"
#include "support/FileSizeLimit.h"

namespace {

// A plug-in whose editor is the product's, over a definition that names only its background; it
// keeps an oversampling level of three steps.
class MenuPlugin final : public EditorPlugin, public YEditorOversampling {
 public:
  // The background is only named here. The image itself has to be in the global repository under
  // that name. With the maximum at 3 the level runs from 0 (off) to 3 (8x).
  MenuPlugin(const YPluginCreationInfo& info, const std::string& background) : EditorPlugin(info) {
    YVariant value;
    value.SetString(YString::FromLatin1(background.c_str()));
    definition.SetAttribute(YHashedName("Background"), value);
    level.Value.Max = 3;
  }
  // Keeps a plain pointer to the editor, so tests can reach the concrete type after the plug-in's
  // normal creation call has come through here.
  YPluginEditorRoot* CreateEditorRoot(void*, const YString& name) override {
    editor = new YProductGUIEditor(nullptr, name, *this, definition);
    editor->BuildGUI();
    return editor;
  }
  YIntParameter& GetOversamplingLevel() override { return level; }
  // A "menu" entry of the definition.
  void AddMenuEntry(const char* target) {
    YXMLItem* entry = definition.AddSubItem(YString("menu"));
    // A null target leaves the entry without its attribute, which makes the tree reader fail when
    // the menu is built.
    if (target == nullptr) return;
    YVariant value;
    value.SetString(YString::FromLatin1(target));
    entry->SetAttribute(YHashedName("target"), value);
  }

  YXMLItem definition{YString("plugin")};
  YProductGUIEditor* editor = nullptr;
  std::int32_t levelValue = 0;
  // Works on levelValue, so a test may write the number directly and the menu sees it. It must
  // stay declared after levelValue, because members are initialized in order of declaration.
  YIntParameter level{levelValue};
};

// Records what would be opened instead of opening it; with refuse set it fails as the system's
// opener does when it cannot start. Programs are never started.
class RecordingOpener final : public YShellOpener {
 public:
  // Installing returns the opener that was active, and the destructor puts that one back. The
  // pointer is declared last, so the lists above it exist before this object can receive a call.
  RecordingOpener() : previous(Install(this)) {}
  ~RecordingOpener() override { Install(previous); }
  std::int64_t StartProgram(const YString& program, const YStringList*, const YString&, bool) override {
    started.push_back(Printable(program));
    return -1;
  }
  std::int64_t OpenAssociated(const YString& target, const YString&, bool) override {
    // Recorded before the answer is chosen, so a refused target is listed too. The refused row of
    // the presets folder test relies on that.
    opened.push_back(Printable(target));
    return refuse ? -1 : 1;
  }
  std::vector<std::string> opened;
  std::vector<std::string> started;
  bool refuse = false;
  YShellOpener* previous;
};

// One row as "caption|icon|command", a separator as "-".
std::vector<std::string> Rows(const std::vector<ProductMainMenu::Item>& items) {
  std::vector<std::string> rows;
  for (const ProductMainMenu::Item& item : items) {
    // A disabled row gets "|off" at its end, so an expected text without it also states that the
    // row is enabled.
    rows.push_back(item.IsSeparator() ? "-"
                                      : Printable(item.caption) + "|" + Printable(item.icon) + "|" +
                                            std::to_string(item.command) + (item.enabled ? "" : "|off"));
  }
  return rows;
}

class ProductMainMenuTest : public HeadlessEditorTest {
 protected:
  void SetUp() override {
    HeadlessEditorTest::SetUp();
    // The image repository is global, so a running number gives each test's background a name of
    // its own: "menubg1", "menubg2" and so on.
    static int serial = 0;
    const std::string name = "menubg" + std::to_string(++serial);
    // Registered before the editor is built, since the definition refers to it by name. At half
    // its pixels, 1600 x 1000 makes an editor of 800 x 500 at 100%.
    GetGlobalImageRepository().Add(YString::FromLatin1(name.c_str()), backgrounds.Make(1600, 1000));
    plugin = new MenuPlugin(CreationInfoFor(fakeModule), name);
    plugins.emplace_back(plugin);
    // Creation passes through CreateEditorRoot, which fills the editor pointer that Editor()
    // dereferences. A fatal failure in SetUp keeps the test body from running, so no test meets a
    // null editor.
    ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
    ASSERT_NE(plugin->editor, nullptr);
  }
  YProductGUIEditor& Editor() { return *plugin->editor; }
  // Runs a command without opening the menu. Tests that expect an error box go through Show()
  // instead.
  void Run(std::int32_t command) { ProductMainMenu(Editor()).RunCommand(command); }

  MenuPlugin* plugin = nullptr;
  ErrorBoxes errors;
};

TEST_F(ProductMainMenuTest, RowsComeInOrderWithTheOptionsAsCheckMarks) {
  struct Case {
    std::int32_t gpu;
    bool tablet;
    const char* gpuRow;
    const char* tabletRow;
  };
  // The GPU option is a number, not a flag: 1 and 2 both show the tick, only 0 clears it.
  const Case cases[] = {
      {0, false, "GPU acceleration|checkboxoff|300", "Tablet mode|checkboxoff|303"},
      {2, true, "GPU acceleration|checkboxon|300", "Tablet mode|checkboxon|303"},
      {1, false, "GPU acceleration|checkboxon|300", "Tablet mode|checkboxoff|303"},
  };
  for (const Case& c : cases) {
    GetGPUSettings().enable = c.gpu;
    GetGPUSettings().tabletMode = c.tablet;
    // The complete list is compared, so a new, moved or dropped row or separator has to be entered
    // here. The 19 entries, two of them separators, are counted again in the right-click test.
    const std::vector<std::string> expected = {
        "50%|zoomout|0",
        "75%|zoomout|1",
        "100%|checkboxon|2",  // the size the editor shows
        "150%|zoomin|3",
        "200%|zoomin|4",
        "Copy settings|clipboardcopy|220",
        "Paste settings|clipboardpaste|221",
        "Save screenshot|save|210",
        "-",
        "WWW|www|200",
        "Documentation|help|201",
        "Contact support|mail|202",
        "Open presets folder|directory|203",
        "Version: 1.0|www|204",
        "-",
        c.gpuRow,
        "Intelligent sleep on silence|checkboxon|301",
        // A plug-in that has processed no sound sleeps.
        "Current status: Disabled|signal|302",
        c.tabletRow,
    };
    EXPECT_EQ(Rows(ProductMainMenu(Editor()).BuildItems()), expected) << c.gpu;
  }
}

TEST_F(ProductMainMenuTest, ZoomSizesTheEditorFromTheBackgroundAtHalfItsPixels) {
  struct Case {
    std::int32_t command;
    double dpi;
    const char* size;
  };
  // Size is half the background times zoom times dpi / 96. For 150% at 144 dpi the width is 1600 /
  // 2 * 1.5 * 1.5 = 1800 and the height 1000 / 2 * 1.5 * 1.5 = 1125.
  const Case cases[] = {
      {ProductMainMenu::kZoom50, 96, "400x250"},   {ProductMainMenu::kZoom75, 96, "600x375"},
      {ProductMainMenu::kZoom100, 96, "800x500"},  {ProductMainMenu::kZoom200, 96, "1600x1000"},
      {ProductMainMenu::kZoom150, 144, "1800x1125"},
  };
  for (const Case& c : cases) {
    // Set before the command runs, because the size is worked out from the dpi in force at that
    // moment.
    backend->SetSystemDpi(c.dpi);
    Run(c.command);
    EXPECT_EQ(SizeText(Editor().GetSize()), c.size) << c.command << " at " << c.dpi;
  }
}

// With the style's "Resize" the rows follow it, as the editor's least size does (50% is that
// size), and the row the editor shows is ticked.
TEST_F(ProductMainMenuTest, ZoomRowsFollowTheStylesResize) {
  const struct {
    double resize;
    std::int32_t command;
    const char* size;
  } cases[] = {
      {2.0, ProductMainMenu::kZoom50, "800x500"},
      {2.0, ProductMainMenu::kZoom100, "1600x1000"},
      {1.0, ProductMainMenu::kZoom75, "600x375"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.resize) + " " + std::to_string(c.command));
    // Lives for one round only, so the editor must let go of it at the end of the round, before it
    // is destroyed.
    ResizedStyle style(c.resize);
    Editor().SetStyle(&style);
    Run(c.command);
    EXPECT_EQ(SizeText(Editor().GetSize()), c.size);
    // Stays -1 if no zoom row is ticked. The loop checks the command range as well as the icon,
    // because the GPU, sleep and tablet rows use the same tick.
    std::int32_t ticked = -1;
    const std::vector<ProductMainMenu::Item> items = ProductMainMenu(Editor()).BuildItems();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (Printable(items[i].icon) == "checkboxon" && items[i].command >= ProductMainMenu::kZoom50 &&
          items[i].command <= ProductMainMenu::kZoom200)
        ticked = items[i].command;
    EXPECT_EQ(ticked, c.command);
    Editor().SetStyle(nullptr);
  }
}

TEST_F(ProductMainMenuTest, OptionRowsSwitchTheOptionAndWriteTheSettingsFile) {
  GetGPUSettings().enable = 1;
  GetGPUSettings().tabletMode = false;
  struct Step {
    std::int32_t command;
    std::int32_t gpu;
    bool tablet;
  };
  // The steps build on one another. Switching the GPU option off and on again goes from 1 to 0 to
  // 2, so the starting value 1 does not come back.
  const Step steps[] = {{ProductMainMenu::kGPUAcceleration, 0, false},
                        {ProductMainMenu::kGPUAcceleration, 2, false},
                        {ProductMainMenu::kTabletMode, 2, true},
                        {ProductMainMenu::kTabletMode, 2, false}};
  for (const Step& step : steps) {
    Run(step.command);
    EXPECT_EQ(GetGPUSettings().enable, step.gpu);
    EXPECT_EQ(GetGPUSettings().tabletMode, step.tablet);
    // What the file holds, read into fresh settings.
    const YGPUSettings now = GetGPUSettings();
    // The reset comes before the load so that the values checked next come from the file and not
    // from what the command left in memory.
    ResetGPUSettings();
    LoadGPUSettingsFile(YWindows::GetGPUSettingsPath());
    EXPECT_EQ(GetGPUSettings().enable, step.gpu) << "written";
    EXPECT_EQ(GetGPUSettings().tabletMode, step.tablet) << "written";
    // Puts the live settings back, as the next step starts from them.
    GetGPUSettings() = now;
  }
}

// Takes a copy of the settings through the clipboard and back, with an empty and a malformed
// clipboard tried in between.
TEST_F(ProductMainMenuTest, CopyPutsTheCompactSettingsAndPasteRefusesWhatIsNoSettings) {
  Run(ProductMainMenu::kCopySettings);
  const std::string copied = Printable(GetClipboardText());
  ASSERT_FALSE(copied.empty());
  EXPECT_EQ(copied[0], '$');
  EXPECT_EQ(copied.find('/'), std::string::npos);

  // Running from the menu, every failure ends in the error box.
  ModalRunner before = SetModalRunner([](YControl&) { return ProductMainMenu::kPasteSettings; });
  // Three pastes follow: an empty clipboard, text that is no tree, and the copied settings. The
  // first two add one box each and the last adds none, which makes two in total.
  CopyTextToClipboard(YString());
  ProductMainMenu(Editor()).Show();
  CopyTextToClipboard(YString::FromLatin1("this is no tree <"));
  ProductMainMenu(Editor()).Show();
  // Needs to be put there again, since the two failing texts have replaced it.
  CopyTextToClipboard(YString::FromLatin1(copied.c_str()));
  ProductMainMenu(Editor()).Show();
  // Restored before the assertion below, because a fatal assertion leaves the test at once and
  // would keep the runner installed for later tests.
  SetModalRunner(before);
  ASSERT_EQ(errors.shown.size(), 2u) << "the copied settings paste back";
  EXPECT_EQ(errors.shown[0], "The clipboard holds no settings.");
  // This text comes from the tree reader, so only its presence is checked.
  EXPECT_FALSE(errors.shown[1].empty());
}

TEST_F(ProductMainMenuTest, LinksOpenThePublisherPagesOfThePlugin) {
  RecordingOpener opener;
  Run(ProductMainMenu::kWebsite);
  Run(ProductMainMenu::kVersionCheck);
  // The status row's command opens nothing, so the list below holds just the two pages.
  Run(302);
  // The page is the publisher's site followed by the plug-in's name and a slash. The version row
  // appends its query with the version shown in the menu, 1.0.
  const std::string page = std::string(ProductMainMenu::kPublisherSite) + "/" + Printable(plugin->GetName()) + "/";
  EXPECT_EQ(opener.opened, (std::vector<std::string>{page, page + "version-check?v=1.0"}));
}

// The row makes the folder under the documents folder when it is missing and hands it, as one
// argument, to the desktop's opener; a folder that cannot be made, or an opener that cannot
// start, ends in the error box with nothing opened or started.
TEST_F(ProductMainMenuTest, ThePresetsFolderRowOpensTheMadeFolderOrShowsWhyNot) {
  TemporaryFolder documents;
  // A plain file stands where a folder is needed, so "taken/Documents" and what lies below it
  // cannot be created.
  documents.Write("taken", "a file where a folder would go");
  const std::string folder = documents.Native("Tessvane/" + Printable(plugin->GetName()));
  struct Row {
    std::string documentsFolder;
    bool refuse;
    std::vector<std::string> opened;
    std::vector<std::string> errors;
  };
  const std::string blocked = documents.Native("taken/Documents");
  // The first row has to make the folder, the second finds it there. In the last row the folder is
  // fine but the opener fails, so the target is recorded and a box is shown as well.
  const Row rows[] = {
      {documents.Native(), false, {folder}, {}},
      // Opened again as it stands.
      {documents.Native(), false, {folder}, {}},
      // One box, whatever of the path could not be made, with the system's reason after it.
      {blocked, false, {}, {"Could not create path \"" + documents.Native("taken") + "\"."}},
      {documents.Native(), true, {folder}, {"Could not execute file \"" + folder + "\"."}},
  };
  ModalRunner before = SetModalRunner([](YControl&) { return ProductMainMenu::kPresetsFolder; });
  for (const Row& row : rows) {
    SCOPED_TRACE(row.documentsFolder + (row.refuse ? " refused" : ""));
    ScopedEnvironment documentsDir("XDG_DOCUMENTS_DIR", row.documentsFolder);
    // Comes after the variable is set: the system paths are remembered, and without this the menu
    // would keep using the folder of an earlier row.
    YFile::ForgetSystemPaths();
    RecordingOpener opener;
    opener.refuse = row.refuse;
    errors.shown.clear();
    ProductMainMenu(Editor()).Show();
    EXPECT_EQ(opener.opened, row.opened);
    EXPECT_TRUE(opener.started.empty());
    ASSERT_EQ(errors.shown.size(), row.errors.size());
    // Searching backwards from position 0 matches only at the start, so this compares the
    // beginning of the message and leaves the system's reason after it open.
    for (std::size_t i = 0; i < row.errors.size(); ++i) EXPECT_EQ(errors.shown[i].rfind(row.errors[i], 0), 0u) << errors.shown[i];
    if (row.errors.empty()) {
      EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
  }
  SetModalRunner(before);
  // The variable has its former value again by now, and forgetting the paths once more keeps later
  // tests from being given this temporary folder.
  YFile::ForgetSystemPaths();
}

// Goes the whole way a user would: a click in a hosted editor opens the popup, and the runner's
// answer is carried out as the chosen command.
TEST_F(ProductMainMenuTest, ARightClickOnTheBackgroundOpensTheMenuAndItsChoiceRuns) {
  const platform::NativeWindowId host = backend->AddForeignWindow();
  plugin_calls::ShowEditorIn(*plugin, reinterpret_cast<void*>(host));
  const auto* record = YWindowSystem::GetWindowRecord(Editor());
  ASSERT_NE(record, nullptr);

  std::vector<std::string> shown;
  ModalRunner before = SetModalRunner([&](YControl& modal) {
    // The cast to a reference throws if the modal control is anything but the popup menu.
    auto& menu = dynamic_cast<YPopupMenu&>(modal);
    // Captions are copied while the menu is open, since the control is only at hand inside the
    // runner.
    for (std::int32_t row = 0; row < menu.GetItemCount(); ++row) {
      shown.push_back(Printable(menu.GetMenuItem(row)->GetCaption(0).GetText()));
    }
    return std::int32_t(ProductMainMenu::kZoom100);
  });
  RightClick(Editor(), 20, 20);
  SetModalRunner(before);
  // Separators count as menu items too. The check is fatal because shown[2], the 100% row, is read
  // next.
  ASSERT_EQ(shown.size(), 19u);
  // Menu items are rich text: the label in bold beside its icon.
  EXPECT_NE(shown[2].find("<b>100%</b>"), std::string::npos) << shown[2];
  EXPECT_EQ(SizeText(Editor().GetSize()), "800x500");
}

TEST_F(ProductMainMenuTest, AScreenshotIsWrittenAsPNGWithTheExtensionAddedOnlyWhenMissing) {
  // The picture is read back from the editor's window, so the editor has to be shown in a host
  // first.
  const platform::NativeWindowId host = backend->AddForeignWindow();
  plugin_calls::ShowEditorIn(*plugin, reinterpret_cast<void*>(host));
  const std::filesystem::path folder = dataFolder.Native();
  struct Case {
    const char* chosen;
    const char* written;
  };
  // A name that already has an extension is kept, even a foreign one: "b.jpg" is written under
  // that name and still holds PNG data.
  const Case cases[] = {{"a", "a.png"}, {"b.jpg", "b.jpg"}, {"c.png", "c.png"}};
  for (const Case& c : cases) {
    std::string title;
    // Stands in for the file dialog: it notes what was asked, fills in the path and returns true
    // for an accepted choice. It captures locals of this round by reference, so it is taken out
    // again before the round ends.
    YFileChoice::Chooser before =
        YFileChoice::SetChooser([&](YControl*, const YFileChoice& choice, YString& path) {
          title = Printable(choice.title) + "|" + Printable(choice.filterName) + "|" + Printable(choice.filterPattern);
          path = YString::FromLatin1((folder / c.chosen).c_str());
          return true;
        });
    Run(ProductMainMenu::kScreenshot);
    YFileChoice::SetChooser(before);
    EXPECT_EQ(title, "Save screenshot|PNG files|png");
    std::ifstream file(folder / c.written, std::ios::binary);
    // Zeroed, so a missing or short file gives a mismatch and not leftover bytes. A PNG file
    // starts with one non-text byte and then the letters "PNG", hence the comparison from the
    // second byte.
    char signature[4] = {};
    file.read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << c.chosen;
  }
  EXPECT_TRUE(errors.shown.empty());
}

// A disk that takes no more than a few bytes: the write fails, the menu tells the user, and the picture
// that was there keeps its bytes with no temporary file left beside it.
TEST_F(ProductMainMenuTest, AScreenshotThatCannotBeWrittenKeepsTheFileThatWasThere) {
  const platform::NativeWindowId host = backend->AddForeignWindow();
  plugin_calls::ShowEditorIn(*plugin, reinterpret_cast<void*>(host));
  dataFolder.MakeFolder("shots");
  dataFolder.Write("shots/kept.png", "old picture");
  YFileChoice::Chooser before = YFileChoice::SetChooser([&](YControl*, const YFileChoice&, YString& path) {
    path = dataFolder.Path("shots/kept.png");
    return true;
  });
  // Holds the runner that was installed before, to be put back below.
  ModalRunner chosen = SetModalRunner([](YControl&) { return ProductMainMenu::kScreenshot; });
  {
    // The limit applies only within this block, so the checks afterwards run without it. The old
    // picture was written before it took effect.
    FileSizeLimit limit(64);
    ASSERT_TRUE(limit.IsApplied());
    ProductMainMenu(Editor()).Show();
  }
  SetModalRunner(chosen);
  YFileChoice::SetChooser(before);
  EXPECT_EQ(dataFolder.Read("shots/kept.png"), "old picture");
  EXPECT_EQ(dataFolder.List("shots"), std::vector<std::string>{"kept.png"});
  ASSERT_EQ(errors.shown.size(), 1u);
  // The message names the temporary file, whose path is the chosen one plus a dot and a suffix, so
  // the chosen file itself is not what was being written.
  EXPECT_EQ(errors.shown[0].rfind("Error writing to file \"" + dataFolder.Native("shots/kept.png."), 0), 0u) << errors.shown[0];
}

TEST_F(ProductMainMenuTest, DefinitionEntriesComeFirstAsSwitchesAndOversamplingLevels) {
  plugin->CreateMultiParameters(3);
  for (std::int32_t i = 0; i < 3; ++i) plugin->GetMultiParameter(i)->Name = YString::FromLatin1(("Switch " + std::to_string(i + 1)).c_str());
  // Together with the 0.5 below this pins the tick: a switch at 0.0 is off, one at 0.5 already
  // counts as on.
  plugin->GetMultiParameter(0)->SetValue(0.0);
  plugin->GetMultiParameter(2)->SetValue(0.5);
  // Numbers outside 1 ... 3 list nothing and take no switch number.
  for (const char* target : {"3", "OverSampling", "0", "4", "1x", "-1"}) plugin->AddMenuEntry(target);
  // Levels are powers of two, so level 2 ticks the row 1 << 2 = 4x.
  plugin->levelValue = 2;
  const std::vector<std::string> rows = Rows(ProductMainMenu(Editor()).BuildItems());
  const std::vector<std::string> head(rows.begin(), rows.begin() + 7);
  // Switch commands count the listed switches, not the multiparameters: target "3" comes first and
  // gets 1000, and "1x", read as the number 1, gets 1001. Oversampling commands are 2000 plus the
  // level. The target's letter case does not matter.
  EXPECT_EQ(head, (std::vector<std::string>{"Switch 3|checkboxon|1000", "Oversampling OFF|checkboxoff|2000",
                                            "Oversampling 2x|checkboxoff|2001", "Oversampling 4x|checkboxon|2002",
                                            "Oversampling 8x|checkboxoff|2003", "Switch 1|checkboxoff|1001", "-"}));
  EXPECT_EQ(rows[7], "50%|zoomout|0");

  // Without levels kept by the plug-in's state only "OFF" is offered.
  plugin->level.Value.Max = 0;
  EXPECT_EQ(Rows(ProductMainMenu(Editor()).BuildItems())[1], "Oversampling OFF|checkboxoff|2000");
  EXPECT_EQ(Rows(ProductMainMenu(Editor()).BuildItems())[2], "Switch 1|checkboxoff|1001");
}

TEST_F(ProductMainMenuTest, AnEntryWithoutTargetShowsTheReadersMessageAndNoMenu) {
  plugin->AddMenuEntry(nullptr);
  bool shown = false;
  // The comma expression notes the call and then answers -1, which chooses no command. The test
  // expects it not to run, because building the rows fails first.
  ModalRunner before = SetModalRunner([&](YControl&) { return shown = true, -1; });
  ProductMainMenu(Editor()).Show();
  SetModalRunner(before);
  EXPECT_FALSE(shown);
  EXPECT_EQ(errors.shown, (std::vector<std::string>{"Could not find required attribute (target)."}));
}

TEST_F(ProductMainMenuTest, ASwitchRowFlipsItsMultiparameterWithinItsRange) {
  plugin->CreateMultiParameters(1);
  YMultiParameter& multi = *plugin->GetMultiParameter(0);
  // The range is narrower than 0 to 1 to show that a switch goes to the ends of its own range.
  multi.Value.Value.Min = 0.2;
  multi.Value.Value.Max = 0.8;
  multi.SetValue(0.2);
  plugin->AddMenuEntry("1");
  std::int32_t notified = 0;
  struct Listener : YTrackedObject {
    std::int32_t* count;
    std::int32_t OnSend(YParameterRecord&) { return ++*count, 0; }
  } listener;
  listener.count = &notified;
  // Attached after the starting value is set, so only the menu's changes are counted: three runs,
  // three notifications.
  multi.Value.SendEvent.AddHandler(&listener, &Listener::OnSend);
  for (const double expected : {0.8, 0.2, 0.8}) {
    Run(ProductMainMenu::kFirstSwitch);
    EXPECT_DOUBLE_EQ(multi.GetBoundValue(), expected);
  }
  EXPECT_EQ(notified, 3);
  // A number with no entry does nothing.
  Run(ProductMainMenu::kFirstSwitch + 1);
  EXPECT_DOUBLE_EQ(multi.GetBoundValue(), 0.8);
}

TEST_F(ProductMainMenuTest, AnOversamplingRowSetsTheLevelAndSetsUpOncePerNewFactor) {
  plugin->AddMenuEntry("oversampling");
  struct Step {
    std::int32_t command;
    std::int32_t level;
    std::int32_t setUps;  // and as many latency reports
  };
  // The factor is 1 << level, so the steps ask for 4, 4, 1 and 8. The last command asks for level
  // 5 and is held at the maximum, 3.
  const Step steps[] = {{ProductMainMenu::kFirstOversampling + 2, 2, 1},
                        // Chosen again, the level is marked but the factor in force stays.
                        {ProductMainMenu::kFirstOversampling + 2, 2, 0},
                        {ProductMainMenu::kFirstOversampling, 0, 1},
                        // No row offers a level past the three the state allows.
                        {ProductMainMenu::kFirstOversampling + 5, 3, 1}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    // Cleared before each step, so the mark found afterwards was made by this command, also when
    // the level stays the same.
    plugin->level.Value.Changed = false;
    // The plug-in's counters run on through the test, so only the difference across one command is
    // compared.
    const std::int32_t setUps = plugin->setUps;
    const std::int32_t reports = plugin->latencyReports;
    Run(step.command);
    EXPECT_EQ(plugin->levelValue, step.level);
    EXPECT_TRUE(plugin->level.Value.Changed);
    EXPECT_EQ(plugin->GetOversamplingNormalValue(), YAudioPlugin::OversamplingIndexFor(1 << step.level));
    EXPECT_EQ(plugin->setUps - setUps, step.setUps);
    EXPECT_EQ(plugin->latencyReports - reports, step.setUps);
  }
  // The editor's "oversampling" target applies the level the control set.
  plugin->levelValue = 1;
  const std::int32_t setUps = plugin->setUps;
  const std::int32_t reports = plugin->latencyReports;
  EXPECT_TRUE(Editor().RunCommand(YString("oversampling")));
  EXPECT_EQ(plugin->GetOversamplingNormalValue(), YAudioPlugin::OversamplingIndexFor(2));
  EXPECT_EQ(plugin->setUps - setUps, 1);
  EXPECT_EQ(plugin->latencyReports - reports, 1);
}

TEST_F(ProductMainMenuTest, SleepRowsFollowTheOptionAndTheSleepState) {
  struct Case {
    bool option;
    bool productSleeps;
    bool instancePermits;
    std::uint8_t asleep;
    std::vector<std::string> rows;
  };
  const std::string on = "Intelligent sleep on silence|checkboxon|301";
  // The product's flag decides whether there are sleep rows at all, and the option whether the
  // status row appears. The status reads "Disabled" only if the instance permits sleep and is
  // asleep; otherwise it reads "Active".
  const Case cases[] = {
      {true, true, true, 1, {on, "Current status: Disabled|signal|302"}},
      {true, true, true, 0, {on, "Current status: Active|signal|302"}},
      {true, true, false, 1, {on, "Current status: Active|signal|302"}},
      {false, true, true, 1, {"Intelligent sleep on silence|checkboxoff|301"}},
      {true, false, true, 1, {}},
  };
  const std::uint8_t flags = plugin->GetFeatures().operationFlags.load();
  for (const Case& c : cases) {
    GetGPUSettings().pluginSleepOnSilence = c.option;
    // Clears just the one bit and leaves the other features alone. The cast is needed because the
    // operators widen the value to int.
    plugin->GetFeatures().operationFlags = c.productSleeps ? flags : std::uint8_t(flags & ~YAudioPlugin::FeatureSettings::MaySleep);
    plugin->SetSleepOnSilence(c.instancePermits ? 1 : 0);
    plugin->SetAsleep(c.asleep);
    std::vector<std::string> rows;
    for (const std::string& row : Rows(ProductMainMenu(Editor()).BuildItems())) {
      // Picks the two sleep rows by the command number at their end, so other rows may change
      // without touching this test.
      if (row.find("|301") != std::string::npos || row.find("|302") != std::string::npos) rows.push_back(row);
    }
    EXPECT_EQ(rows, c.rows) << c.option << c.productSleeps << c.instancePermits << int(c.asleep);
  }
  plugin->GetFeatures().operationFlags = flags;

  // The switch reaches the plug-ins at once and the settings file.
  GetGPUSettings().pluginSleepOnSilence = true;
  Run(ProductMainMenu::kSleepOnSilence);
  EXPECT_FALSE(GetGlobalOptions().pluginSleepOnSilence.load());
  ResetGPUSettings();
  LoadGPUSettingsFile(YWindows::GetGPUSettingsPath());
  EXPECT_FALSE(GetGPUSettings().pluginSleepOnSilence);
  Run(ProductMainMenu::kSleepOnSilence);
  EXPECT_TRUE(GetGlobalOptions().pluginSleepOnSilence.load());
}

TEST_F(ProductMainMenuTest, TheMenuTargetOpensTheMenu) {
  std::int32_t opened = 0;
  ModalRunner before = SetModalRunner([&](YControl&) { return ++opened, -1; });
  // The command counts as handled even though the menu is dismissed without a choice.
  EXPECT_TRUE(Editor().RunCommand(YString("Menu")));
  SetModalRunner(before);
  EXPECT_EQ(opened, 1);
}

}  // namespace
