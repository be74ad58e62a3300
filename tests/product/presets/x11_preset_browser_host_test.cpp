#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../adapter/HostedProductEditor.h"
#include "../adapter/HostedToneLevels.h"
#include "../settings/ProductFixture.h"
#include "gui/controls/lists/YListBox.h"
#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/editors/plugin/controls/YPresetDisplay.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "presets/plugin/YPluginDefinition.h"
#include "presets/plugin/YPresetBrowser.h"
#include "product/FactoryPresets.h"
#include "support/ControlScreenshot.h"
#include "support/StringPrinting.h"
#include "support/X11EditorHostTest.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/styles/StyleTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The product's presets as a user meets them in a host, through both adapters on a real X server:
// XTest clicks on the preset display open and close the browser, a double click on a factory
// preset sets the host's parameters to the file's values and the sound follows, the step buttons
// follow the stepping order, and one undo brings values and sound back.
namespace {

constexpr std::int32_t kBlock = 512;

// The stepping order of the factory presets: the top folder's first, then natural order.
const std::vector<std::string> kSteppingOrder = {
    "Air Lift",           "Gentle Polish",     "Tight Bass",      "Warm Low End",
    "Mastering/Glue",     "Mastering/Loudness Curve", "Mastering/Mono Bass", "Mastering/Wide Top",
    "Mix/De-mud",         "Mix/Drum Bus Punch", "Mix/Guitar Bite", "Mix/Vocal Presence",
    "Pads/Warm"};

// The values a preset file holds, read from its text: attribute "i" is multiparameter i - 1.
std::vector<double> FileValues(const std::string& path, const std::vector<double>& defaults) {
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<double> values = defaults;
  const std::regex attribute(R"(\b([0-9]+)=\"([^\"]*)\")");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), attribute); it != std::sregex_iterator(); ++it) {
    const int index = std::stoi((*it)[1]) - 1;
    if (index >= 0 && index < kPublic) values[static_cast<std::size_t>(index)] = std::stod((*it)[2]);
  }
  return values;
}

// The host's row of each public multiparameter.
std::vector<std::int32_t> PublicRows(YAudioPlugin& plugin) {
  std::vector<std::int32_t> rows(kPublic, -1);
  for (std::int32_t row = 0; row < plugin.GetRowCount(); ++row)
    for (std::int32_t multi = 0; multi < kPublic; ++multi)
      if (plugin.GetRow(row)->parameter == &plugin.GetMultiParameter(multi)->Value) rows[multi] = row;
  return rows;
}

// A meter's row shows the signal, not a setting.
bool IsMeter(YAudioPlugin& plugin, std::int32_t multi) {
  return plugin.GetMultiParameter(multi)->Mode == YMultiParameter::Meter;
}

class X11PresetBrowserHost : public X11EditorHostTest {
 protected:
  X11PresetBrowserHost()
      : documentsDir("XDG_DOCUMENTS_DIR", documents.Native()), dataDirs("XDG_DATA_DIRS", documents.Native("none")) {
    YFile::ForgetSystemPaths();
  }
  void SetUp() override {
    X11EditorHostTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const auto writer = ReadyProduct();
    ASSERT_EQ(WriteFactoryPresets(*writer), 13);
    // The editors' module starts the built-in style, as in a host.
    builtIn = std::make_unique<BuiltInStyleInUse>(KELVORY_BUILT_IN_STYLE);
    YStandardControlLooks::InstallIfNone();
  }
  void TearDown() override {
    builtIn.reset();
    X11EditorHostTest::TearDown();
  }

  // The host's view of a row: what the adapter answers a host that asks.
  static double HostValue(HostedProductEditor& hosted, std::int32_t row) {
    if (auto* vst3 = dynamic_cast<HostedVST3Editor*>(&hosted)) {
      vst3::ParameterInfo info{};
      EXPECT_EQ(vst3->instance.controller->getParameterInfo(row, &info), vst3::kResultOk);
      return vst3->instance.controller->getParamNormalized(info.id);
    }
    auto& vst2 = dynamic_cast<HostedVST2Editor&>(hosted);
    return vst2.effect->getParameter(vst2.effect, row);
  }

