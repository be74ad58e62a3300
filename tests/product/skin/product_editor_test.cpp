#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/system/MessageBox.h"
#include "foundation/text/YFormatter.h"
#include "gui/binding/BindParameterToControl.h"
#include "gui/binding/skinned/YSkinnedKnob.h"
#include "gui/binding/skinned/YSkinnedValueControl.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/controls/styling/YModuleStyles.h"
#include "gui/drawing/files/YImageRepository.h"
#include "gui/drawing/fonts/YTextLayout.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/analysis/SpectrumLayerPainter.h"
#include "gui/editors/analysis/YAnalyzerView.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/editors/help/HelpDocument.h"
#include "gui/editors/help/YHelpExport.h"
#include "gui/editors/plugin/ProductDefinitionReading.h"
#include "gui/editors/plugin/ProductMainMenu.h"
#include "gui/editors/plugin/YAnalyzerDisplay.h"
#include "gui/editors/plugin/YEditorGUIModule.h"
#include "gui/editors/plugin/YEditorTunerControl.h"
#include "gui/editors/plugin/YProductAnalysisSlots.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/editors/plugin/controls/YImageSliderControl.h"
#include "gui/editors/plugin/controls/YImageValueControl.h"
#include "gui/editors/plugin/controls/YPresetDisplay.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/Clipboard.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/modular/YModularProcessor.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "presets/plugin/YPresetBrowser.h"
#include "product/FactoryPresets.h"
#include "product/pellary/PellaryBandView.h"
#include "product/pellary/PellaryDynamicGainLayer.h"
#include "product/pellary/PellaryModuleEditor.h"
#include "product/pellary/PellaryPlugin.h"
#include "product/settings/ProductFixture.h"
#include "product/skin/SkinCaptions.h"
#include "product/skin/SkinImages.h"
#include "tests/product/skin/ProductEditorFixture.h"
#include "storage/files/YFile.h"
#include "storage/store/PresetTreeMark.h"
#include "support/ControlScreenshot.h"
#include "support/GoldenImages.h"
#include "support/ParsedHTMLPage.h"
#include "support/PluginFixtures.h"
#include "support/QuietInterface.h"
#include "support/StringPrinting.h"
#include "support/StubStyle.h"
#include "support/TemporaryFolder.h"
#include "tests/gui/styles/StyleTestSupport.h"

namespace {

TEST(ProductColors, TheColourTreeCarriesTheDefinitionsColoursAsText) {
  struct Row {
    const char* definition;
    const char* expected[4];  // "" for unset
  };
  const Row rows[] = {
      {"<plugin color0=\"8B523FFF\" color1=\"7D3E2AFF\" color2=\"7D6F6CFF\" color3=\"25120CFF\"/>",
       {"8B523FFF", "7D3E2AFF", "7D6F6CFF", "25120CFF"}},
      {"<plugin color0=\"102030\" color3=\"not a colour\" color4=\"FFFFFFFF\"/>", {"102030", "", "", "not a colour"}},
      {"<plugin/>", {"", "", "", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.definition);
    YXMLItem root;
    const std::string xml = row.definition;
    YMemoryStream stream;
    stream.Attach(xml.data(), static_cast<std::int64_t>(xml.size()));
    ASSERT_TRUE(root.ReadXML(stream));
    std::unique_ptr<YXMLItem> tree = CustomPlugin::MakeMainColorTree(root);
    EXPECT_EQ(Text(tree->GetName()), "D");
    std::int32_t set = 0;
    for (int i = 0; i < 4; ++i) {
      const YString key = YFormatter(YString("MainColor{0}")).ArgInt(i).GetResult();
      const std::string value = tree->HasAttribute(YHashedName(key)) ? Text(tree->GetAttribute().AsString()) : "";
      EXPECT_EQ(value, row.expected[i]) << i;
      set += value.empty() ? 0 : 1;
    }
    EXPECT_EQ(tree->GetAttributeCount(), set);
  }
}

TEST_F(ProductEditor, OpensWithTheSkinsBackgroundAndRegistersTheSkinOnce) {
  // The editor's GUI module, kept for the test, with a style whose colour 2 the definition leaves.
  YEditorGUIReference gui;
  StubStyle style;
  std::array<std::uint32_t, style::kMainColorCount> colors{1, 2, 3, 4, 5};
  style.SetColorSettings(colors, false, false);
  static_cast<YDesktopControl*>(YEditorGUIModule::GetDesktop())->SetDefaultStyle(&style);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    plugin = std::make_unique<EditorProduct>();
    const std::int32_t before = GetGlobalImageRepository().GetCount();
    ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
    if (round == 1) {
      EXPECT_EQ(GetGlobalImageRepository().GetCount(), before);
    }
    auto* editor = dynamic_cast<YProductGUIEditor*>(plugin->made);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetBackgroundSize().width, 1800);
    EXPECT_EQ(editor->GetBackgroundSize().height, 1560);
    EXPECT_FALSE(editor->IsBuilding());
    // The definition's main colours ("8B523FFF", ...: red, green, blue, alpha); the fifth stays.
    EXPECT_EQ(style.GetSettingsColor(0), 0xFF8B523Fu);
    EXPECT_EQ(style.GetSettingsColor(3), 0xFF25120Cu);
    EXPECT_EQ(style.GetSettingsColor(4), 5u);
    plugin->DestroyPluginWindow();
    plugin.reset();
  }
  EXPECT_NE(GetGlobalImageRepository().Find(YString("undo")), nullptr);
  static_cast<YDesktopControl*>(YEditorGUIModule::GetDesktop())->SetDefaultStyle(nullptr);
}

std::vector<std::string> shownMessages;
void RecordMessage(const YString& text) { shownMessages.push_back(Text(text)); }

// The real definition builds whole: every control item placed, no error shown, the command
// switches over the product's own values.
TEST_F(ProductEditor, EveryControlOfTheDefinitionIsMadeAndTheCommandsReachTheProductsValues) {
  shownMessages.clear();
  const YMessageBoxPresenter before = SetMessageBoxPresenter(&RecordMessage);
  plugin = std::make_unique<EditorProduct>();
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  SetMessageBoxPresenter(before);
  EXPECT_TRUE(shownMessages.empty()) << (shownMessages.empty() ? "" : shownMessages.front());
  auto* editor = dynamic_cast<YProductGUIEditor*>(plugin->made);
  ASSERT_NE(editor, nullptr);
  std::size_t items = 0;
  for (YXMLItem* item = plugin->state->definition.GetFirstSubItem(); item != nullptr; item = item->GetNext())
    items += item->GetName().CompareNoCase(YString("control")) == 0 ? 1 : 0;
  EXPECT_GT(items, 60u);
  EXPECT_EQ(editor->GetPlacements().size(), items);
  const auto child = [&](const char* name) -> YControl* {
    for (YControl* each : editor->GetChildren())
      if (each->GetName() == YString::FromLatin1(name)) return each;
    return nullptr;
  };
  ASSERT_NE(child("bypass"), nullptr);
  EXPECT_EQ(GetBoundParameter(*child("bypass")), &plugin->GetBypass());
  ASSERT_NE(child("a"), nullptr);
  EXPECT_EQ(GetBoundParameter(*child("a")), &plugin->state->slotASwitch);
  EXPECT_EQ(GetBoundParameter(*child("b")), &plugin->state->slotBSwitch);
  // The product may go with its editor open: the editor goes before the analyzer slots.
  plugin.reset();
}

// Every placed control of the real definition shows at its skin image's size: knobs by their
// frame height, switches and buttons one of their two states, images whole.
TEST_F(ProductEditor, EveryPlacedControlShowsAtTheSizeOfItsSkinImage) {
  plugin = std::make_unique<EditorProduct>();
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  auto* editor = dynamic_cast<YProductGUIEditor*>(plugin->made);
  ASSERT_NE(editor, nullptr);
  for (const YControlPlacement& placed : editor->GetPlacements()) {
    SCOPED_TRACE(Text(placed.control->GetName()) + " at " + std::to_string(placed.left) + "," + std::to_string(placed.top));
    EXPECT_GE(placed.right, placed.left);
    EXPECT_GE(placed.bottom, placed.top);
    EXPECT_GT(placed.control->GetSize().width, 0);
    EXPECT_GT(placed.control->GetSize().height, 0);
    EXPECT_TRUE(placed.control->IsVisibleInTree());
    if (auto* knob = dynamic_cast<YSkinnedKnob*>(placed.control)) {
      EXPECT_FALSE(knob->PaintsPlainLook());
    }
  }
  // Width and height in background pixels, from the skin's image table.
  struct Row {
    const char* target;
    YPoint position;
    YSize size;
  };
  const Row rows[] = {
      {"a", {1468, 77}, {34, 34}},         {"copyab", {1578, 77}, {70, 34}},
      {"bypass", {1661, 132}, {70, 48}},   {"28", {1660, 77}, {70, 34}},
      {"www", {78, 49}, {98, 118}},        {"presetprev", {1372, 146}, {14, 20}},
      {"1", {374, 116}, {142, 142}},       {"5", {67, 301}, {120, 108}},
      {"9", {254, 805}, {148, 126}},       {"29", {280, 30}, {980, 346}},
      {"4", {1384, 408}, {82, 530}},       {"1", {243, 0}, {1058, 398}},
      {"presets", {1396, 132}, {210, 45}}, {"29", {1539, 447}, {14, 14}},
      {"Pellary 1", {44, 1044}, {1712, 474}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.target) + " at " + std::to_string(row.position.x) + "," + std::to_string(row.position.y));
    const auto found = std::find_if(editor->GetPlacements().begin(), editor->GetPlacements().end(), [&](const YControlPlacement& p) {
      return p.left == row.position.x && p.top == row.position.y && p.control->GetName() == YString::FromLatin1(row.target);
    });
    ASSERT_NE(found, editor->GetPlacements().end());
    EXPECT_EQ(found->right - found->left + 1, row.size.width);
    EXPECT_EQ(found->bottom - found->top + 1, row.size.height);
  }
}

// A box of the skin in background pixels, its right and bottom edges outside it.
struct SkinBox {
  std::int32_t left, top, right, bottom;
};

// The boxes overlap on one axis and are at most 20 px apart on the other.
bool Beside(const SkinBox& a, const SkinBox& b) {
  constexpr std::int32_t kBeside = 20;
  // The gap on each axis, negative where the boxes overlap.
  const std::int32_t gapX = std::max(b.left - a.right, a.left - b.right);
  const std::int32_t gapY = std::max(b.top - a.bottom, a.top - b.bottom);
  return (gapX < 0 && gapY <= kBeside) || (gapY < 0 && gapX <= kBeside);
}

// Every control a user reads or works is named by a caption of its own target beside it, or
// beside the readout of its value that stands beside it. Pictures, readouts and the graph (its
// axes name it) need none of their own; nor do the pictures of a target named elsewhere: the
// display's backdrop, which moves with the input level under the display's own captions, and the
// lamps that crown the meters' columns.
TEST_F(ProductEditor, EveryControlAUserReadsHasACaptionBesideIt) {
  YProductGUIEditor* editor = Open();
  ASSERT_NE(editor, nullptr);
  struct Unnamed {
    const char* target;
    YPoint position;
  };
  const Unnamed unnamed[] = {{"29", {280, 30}}, {"29", {1539, 447}}, {"30", {1670, 447}}};
  struct Item {
    std::string target, type;
    SkinBox box;
  };
  std::vector<Item> items;
  const std::vector<YControlPlacement>& placements = editor->GetPlacements();
  for (YXMLItem* item = plugin->state->definition.GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
    if (item->GetName().CompareNoCase(YString("control")) != 0) continue;
    ASSERT_LT(items.size(), placements.size());
    const YControlPlacement& placed = placements[items.size()];
    // A knob that follows another shows the other's value: a readout of it.
    const bool follower = Text(product_definition::Attribute(*item, "followprevctrl")) == "1";
    items.push_back({Text(product_definition::Attribute(*item, "target")),
                     follower ? std::string("units") : Text(product_definition::Attribute(*item, "type")),
                     {placed.left, placed.top, placed.right + 1, placed.bottom + 1}});
    ASSERT_EQ(Text(placed.control->GetName()), items.back().target);
  }
  EXPECT_EQ(items.size(), placements.size());
  const auto captioned = [](const Item& item, const SkinBox& box) {
    return std::any_of(std::begin(kSkinCaptions), std::end(kSkinCaptions), [&](const SkinCaption& caption) {
      return item.target == caption.target && Beside(box, {caption.left, caption.top, caption.right, caption.bottom});
    });
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.target + " at " + std::to_string(item.box.left) + "," + std::to_string(item.box.top));
    if (item.type == "image" || item.type == "units" || item.type == "bandview") continue;
    const bool exempt = std::any_of(std::begin(unnamed), std::end(unnamed), [&](const Unnamed& u) {
      return item.target == u.target && item.box.left == u.position.x && item.box.top == u.position.y;
    });
    if (exempt) continue;
    bool named = captioned(item, item.box);
    for (const Item& readout : items)
      if (readout.type == "units" && readout.target == item.target && Beside(item.box, readout.box))
        named = named || captioned(item, readout.box);
    EXPECT_TRUE(named) << "no caption beside it";
  }
}