  static YControl* Named(YProductGUIEditor& editor, const char* name) {
    for (YControl* child : editor.GetChildren())
      if (child->GetName() == YString::FromLatin1(name)) return child;
    return nullptr;
  }
  // A click of the left button through XTest at a point of a control.
  // The editor's window lies at the top left of the host's; a top-level window knows its place.
  void ClickOn(YControl& control, YPoint offset, const std::function<void()>& pump, bool twice = false) {
    YControl* window = control.GetWindow();
    const YPoint at = dynamic_cast<YProductGUIEditor*>(window) != nullptr ? YPoint{kParentX, kParentY}
                                                                         : window->GetScreenPosition();
    const YPoint inside = control.GetWindowPosition();
    input.MovePointer(at.x + inside.x + offset.x, at.y + inside.y + offset.y);
    input.Sync();
    pump();
    input.Click(1, twice ? 2 : 1);
    input.Sync();
  }
  void ClickCentre(YControl& control, const std::function<void()>& pump) {
    ClickOn(control, {control.GetSize().width / 2, control.GetSize().height / 2}, pump);
  }
  std::string Current(YAudioPlugin& plugin) {
    YPluginDefinition& definition = *dynamic_cast<CustomPlugin&>(plugin).state;
    const std::string folder = Printable(definition.GetCurrentPresetFolder(YString()));
    return (folder.empty() ? "" : folder + "/") + Printable(definition.GetCurrentPresetName(YString()));
  }

  // The hosted editor started, opened into the test's window and found embedded there; null
  // when it does not show up.
  YProductGUIEditor* OpenEmbedded(HostedProductEditor& hosted, const std::function<void()>& pump) {
    hosted.Start(kBlock);
    if (!hosted.Open(ParentHandle())) return nullptr;
    std::uint32_t version = 0, flags = 0;
    if (!PumpUntil(pump, [&] { return input.FindEmbeddedChild(parent, version, flags) != 0; })) return nullptr;
    return dynamic_cast<YProductGUIEditor*>(plugin_calls::GetEditorRoot(hosted.Plugin()));
  }

  void Run(bool vst3);

  TemporaryFolder documents;
  ScopedEnvironment documentsDir;
  ScopedEnvironment dataDirs;
  std::unique_ptr<BuiltInStyleInUse> builtIn;
};