// Each fader of the definition runs in a slot of the background: along the travel of its cap's
// middle, just beside the centre line, the background is darker than the panel past the cap.
TEST_F(ProductEditor, EveryFaderRunsInASlotOfTheBackground) {
  plugin = std::make_unique<EditorProduct>();
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  auto* editor = dynamic_cast<YProductGUIEditor*>(plugin->made);
  ASSERT_NE(editor, nullptr);
  YBitmap background;
  for (std::int32_t i = 0; i < kSkinImageCount; ++i) {
    if (std::string(kSkinImages[i].name) == "plugin") background.LoadYIMGFromMemory(kSkinImages[i].data, kSkinImages[i].size);
  }
  ASSERT_EQ(background.GetWidth(), 1800);
  const auto brightness = [&](std::int32_t x, std::int32_t y) {
    const std::uint32_t p = background.GetPixel(x, y);
    return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  };
  std::int32_t faders = 0;
  for (const YControlPlacement& placed : editor->GetPlacements()) {
    if (dynamic_cast<YImageSliderControl*>(placed.control) == nullptr) continue;
    ++faders;
    SCOPED_TRACE(Text(placed.control->GetName()));
    const std::int32_t centre = (placed.left + placed.right) / 2;
    // The cap is as high as its image, 118 pixels.
    for (std::int32_t y = placed.top + 59; y <= placed.bottom - 59; y += 17) {
      EXPECT_LT(brightness(centre + 3, y), brightness(centre + 40, y)) << "at " << y;
    }
  }
  EXPECT_EQ(faders, 9);
}

// The picture the X11 editor stage compares the server's pixels with: the product's editor as
// it opens, sized by its menu's "100%" to half its background, drawn in software.
TEST_F(ProductEditor, AtOneHundredPercentItMatchesItsGolden) {
  YProductGUIEditor* editor = OpenShownAtOneHundredPercent();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetSize(), (YSize{900, 780}));
  YBitmap shot;
  ASSERT_TRUE(editor->GetWindowSystem()->TakeScreenshot(*editor, shot));
  GoldenImages::ExpectMatchesGolden(shot, "product_editor_100");
}

// The whole built-in help as a page: it parses, names only pictures written under images/, and its
// main screenshot is the editor as its golden shows it.
TEST_F(ProductEditor, TheHelpExportWritesAPageWhoseMainPictureIsTheEditor) {
  YProductGUIEditor* editor = OpenShownAtOneHundredPercent();
  ASSERT_NE(editor, nullptr);
  ExportHelpDocument(*editor, dataFolder.Path("help"), true, YString("Kelvory"));
  EXPECT_EQ(HelpExportMode(), 0);
  const ParsedHTMLPage page(dataFolder.Read("help/index.html"));
  EXPECT_TRUE(page.Errors().empty()) << page.Errors().front();
  EXPECT_EQ(page.Select("//h1").front(), "Kelvory");
  const std::vector<std::string> sources = page.Select("//img/@src");
  ASSERT_FALSE(sources.empty());
  for (const std::string& source : sources) {
    ASSERT_EQ(source.rfind("images/", 0), 0u) << source;
    EXPECT_EQ(source.find('/', 7), std::string::npos) << source;
    EXPECT_TRUE(std::filesystem::is_regular_file(dataFolder.Native("help/" + source))) << source;
  }
  const std::vector<std::string> main = page.Select("//img[@class='mainscreenshot']/@src");
  ASSERT_FALSE(main.empty());
  std::int32_t width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  ASSERT_TRUE(GoldenImages::ReadPNG(dataFolder.Native("help/" + main.front()), width, height, pixels));
  YBitmap shot(YSize{width, height});
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) shot.SetPixel(x, y, pixels[std::size_t(y) * width + x]);
  GoldenImages::ExpectMatchesGolden(shot, "product_editor_100");
}

// An unwritable folder is reported and nothing is written.
TEST_F(ProductEditor, TheHelpExportIntoAFolderThatCannotBeMadeWritesNothing) {
  YProductGUIEditor* editor = Open();
  ASSERT_NE(editor, nullptr);
  dataFolder.Write("blocked", "a file where the folder would go");
  try {
    ExportHelpDocument(*editor, dataFolder.Path("blocked/help"), true, YString("Kelvory"));
    FAIL() << "no exception";
  } catch (const YException& error) {
    EXPECT_EQ(error.GetMessage(), StartFormat(YString("Could not create path \"{0}\".")).ArgString(dataFolder.Path("blocked/help")).GetResult());
  }
  EXPECT_EQ(dataFolder.Read("blocked"), "a file where the folder would go");
  EXPECT_EQ(HelpExportMode(), 0);
}

// The comparison words through the real editor: "b" and "a" switch the slots, the copy button
// (no key held) copies the current one over the other; "panic" prepares the product again.
TEST_F(ProductEditor, TheABWordsSwitchAndCopyTheComparisonSlots) {
  YEditorGUIReference gui;
  YProductGUIEditor* made = Open();
  ASSERT_NE(made, nullptr);
  YProductGUIEditor& editor = *made;
  YMultiParameter& first = *plugin->GetMultiParameters()[0];
  const auto live = [&] { return plugin->GetMultiParameterValue(0); };
  first.SetValue(0.8);
  struct Row {
    const char* word;
    double setBefore;  // below 0: left as it is
    std::uint8_t slot;
    double live;
  };
  const Row rows[] = {
      {"b", -1, YPluginState::SlotB, 0.8},  // B starts as a copy of the live values
      {"a", 0.3, YPluginState::SlotA, 0.8},
      {"b", -1, YPluginState::SlotB, 0.3},
      {"copyab", 0.6, YPluginState::SlotB, 0.6},
      {"a", -1, YPluginState::SlotA, 0.6},  // the copy made A equal to B
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    if (row.setBefore >= 0) first.SetValue(row.setBefore);
    ASSERT_TRUE(editor.RunCommand(YString::FromLatin1(row.word)));
    EXPECT_EQ(plugin->state->currentSlot, row.slot);
    EXPECT_EQ(plugin->state->slotAOn, row.slot == YPluginState::SlotA);
    EXPECT_EQ(plugin->state->slotBOn, row.slot == YPluginState::SlotB);
    EXPECT_NEAR(live(), row.live, 1e-9);
  }
  const int resets = plugin->resets;
  ASSERT_TRUE(editor.RunCommand(YString("panic")));
  EXPECT_GT(plugin->resets, resets);
}

// A new user's documents folder, with no installed presets to copy from.
struct NewUsersDocuments {
  NewUsersDocuments() { YFile::ForgetSystemPaths(); }
  TemporaryFolder folder;
  ScopedEnvironment documentsDir{"XDG_DOCUMENTS_DIR", folder.Native()};
  ScopedEnvironment dataDirs{"XDG_DATA_DIRS", folder.Native("none")};
};