void X11PresetBrowserHost::Run(bool vst3) {
  const auto hosted = MakeHostedEditor(vst3);
  const auto pump = [&] {
    hosted->Pump();
    TickTimers(timers);
  };
  YProductGUIEditor* editor = OpenEmbedded(*hosted, pump);
  ASSERT_NE(editor, nullptr);
  YAudioPlugin& plugin = hosted->Plugin();
  auto* display = dynamic_cast<YPresetDisplay*>(Named(*editor, "presets"));
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(Printable(display->GetDisplayText()), "INIT");
  PumpUntil(pump, [] { return false; }, 20);

  // A click opens the browser; a second one closes it.
  ClickCentre(*display, pump);
  ASSERT_TRUE(PumpUntil(pump, [&] { return editor->GetPresetBrowser() != nullptr; })) << "the browser opens";
  YPresetBrowser* browser = editor->GetPresetBrowser();
  // Beside the editor, where a user would drag it, so that the display stays in reach.
  browser->MoveWindowOnScreen({kParentX + editor->GetSize().width + 20, kParentY});
  PumpUntil(pump, [] { return false; }, 10);
  ClickCentre(*display, pump);
  ASSERT_TRUE(PumpUntil(pump, [&] { return editor->GetPresetBrowser() == nullptr; })) << "a second click closes it";
  // A window that hides holds the mouse for 100 ms.
  PumpUntil(pump, [] { return false; }, 20);

  // A double click on a factory preset of the top folder loads it.
  const std::vector<std::int32_t> rows = PublicRows(plugin);
  std::vector<double> defaults, before;
  for (std::int32_t multi = 0; multi < kPublic; ++multi) {
    ASSERT_GE(rows[multi], 0) << multi;
    defaults.push_back(plugin.GetMultiParameter(multi)->Value.GetDefaultNormalized());
    before.push_back(HostValue(*hosted, rows[multi]));
  }
  const std::vector<double> initLevels = HostedToneLevels(*hosted);
  ClickCentre(*display, pump);
  ASSERT_TRUE(PumpUntil(pump, [&] { return editor->GetPresetBrowser() != nullptr; }));
  browser = editor->GetPresetBrowser();
  browser->MoveWindowOnScreen({kParentX + editor->GetSize().width + 20, kParentY});
  PumpUntil(pump, [] { return false; }, 10);
  YListBox* list = browser->GetPresetList();
  std::int32_t row = -1;
  for (std::int32_t i = 0; i < list->GetItemCount(); ++i)
    if (Printable(list->GetItem(i)->GetText()) == "Gentle Polish") row = i;
  ASSERT_GE(row, 0);
  const YRect item = list->GetItemRect(row);
  ClickOn(*list, {item.left + 10, (item.top + item.bottom) / 2}, pump, true);
  ASSERT_TRUE(PumpUntil(pump, [&] { return Current(plugin) == "Gentle Polish"; })) << Current(plugin);
  const std::vector<double> file =
      FileValues(documents.Native("Tessvane/Kelvory/Gentle Polish.preset"), defaults);
  for (std::int32_t multi = 0; multi < kPublic; ++multi)
    if (!IsMeter(plugin, multi)) {
      EXPECT_NEAR(HostValue(*hosted, rows[multi]), file[static_cast<std::size_t>(multi)], 1e-6) << "multiparameter " << multi;
    }
  const std::vector<double> loadedLevels = HostedToneLevels(*hosted);
  {
    const auto reference = MakeHostedEditor(vst3);
    reference->Start(kBlock);
    const std::vector<double> expected = HostedToneLevels(*reference, rows, file);
    bool moved = false;
    for (std::size_t t = 0; t < expected.size(); ++t) {
      EXPECT_NEAR(loadedLevels[t], expected[t], 0.1) << kToneHz[t] << " Hz";
      moved = moved || std::fabs(loadedLevels[t] - initLevels[t]) > 0.3;
    }
    EXPECT_TRUE(moved) << "the preset changes the sound";
  }
  ClickCentre(*display, pump);
  ASSERT_TRUE(PumpUntil(pump, [&] { return editor->GetPresetBrowser() == nullptr; }));
  // A window that hides holds the mouse for 100 ms.
  PumpUntil(pump, [] { return false; }, 20);

  // The step buttons walk the stepping order, with a wrap at each end.
  YControl* next = Named(*editor, "presetnext");
  YControl* previous = Named(*editor, "presetprev");
  ASSERT_NE(next, nullptr);
  ASSERT_NE(previous, nullptr);
  const std::vector<std::pair<YControl*, std::string>> steps = {
      {next, "Tight Bass"}, {next, "Warm Low End"}, {next, "Mastering/Glue"}, {previous, "Warm Low End"},
      {previous, "Tight Bass"}, {previous, "Gentle Polish"}, {previous, "Air Lift"}, {previous, "Pads/Warm"},
      {next, "Air Lift"}};
  for (const auto& [button, expected] : steps) {
    ClickCentre(*button, pump);
    ASSERT_TRUE(PumpUntil(pump, [&] { return Current(plugin) == expected; })) << Current(plugin) << " for " << expected;
    const auto at = std::find(kSteppingOrder.begin(), kSteppingOrder.end(), expected);
    EXPECT_NE(at, kSteppingOrder.end());
  }

  // One undo: the values and the sound of the preset before the last step.
  const std::vector<double> warm =
      FileValues(documents.Native("Tessvane/Kelvory/Pads/Warm.preset"), defaults);
  YControl* undo = Named(*editor, "undo");
  ASSERT_NE(undo, nullptr);
  ClickCentre(*undo, pump);
  ASSERT_TRUE(PumpUntil(pump, [&] {
    return std::fabs(HostValue(*hosted, rows[1]) - warm[1]) < 1e-6;
  })) << "Dark/Bright back to Warm's";
  for (std::int32_t multi = 0; multi < kPublic; ++multi)
    if (!IsMeter(plugin, multi)) {
      EXPECT_NEAR(HostValue(*hosted, rows[multi]), warm[static_cast<std::size_t>(multi)], 1e-6) << "multiparameter " << multi;
    }
  {
    const auto reference = MakeHostedEditor(vst3);
    reference->Start(kBlock);
    const std::vector<double> expected = HostedToneLevels(*reference, rows, warm);
    const std::vector<double> undone = HostedToneLevels(*hosted);
    for (std::size_t t = 0; t < expected.size(); ++t) EXPECT_NEAR(undone[t], expected[t], 0.1) << kToneHz[t] << " Hz";
  }

  // Twenty rounds of opening and closing.
  for (int round = 0; round < 20; ++round) {
    ClickCentre(*display, pump);
    ASSERT_TRUE(PumpUntil(pump, [&] { return editor->GetPresetBrowser() != nullptr; })) << round;
    editor->GetPresetBrowser()->MoveWindowOnScreen({kParentX + editor->GetSize().width + 20, kParentY});
    ClickCentre(*display, pump);
    ASSERT_TRUE(PumpUntil(pump, [&] { return editor->GetPresetBrowser() == nullptr; })) << round;
    PumpUntil(pump, [] { return false; }, 20);
  }
  hosted->Close();
}