// A new user's editor shows "INIT"; the next and previous buttons step through the factory
// presets, which change the sound's values, and the display follows.
TEST_F(ProductEditor, TheDisplayShowsTheCurrentPresetAndTheButtonsStepThroughTheFiles) {
  const NewUsersDocuments documents;
  {
    EditorProduct writer;
    ASSERT_EQ(WriteFactoryPresets(writer), 13);
  }
  YEditorGUIReference gui;
  YProductGUIEditor* made = Open();
  ASSERT_NE(made, nullptr);
  YPresetDisplay* display = nullptr;
  for (YControl* child : made->GetChildren())
    if (auto* found = dynamic_cast<YPresetDisplay*>(child)) display = found;
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(Printable(display->GetDisplayText()), "INIT");
  EXPECT_EQ(Printable(display->GetFont().TransformText(display->GetDisplayText())), "INIT");
  const double before = plugin->GetMultiParameterValue(1);
  ASSERT_TRUE(made->RunCommand(YString("presetnext")));
  EXPECT_EQ(Printable(display->GetDisplayText()), "Air Lift");
  EXPECT_NE(plugin->GetMultiParameterValue(1), before) << "Dark/Bright moved";
  ASSERT_TRUE(made->RunCommand(YString("presetprev")));
  EXPECT_EQ(Printable(display->GetDisplayText()), "Warm") << "from the first file back to the last";
  EXPECT_EQ(Printable(plugin->state->GetCurrentPresetFolder(YString())), "Pads");

  // A click on the display opens the browser on the current preset; a second one closes it.
  YInputEvent click;
  click.type = YInputEvent::kLeftDown;
  display->OnEvent(&click);
  YPresetBrowser* browser = made->GetPresetBrowser();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(Printable(browser->GetSelectedFolder()), "Pads");
  browser->SetSize({320, 320});
  EXPECT_TRUE(browser->IsVisibleInTree());
  display->OnEvent(&click);
  EXPECT_EQ(made->GetPresetBrowser(), nullptr);
  display->OnEvent(&click);
  EXPECT_NE(made->GetPresetBrowser(), nullptr);
  // A quick second click arrives as a double click, and closes it all the same.
  YInputEvent quick;
  quick.type = YInputEvent::kLeftDoubleClick;
  display->OnEvent(&quick);
  EXPECT_EQ(made->GetPresetBrowser(), nullptr);
  YFile::ForgetSystemPaths();
}

// The preset display and the browser as the software drawer paints them: the display of a new
// user ("INIT") and, with the folder shown, of "Pads / Warm"; the browser on the factory presets
// with "Pads" chosen.
TEST_F(ProductEditor, ThePresetDisplayAndTheBrowserMatchTheirGoldens) {
  const NewUsersDocuments documents;
  {
    EditorProduct writer;
    ASSERT_EQ(WriteFactoryPresets(writer), 13);
  }
  // The browser is drawn by the style the released library starts in a host.
  const BuiltInStyleInUse builtIn(KELVORY_BUILT_IN_STYLE);
  YStandardControlLooks::InstallIfNone();
  // The editor and the module's style go before the fonts they draw with, also when an
  // assertion ends the test.
  struct EditorFirst {
    std::unique_ptr<EditorProduct>& plugin;
    YWindowsModule* module = nullptr;
    ~EditorFirst() {
      if (plugin) plugin->DestroyPluginWindow();
      // The module goes with the plug-in.
      YDesktop* desktop = module != nullptr ? YDesktop::Of(module) : nullptr;
      if (YStyle* style = desktop != nullptr ? desktop->GetDefaultStyle() : nullptr) {
        desktop->SetDefaultStyle(nullptr);
        YWindows::Get()->ReleaseStyle(style);
      }
      plugin.reset();
    }
  } editorFirst{plugin};
  plugin = std::make_unique<EditorProduct>();
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  auto* editor = dynamic_cast<YProductGUIEditor*>(plugin->made);
  ASSERT_NE(editor, nullptr);
  // The module's style, as a host's first editor makes it.
  YModuleStyles::CreateStyle(editor->GetModule(), nullptr);
  editorFirst.module = editor->GetModule();
  editor->CreateNativeWindow(true);
  editor->ShowWindow();
  ProductMainMenu(*editor).RunCommand(ProductMainMenu::kZoom100);
  YPresetDisplay* display = nullptr;
  for (YControl* child : editor->GetChildren())
    if (auto* found = dynamic_cast<YPresetDisplay*>(child)) display = found;
  ASSERT_NE(display, nullptr);
  const auto expectDisplay = [&](const char* golden) {
    YBitmap part;
    ASSERT_TRUE(TakeControlScreenshot(*editor, *display, part));
    GoldenImages::ExpectMatchesGolden(part, golden);
  };
  expectDisplay("preset_display_init");

  YVariant on;
  on.SetInt32(1);
  plugin->state->definition.SetAttribute(YHashedName("presetfoldersshow"), on);
  // Off the list, a step goes to the first file; one more back wraps to the last.
  ASSERT_TRUE(editor->RunCommand(YString("presetprev")));
  ASSERT_TRUE(editor->RunCommand(YString("presetprev")));
  ASSERT_EQ(Printable(display->GetDisplayText()), "Pads / Warm");
  expectDisplay("preset_display_pads_warm");

  YInputEvent click;
  click.type = YInputEvent::kLeftDown;
  display->OnEvent(&click);
  YPresetBrowser* browser = editor->GetPresetBrowser();
  ASSERT_NE(browser, nullptr);
  browser->ShowWindow();
  YBitmap shot;
  ASSERT_TRUE(browser->GetWindowSystem()->TakeScreenshot(*browser, shot));
  GoldenImages::ExpectMatchesGolden(shot, "preset_browser_factory");
  YFile::ForgetSystemPaths();
}

// "Copy settings" puts the public values and the registered objects on the clipboard without the
// preset mark; "Paste settings" applies such a tree as one undo step, as a preset load does.
TEST_F(ProductEditor, CopyAndPasteSettingsTakeThePresetsRoad) {
  YEditorGUIReference gui;
  YProductGUIEditor* editor = Open();
  ASSERT_NE(editor, nullptr);
  YMultiParameter& first = *plugin->GetMultiParameters()[0];
  first.SetValue(0.75);
  const double copiedValue = plugin->GetMultiParameterValue(0);
  ProductMainMenu(*editor).RunCommand(ProductMainMenu::kCopySettings);
  YXMLItem copied{YString("settings")};
  PasteSettingsFromClipboard(copied);
  EXPECT_TRUE(copied.HasAttribute(YHashedName("1")));
  EXPECT_TRUE(copied.HasAttribute(YHashedName("29")));
  EXPECT_FALSE(copied.HasAttribute(YHashedName("30"))) << "only the public values";
  EXPECT_FALSE(IsInPresetTree(copied));

  first.SetValue(0.25);
  const double changed = plugin->GetMultiParameterValue(0);
  ASSERT_NE(changed, copiedValue);
  ProductMainMenu(*editor).RunCommand(ProductMainMenu::kPasteSettings);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(0), copiedValue);
  plugin->Undo();
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(0), changed) << "one undo step";
}

// The processing reads the slots under their lock: the tuners of the editor's displays leave
// their slots when the editor asks (as a GUI switch does) and with the editor, the others stay.
TEST_F(ProductEditor, TheEditorsTunersLeaveTheirSlotsWhenItAsksAndWithTheEditor) {
  YEditorGUIReference gui;
  YProductGUIEditor* made = Open();
  ASSERT_NE(made, nullptr);
  YProductGUIEditor& editor = *made;
  auto& slots = *static_cast<YProductAnalysisSlots*>(plugin->GetAnalysisHost());
  YControl outside(YEditorGUIModule::GetDesktop(), YString("Elsewhere"));
  ASSERT_FALSE(editor.GetChildren().empty());
  YControl* inner = editor.GetChildren().front();
  struct Row {
    std::int32_t slot;
    YControl* parent;
    bool released;
  };
  const Row rows[] = {{1, &editor, true}, {2, inner, true}, {15, &outside, false}};
  for (const Row& row : rows) slots.ReplaceTuner(row.slot, *new YEditorTunerControl(row.parent, YString("Tuner")));
  // What a GUI switch asks of the product before it deletes the controls.
  plugin->ReleaseDisplaySources(editor);
  for (const Row& row : rows) EXPECT_EQ(slots.GetTuner(row.slot) == nullptr, row.released) << row.slot;
  slots.ReplaceTuner(0, *new YEditorTunerControl(editor.GetChildren().back(), YString("Tuner")));
  plugin->DestroyPluginWindow();
  EXPECT_EQ(slots.GetTuner(0), nullptr);
  ASSERT_NE(slots.GetTuner(15), nullptr);
  // The other window's display goes with its window, and takes itself out of its slot.
  outside.DeleteChildren(0);
  EXPECT_EQ(slots.GetTuner(15), nullptr);
}

// The product in a host at 48 kHz in stereo, one display item added to its definition's first
// variant; the first module of the chain hands its output to the item's source, as the product's
// processing does. The host deletes its plug-in as it goes.
struct DisplayItemProduct {
  DisplayItemProduct(const char* type, const char* source, const char* size) : product(new EditorProduct()) {
    host.SetPlugin(product, YString("VST3"));
    host.SetSampleRate(48000.0);
    host.SetChannelCounts(2, 2);
    host.UpdateChannelConfiguration(false);
    YXMLItem& definition = product->state->definition;
    YXMLItem* variant = definition.FindSubItem(YString("GUI0"));
    YXMLItem* item = (variant != nullptr ? variant : &definition)->AddSubItem(YString("control"));
    for (const auto& [key, value] : {std::pair{"type", type}, {"source", source}, {"pos", "10,10"}, {"size", size}})
      item->SetAttribute(YHashedName::FromCString(key), YVariant()).SetString(YShortString::FromLatin1(value));
  }
  YProductAnalysisSlots& Slots() { return *static_cast<YProductAnalysisSlots*>(product->GetAnalysisHost()); }
  void FeedsSource(std::int32_t slot) {
    ASSERT_GT(product->GetEntryCount(), 0);
    static_cast<YAudioPluginModular::Processor*>(product->GetEntry(0))->feedbackChannel = slot;
    // As a load's routing build does: the channel gets its buffers.
    product->UpdateLatency();
  }
  // Blocks of 1024 samples of a tone at −10 dBFS in both channels through the host's processing.
  void Process(double hertz, int blocks) {
    constexpr int kLength = 1024;
    std::vector<float> left(kLength), right(kLength), outLeft(kLength), outRight(kLength);
    for (int block = 0; block < blocks; ++block) {
      for (int i = 0; i < kLength; ++i) {
        left[i] = right[i] = 0.3f * static_cast<float>(std::sin(phase));
        phase = std::fmod(phase + 2.0 * 3.14159265358979323846 * hertz / 48000.0, 2.0 * 3.14159265358979323846);
      }
      float* inputs[2] = {left.data(), right.data()};
      float* outputs[2] = {outLeft.data(), outRight.data()};
      host.ProcessAudio(inputs, outputs, kLength);
    }
  }

  QuietInterface host;
  EditorProduct* product;
  double phase = 0.0;
};

// A tuner item in the product's definition shows the pitch the processing hands its slot.
TEST_F(ProductEditor, ATunerItemShowsThePitchOfTheProcessedSignal) {
  YEditorGUIReference gui;
  DisplayItemProduct shown("tuner", "5", "80,40");
  EditorProduct* product = shown.product;
  ASSERT_TRUE(plugin_calls::CreateEditor(*product));
  YProductAnalysisSlots& slots = shown.Slots();
  YEditorTunerControl* tuner = slots.GetTunerDisplay(4);
  ASSERT_NE(tuner, nullptr);
  EXPECT_TRUE(slots.IsActive());
  ASSERT_NO_FATAL_FAILURE(shown.FeedsSource(4));
  EXPECT_EQ(Text(tuner->GetShownText()), "-");
  shown.Process(440.0, 48);
  EXPECT_EQ(Text(tuner->GetShownText()), "A4 +0");
  product->DestroyPluginWindow();
  EXPECT_EQ(slots.GetTuner(4), nullptr);
}

// An analyzer item in the product's definition paints the spectrum the processing hands its slot:
// the curve its display paints peaks at the tone, for each of a few tones.
TEST_F(ProductEditor, AnAnalyzerItemPaintsTheSpectrumOfTheProcessedSignal) {
  YEditorGUIReference gui;
  DisplayItemProduct shown("analyzer", "3", "400,200");
  EditorProduct* product = shown.product;
  ASSERT_TRUE(plugin_calls::CreateEditor(*product));
  auto* editor = dynamic_cast<YProductGUIEditor*>(product->made);
  ASSERT_NE(editor, nullptr);
  YProductAnalysisSlots& slots = shown.Slots();
  YAnalyzerDisplay* display = slots.GetDisplay(2);
  ASSERT_NE(display, nullptr);
  ASSERT_NE(display->GetView(), nullptr);
  EXPECT_TRUE(slots.IsActive());
  ASSERT_NO_FATAL_FAILURE(shown.FeedsSource(2));
  editor->CreateNativeWindow(true);
  editor->ShowWindow();
  // The frequency of the highest point of the curve the last paint drew, over 20 Hz … 20 kHz.
  const auto paintedPeak = [&] {
    YBitmap shot;
    EXPECT_TRUE(editor->GetWindowSystem()->TakeScreenshot(*editor, shot));
    const float* curve = display->GetView()->GetCurve(0).GetDisplay();
    const auto top = static_cast<std::int32_t>(std::max_element(curve, curve + 1024) - curve);
    EXPECT_GT(curve[top], 0.0f) << "an empty curve";
    return 20.0 * std::pow(1000.0, top / 1023.0);
  };
  for (const double tone : {250.0, 1000.0, 6000.0}) {
    SCOPED_TRACE(tone);
    shown.Process(tone, 24);
    // Within a third of an octave.
    EXPECT_NEAR(std::log2(paintedPeak() / tone), 0.0, 1.0 / 3.0);
  }
  product->DestroyPluginWindow();
  EXPECT_EQ(slots.GetSpectrumAnalyzer(2), nullptr);
}

}  // namespace