// Drawn through OpenGL, the display ("INIT", then "Pads / Warm" after two steps back) and the
// browser it opens show the software drawer's goldens.
TEST_F(X11PresetBrowserHost, TheOpenGLDrawerShowsTheDisplayAndTheBrowserWithinOneStep) {
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's driver loses a few blocks of its own when the display connection closes.
  __lsan::ScopedDisabler mesaLosesBlocksOnClose;
#endif
  folder.Write("GPU.xml", "<GPU Enable=\"1\"/>");
  GetGPUSettings().enable = 1;
  const auto hosted = MakeHostedEditor(false);
  const auto pump = [&] {
    hosted->Pump();
    TickTimers(timers);
  };
  YProductGUIEditor* editor = OpenEmbedded(*hosted, pump);
  ASSERT_NE(editor, nullptr);
  YAudioPlugin& plugin = hosted->Plugin();
  if (YWindowSystem::GetWindowRecord(*editor)->openGL == nullptr) {
    hosted->Close();
    GTEST_SKIP() << "no OpenGL on this display";
  }
  auto* display = dynamic_cast<YPresetDisplay*>(Named(*editor, "presets"));
  ASSERT_NE(display, nullptr);
  // The back bitmap goes through a texture: one step of rounding per channel at most.
  const auto expectDisplay = [&](const std::string& golden) {
    PumpUntil(pump, [] { return false; }, 20);
    YBitmap part;
    ASSERT_TRUE(TakeControlScreenshot(*editor, *display, part));
    ExpectScreenMatchesGolden(part, golden, 1, golden + "-opengl");
  };
  expectDisplay("preset_display_init");
  YVariant on;
  on.SetInt32(1);
  dynamic_cast<CustomPlugin&>(plugin).state->definition.SetAttribute(YHashedName("presetfoldersshow"), on);
  ASSERT_TRUE(editor->RunCommand(YString("presetprev")));
  ASSERT_TRUE(editor->RunCommand(YString("presetprev")));
  ASSERT_EQ(Printable(display->GetDisplayText()), "Pads / Warm");
  expectDisplay("preset_display_pads_warm");

  ClickCentre(*display, pump);
  ASSERT_TRUE(PumpUntil(pump, [&] { return editor->GetPresetBrowser() != nullptr; }));
  YPresetBrowser* browser = editor->GetPresetBrowser();
  browser->MoveWindowOnScreen({kParentX + editor->GetSize().width + 20, kParentY});
  PumpUntil(pump, [] { return false; }, 20);
  EXPECT_NE(YWindowSystem::GetWindowRecord(*browser)->openGL, nullptr);
  YBitmap shot;
  ASSERT_TRUE(browser->GetWindowSystem()->TakeScreenshot(*browser, shot));
  ExpectScreenMatchesGolden(shot, "preset_browser_factory", 1, "preset_browser_factory-opengl");
  hosted->Close();
}

TEST_F(X11PresetBrowserHost, VST3BrowserLoadsStepsAndUndoesThroughTheDisplay) { Run(true); }
TEST_F(X11PresetBrowserHost, VST2BrowserLoadsStepsAndUndoesThroughTheDisplay) { Run(false); }

}  // namespace