namespace {

PellaryPlugin& ChainModule(CustomPlugin& product, const char* id) {
  return dynamic_cast<PellaryPlugin&>(*product.GetModuleById(YString::FromLatin1(id))->GetPlugin());
}

// The definition's "bandview" item as the product editor makes it: the dynamic equalizer's graph
// with the band layer in front, the response curves behind it and the analyzer at the back, its
// levels on the right; the module's editor links held while it is shown and given back with it.
TEST_F(ProductEditor, TheBandViewShowsTheDynamicEqualizerAndHoldsItsLinksWhileShown) {
  YProductGUIEditor* editor = Open();
  ASSERT_NE(editor, nullptr);
  PellaryPlugin& module = ChainModule(*plugin, "Pellary 1");
  PellaryModuleEditor* view = nullptr;
  for (YControl* each : editor->GetChildren())
    if (auto* made = dynamic_cast<PellaryModuleEditor*>(each)) view = made;
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Text(view->GetName()), "Pellary 1");
  YGraphEditor& graph = view->GetBands().GetGraph();
  EXPECT_EQ(view->GetSize(), (YSize{1712, 474}));
  editor->CreateNativeWindow(true);
  editor->ShowWindow();
  ProductMainMenu(*editor).RunCommand(ProductMainMenu::kZoom100);
  EXPECT_EQ(graph.GetSize(), (YSize{856, 237}));
  EXPECT_FALSE(graph.PlotRect.IsEmpty());
  const std::vector<YDisplayElement*>& graphs = graph.GetGraphs();
  ASSERT_GE(graphs.size(), 4u);
  EXPECT_EQ(graphs[0], &view->GetBands().GetLayer());
  EXPECT_EQ(graphs[1], &view->GetDynamicGains());
  EXPECT_EQ(graphs[2], &view->GetCurve(0));
  EXPECT_EQ(graphs[3], &view->GetCurve(1));
  EXPECT_EQ(graphs.back(), &view->GetAnalyzer().GetSonogram());
  // Behind the whole set's curves, one per band, shown while the band is on.
  const std::int32_t bandCount = module.bandSet.GetBandList().Bands.GetCount();
  ASSERT_EQ(view->GetBandCurveCount(), bandCount);
  ASSERT_GE(graphs.size(), 4u + bandCount);
  PellaryBand& solo = *module.bandSet.GetBandList().Bands[1];
  solo.Enabled = true;
  solo.X = 3.0, solo.Y = 6.0;
  solo.RefreshProcessingValues();
  module.OnBandsWritten();
  editor->GetWindowSystem()->PaintNow(*editor);
  for (std::int32_t b = 0; b < bandCount; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(graphs[4 + b], &view->GetBandCurve(b));
    const bool on = module.bandSet.GetBandList().Bands[b]->Enabled;
    EXPECT_EQ((view->GetBandCurve(b).Flags & YDisplayElement::kVisible) != 0, on);
  }

  editor->GetWindowSystem()->PaintNow(*editor);
  EXPECT_EQ(graph.RightY.Axis, &module.autoEq.Analyzer().levelScale);
  EXPECT_NE(graph.Y.Axis, &module.autoEq.Analyzer().levelScale);
  EXPECT_EQ(graph.Y.Range.minimum, PellaryResponseView::MinGain);
  EXPECT_EQ(graph.Y.Range.maximum, PellaryResponseView::MaxGain);
  EXPECT_TRUE(module.bandSet.HasEditorDisplays());
  EXPECT_EQ(module.bandSet.Clients[0], &view->GetBands());
  plugin->DestroyPluginWindow();
  EXPECT_FALSE(module.bandSet.HasEditorDisplays());
  EXPECT_EQ(module.bandSet.Clients[0], nullptr);
}

// While noise plays, a repaint between two ticks (a hover, an expose) shows what the ticks painted,
// the whole editor: the spectra are normalised for each paint, not once more at every paint, and a
// skin image too small to halve twice is drawn from the same bitmap at its first paint as at every
// later one (the first paint here is the tick's, which opens the window at this zoom).
TEST_F(ProductEditor, ARepaintBetweenTicksShowsWhatTheTickPainted) {
  // The host's timer runs on the GUI thread, in the tick, as a host's run loop runs it: the meters
  // the audio marked reach their controls before the tick paints.
  ManualTimers timers;
  YEditorGUIReference gui;
  QuietInterface host;
  auto* product = new EditorProduct();
  host.SetPlugin(product, YString("VST3"));
  host.SetSampleRate(48000.0);
  host.SetChannelCounts(2, 2);
  host.UpdateChannelConfiguration(false);
  ASSERT_TRUE(plugin_calls::CreateEditor(*product));
  auto* editor = dynamic_cast<YProductGUIEditor*>(product->made);
  ASSERT_NE(editor, nullptr);
  // Shown in a window of its own, as a host shows it: the editor counts as open.
  plugin_calls::ShowEditorIn(*product, nullptr);
  ProductMainMenu(*editor).RunCommand(ProductMainMenu::kZoom100);
  YWindowSystem& windows = *editor->GetWindowSystem();
  std::vector<float> left(1200), right(1200), outLeft(1200), outRight(1200);
  std::uint32_t seed = 125;
  const auto tick = [&] {
    for (std::size_t i = 0; i < left.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      left[i] = 0.35f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
      right[i] = -left[i];
    }
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    host.ProcessAudio(inputs, outputs, 1200);
    host.OnTimer();
    YWindows::Get()->OnTimer();
    windows.PaintNow(*editor);
  };
  for (int i = 0; i < 8; ++i) tick();
  YBitmap ticked(YWindowSystem::GetWindowRecord(*editor)->backBuffer);
  ticked.SetAlpha(255);
  // Twice over, the whole editor.
  YBitmap whole;
  ASSERT_TRUE(windows.TakeScreenshot(*editor, whole));
  ASSERT_EQ(whole.GetWidth(), ticked.GetWidth());
  ASSERT_EQ(whole.GetHeight(), ticked.GetHeight());
  PellaryModuleEditor* view = nullptr;
  for (YControl* each : editor->GetChildren())
    if (auto* made = dynamic_cast<PellaryModuleEditor*>(each)) view = made;
  ASSERT_NE(view, nullptr);
  const YPoint at = view->GetWindowPosition();
  const YSize size = view->GetSize();
  const auto inGraph = [&](std::int32_t x, std::int32_t y) {
    return x >= at.x && x < at.x + size.width && y >= at.y && y < at.y + size.height;
  };
  std::int64_t differing[2] = {0, 0};
  YRect outside{whole.GetWidth(), whole.GetHeight(), -1, -1};
  for (std::int32_t y = 0; y < whole.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < whole.GetWidth(); ++x) {
      if (ticked.GetPixel(x, y) == whole.GetPixel(x, y)) continue;
      ++differing[inGraph(x, y) ? 0 : 1];
      if (inGraph(x, y)) continue;
      outside = {std::min(outside.left, x), std::min(outside.top, y), std::max(outside.right, x),
                 std::max(outside.bottom, y)};
    }
  }
  EXPECT_EQ(differing[0], 0) << "of the graph's " << size.width * size.height << " pixels";
  EXPECT_EQ(differing[1], 0) << "outside the graph, within " << outside.left << "," << outside.top << " - "
                             << outside.right << "," << outside.bottom;
  product->DestroyPluginWindow();
}

// Every readout of the definition shows its parameter's value with the unit a user reads it in,
// as the skin's font shows it (decimals dropped where the item asks).
TEST_F(ProductEditor, EveryReadoutShowsItsParametersUnit) {
  YProductGUIEditor* editor = Open();
  ASSERT_NE(editor, nullptr);
  const struct {
    const char* target;
    const char* unit;
  } rows[] = {
      {"1", "%"},   {"2", "%"},   {"3", "%"},   {"5", "Hz"},  {"6", "Hz"},  {"7", "dB/oct"}, {"8", "dB"},
      {"9", "Hz"},  {"18", "dB"}, {"19", "Hz"},
      {"20", "dB"}, {"21", "dB"}, {"22", "dB"}, {"23", "dB"}, {"24", "dB"}, {"25", "dB"}, {"26", "dB"},
      {"27", "dB"},
  };
  std::size_t readouts = 0;
  for (const YControlPlacement& placed : editor->GetPlacements()) {
    auto* readout = dynamic_cast<YSkinnedValueControl*>(placed.control);
    if (readout == nullptr) continue;
    ++readouts;
    const std::string target = Text(readout->GetName());
    ASSERT_NE(readout->GetValue(), nullptr) << target;
    const std::string shown = Text(readout->GetFont().TransformText(readout->GetValue()->GetDisplayText()));
    const auto row = std::find_if(std::begin(rows), std::end(rows), [&](const auto& r) { return target == r.target; });
    ASSERT_NE(row, std::end(rows)) << target << " shows \"" << shown << "\"";
    const std::string unit = row->unit;
    EXPECT_TRUE(shown.size() > unit.size() && shown.compare(shown.size() - unit.size(), unit.size(), unit) == 0)
        << target << " shows \"" << shown << "\", not in " << unit;
  }
  EXPECT_EQ(readouts, std::size(rows));
}

// A readout's text, and the value a knob shows inside itself, fits its box over the whole range at
// the skin's own size, and shows on one line at every zoom (small fonts are hinted a pixel or two
// wider than their scale): "+100%" once broke into "+100" over a "%" that the box cut off.
TEST_F(ProductEditor, EveryShownValueFitsItsBoxAndShowsOnOneLineAtEveryZoom) {
  YProductGUIEditor* editor = OpenShownAtOneHundredPercent();
  ASSERT_NE(editor, nullptr);
  for (std::int32_t zoom = ProductMainMenu::kZoom50; zoom <= ProductMainMenu::kZoom200; ++zoom) {
    ProductMainMenu(*editor).RunCommand(zoom);
    const double scale = double(editor->GetSize().width) / editor->GetBackgroundSize().width;
    SCOPED_TRACE(ProductMainMenu::kZoomPercent[zoom]);
    std::size_t checked = 0;
    for (const YControlPlacement& placed : editor->GetPlacements()) {
      auto* readout = dynamic_cast<YSkinnedValueControl*>(placed.control);
      auto* knob = dynamic_cast<YSkinnedKnob*>(placed.control);
      if (knob != nullptr && !knob->ShowsUnits()) knob = nullptr;
      YValueControl* shower = readout != nullptr ? static_cast<YValueControl*>(readout) : knob;
      if (shower == nullptr || shower->GetValue() == nullptr) continue;
      ++checked;
      const std::string target = Text(placed.control->GetName());
      YControlTemplateFont& font = readout != nullptr ? readout->GetFont() : knob->GetFont();
      EXPECT_NE(font.ValueLayout() & kLayoutSingleLine, 0) << target;
      if (zoom != ProductMainMenu::kZoom200) continue;
      EXPECT_DOUBLE_EQ(scale, 1.0);
      font.PrepareFont(1, 1);
      const std::int32_t width = placed.control->GetSize().width;
      for (int step = 0; step <= 40; ++step) {
        const YString shown = font.TransformText(shower->GetValue()->GetTextForNormalized(step / 40.0));
        EXPECT_LE(font.font.GetTextExtent(shown).width, width)
            << target << " at " << step / 40.0 << " shows \"" << Text(shown) << "\" in " << width << " pixels";
      }
    }
    EXPECT_GT(checked, 20u);
  }
  // As painted: "Dark/Bright" at its top, "+100%", lies in one line of its font at 100%.
  ProductMainMenu(*editor).RunCommand(ProductMainMenu::kZoom100);
  YControl* readout = nullptr;
  for (const YControlPlacement& placed : editor->GetPlacements())
    if (dynamic_cast<YSkinnedValueControl*>(placed.control) != nullptr && Text(placed.control->GetName()) == "2")
      readout = placed.control;
  ASSERT_NE(readout, nullptr);
  auto* shower = static_cast<YSkinnedValueControl*>(readout);
  shower->GetValue()->SetNormalized(1.0);
  ASSERT_EQ(Text(shower->GetFont().TransformText(shower->GetValue()->GetDisplayText())), "+100%");
  YBitmap part;
  ASSERT_TRUE(TakeControlScreenshot(*editor, *readout, part));
  std::int32_t top = part.GetHeight(), bottom = -1;
  for (std::int32_t y = 0; y < part.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < part.GetWidth(); ++x) {
      const std::uint32_t pixel = part.GetPixel(x, y);
      const std::uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
      // The text's orange against the dark glass.
      if (red > 150 && green > 60 && green < 170 && blue < 90) top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  shower->GetFont().PrepareFont(0.5, 0.5);
  const std::int32_t lineHeight = shower->GetFont().font.GetTextExtent(YString("+100%")).height;
  ASSERT_GE(bottom, top);
  EXPECT_LE(bottom - top + 1, lineHeight) << "rows " << top << " to " << bottom;
}

// Every knob and fader shows its value with a unit at rest, not only while it is dragged: in a
// readout of its own (whose unit EveryReadoutShowsItsParametersUnit checks), inside itself, or in
// the knob that follows it and shows its value.
TEST_F(ProductEditor, EveryKnobAndFaderShowsItsValueWithAUnitAtRest) {
  YProductGUIEditor* editor = Open();
  ASSERT_NE(editor, nullptr);
  std::vector<std::string> withReadout;
  for (const YControlPlacement& placed : editor->GetPlacements()) {
    if (dynamic_cast<YSkinnedValueControl*>(placed.control) != nullptr) {
      withReadout.push_back(Text(placed.control->GetName()));
    }
  }
  const auto endsInAUnit = [](const std::string& shown) {
    return !shown.empty() && (std::isalpha(static_cast<unsigned char>(shown.back())) != 0 || shown.back() == '%');
  };
  std::size_t checked = 0;
  for (const YControlPlacement& placed : editor->GetPlacements()) {
    auto* knob = dynamic_cast<YImageValueControl*>(placed.control);
    auto* fader = dynamic_cast<YImageSliderControl*>(placed.control);
    const bool pictureOnly = placed.control->HasFlag(flags::kMouseTransparent);
    // A knob that follows another shows the value of the one it follows.
    if (pictureOnly || ((knob == nullptr || knob->GetPrevious() != nullptr) && fader == nullptr)) continue;
    const std::string target = Text(placed.control->GetName());
    // Command targets (the preset display, the A/B words) show no parameter.
    const bool parameter = !target.empty() && std::all_of(target.begin(), target.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    // The meters' strips (29, 30) show a level, not a setting.
    const bool meter = target == "29" || target == "30";
    if (!parameter || meter) continue;
    ++checked;
    SCOPED_TRACE(target);
    if (std::find(withReadout.begin(), withReadout.end(), target) != withReadout.end()) continue;
    YControl* next = knob != nullptr ? knob->GetNext() : fader->GetNext();
    auto* shower = knob != nullptr && knob->ShowsUnits() ? knob : dynamic_cast<YImageValueControl*>(next);
    ASSERT_NE(shower, nullptr) << "nothing shows the value";
    EXPECT_TRUE(shower->ShowsUnits() && !shower->ShowsUnitsOnlyWhileDragged()) << "no value at rest";
    const std::string shown = Text(shower->GetUnitsText());
    EXPECT_TRUE(endsInAUnit(shown)) << "shows \"" << shown << "\"";
  }
  // Eighteen knobs, the eight band faders and the output.
  EXPECT_EQ(checked, 27u);
}

// A "bandview" item that names no dynamic equalizer of the chain: the build's error text once,
// and every other control of the definition is still made, also those after it.
TEST_F(ProductEditor, ABandViewNamingNoDynamicEqualizerFailsAloneWithTheBuildsText) {
  const struct {
    const char* target;
    const char* error;
  } rows[] = {{"Nope", "Module with id Nope has not been found."},
              {"Equalizer 1", "Module with id Equalizer 1 is no dynamic equalizer."}};
  for (const auto& row : rows) {
    const char* target = row.target;
    SCOPED_TRACE(target);
    plugin = std::make_unique<EditorProduct>();
    YXMLItem& definition = plugin->state->definition;
    YXMLItem* bandView = nullptr;
    for (YXMLItem* item = definition.GetFirstSubItem(); item != nullptr; item = item->GetNext())
      if (Text(product_definition::Attribute(*item, "type")) == "bandview") bandView = item;
    ASSERT_NE(bandView, nullptr);
    YVariant text;
    text.SetString(YString::FromLatin1(target));
    bandView->SetAttribute(YHashedName("target"), text);
    // The item goes first: what follows it is made all the same.
    std::vector<YXMLItem*> others;
    for (YXMLItem* item = definition.GetFirstSubItem(); item != nullptr; item = item->GetNext())
      if (item != bandView) others.push_back(item);
    for (YXMLItem* item : others) {
      definition.RemoveSubItem(item, true);
      definition.AppendSubItem(item);
    }
    shownMessages.clear();
    const YMessageBoxPresenter before = SetMessageBoxPresenter(&RecordMessage);
    const bool opened = plugin_calls::CreateEditor(*plugin);
    SetMessageBoxPresenter(before);
    ASSERT_TRUE(opened);
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0], std::string("Error loading control ") + target + " of type bandview.\n\nError: " + row.error);
    auto* editor = dynamic_cast<YProductGUIEditor*>(plugin->made);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetPlacements().size(), others.size());
    plugin->DestroyPluginWindow();
    plugin.reset();
  }
}

}  // namespace

namespace {

// Every control the definition places is named on the skin and no readout drops its unit: each
// item's target has a caption,
// except the pictures and the graph, which names itself by its axes; every caption names a target
// of the definition, lies on the background and overlaps no other.
TEST(ProductSkinCaptions, EveryControlOfTheDefinitionHasACaption) {
  EditorProduct product;
  YXMLItem& definition = product.state->definition;
  std::vector<std::string> targets;
  for (YXMLItem* item = definition.GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
    if (item->GetName().CompareNoCase(YString("control")) != 0) continue;
    const std::string type = Text(product_definition::Attribute(*item, "type"));
    const std::string target = Text(product_definition::Attribute(*item, "target"));
    targets.push_back(target);
    // A readout shows its value with the unit its parameter gives.
    if (type == "units") {
      EXPECT_NE(Text(product_definition::Attribute(*item, "removeunits")), "1") << target;
    }
    if (type == "image" || type == "bandview") continue;
    const bool captioned = std::any_of(std::begin(kSkinCaptions), std::end(kSkinCaptions),
                                       [&](const SkinCaption& caption) { return target == caption.target; });
    EXPECT_TRUE(captioned) << "no caption for " << target << " (" << type << ")";
  }
  for (const SkinCaption& caption : kSkinCaptions) {
    SCOPED_TRACE(caption.text);
    if (caption.target[0] != '\0') {
      EXPECT_NE(std::find(targets.begin(), targets.end(), caption.target), targets.end());
    }
    EXPECT_GE(caption.left, 0);
    EXPECT_GE(caption.top, 0);
    EXPECT_LE(caption.right, 1800);
    EXPECT_LE(caption.bottom, 1560);
    EXPECT_GT(caption.right - caption.left, caption.height);
    EXPECT_GT(caption.bottom - caption.top, caption.height);
    for (const SkinCaption& other : kSkinCaptions) {
      if (&other == &caption || other.onDisplay != caption.onDisplay) continue;
      const bool overlaps = caption.left < other.right && other.left < caption.right && caption.top < other.bottom &&
                            other.top < caption.bottom;
      EXPECT_FALSE(overlaps) << "over " << other.text;
    }
  }
}

}  // namespace
