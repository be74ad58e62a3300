#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "gui/controls/styling/YModuleStyles.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/editors/modulators/YEnvelopeStepSequenceDialog.h"
#include "storage/files/YFile.h"
#include "storage/values/YVariant.h"
#include "tests/gui/controls/styling/SettingsStyle.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "support/RecordingDrawer.h"

namespace {

using PluginEditorSizing = HeadlessEditorTest;

// The first build's sizing: the background at half its pixels (times the system scale), a stored
// size fitted to the work area and the background's aspect, and host proposals kept to the aspect.
TEST_F(PluginEditorSizing, InitialSizeMinimalSizeAndConstrainedProposalFollowTheBackground) {
  struct Case {
    const char* label;
    YSize background;
    double dpi;
    YSize stored;
    YSize proposal;
    const char* initial;
    const char* minimal;
    const char* stays;
    const char* constrained;
  };
  const Case cases[] = {
      {"wide background", {1600, 1000}, 96, {0, 0}, {1000, 500}, "800x500", "400x250", "800x500", "1000x625"},
      {"tall background", {1000, 1600}, 96, {0, 0}, {1000, 500}, "500x800", "250x400", "500x800", "312x500"},
      {"large background", {3200, 2000}, 96, {0, 0}, {1600, 1000}, "1600x1000", "800x500", "1600x1000", "1600x1000"},
      {"one and a half scale", {3200, 2000}, 144, {0, 0}, {300, 300}, "2400x1500", "1200x750", "2400x1500", "300x187"},
      {"stored size kept", {1600, 1000}, 96, {1000, 700}, {800, 800}, "1000x625", "400x250", "1000x625", "800x500"},
      // Clamped to the 1920 x 1080 work area per side, then kept to the aspect by the side that fits.
      {"stored beyond the screen", {1600, 1000}, 96, {5000, 5000}, {10, 10}, "1728x1080", "400x250", "1728x1080",
       "10x6"},
      {"stored height damaged", {1600, 1000}, 96, {1000, -3}, {10, 10}, "1000x625", "400x250", "1000x625", "10x6"},
      {"stored width zero", {1600, 1000}, 96, {0, 700}, {10, 10}, "800x500", "400x250", "800x500", "10x6"},
  };
  const YGPUSettings before = GetGPUSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    backend->SetSystemDpi(c.dpi);
    GetGPUSettings().highDpi = c.dpi != 96;
    EditorPlugin* plugin = MakePlugin(true);
    plugin->SetEditorWidth(c.stored.width);
    plugin->SetEditorHeight(c.stored.height);
    plugin->onBuild = [&](YPluginGUIEditor& editor) {
      editor.ApplyBuildZoom();
      backgrounds.Give(editor, c.background.width, c.background.height);
      editor.ApplyInitialSize();
    };
    ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
    auto& editor = static_cast<YPluginGUIEditor&>(*plugin->made);
    EXPECT_EQ(SizeText(editor.GetSize()), c.initial);
    EXPECT_EQ(SizeText(editor.GetMinimalSize()), c.minimal);
    EXPECT_TRUE(editor.HasFlag(flags::kResizableX) && editor.HasFlag(flags::kResizableY));
    // What the plug-in stores is the size without the style's scale, inside the work area.
    if (c.stored.width > 0) {
      EXPECT_EQ(SizeText({plugin->GetEditorWidth(), plugin->GetEditorHeight()}), c.stays);
    }
    EXPECT_EQ(SizeText(editor.ConstrainResize(c.proposal)), c.constrained);
    std::int32_t width = c.proposal.width, height = c.proposal.height;
    static_cast<YPluginEditorRoot&>(editor).ConstrainResize(width, height);
    EXPECT_EQ(SizeText({width, height}), c.constrained) << "the host's road";
    plugin->DestroyPluginWindow();
  }
  GetGPUSettings() = before;
}

// The least size is half the background at the zoom times the style's size factor ("Resize"),
// as the stored size is shown at that factor: a stored size below it opens the editor at it.
TEST_F(PluginEditorSizing, TheLeastSizeFollowsTheStylesResize) {
  const struct {
    double factor;
    YSize stored;
    const char* initial;
    const char* minimal;
  } cases[] = {
      {1.0, {0, 0}, "800x500", "400x250"},    {2.0, {0, 0}, "800x500", "800x500"},
      {0.6, {0, 0}, "800x500", "240x150"},    {1.0, {100, 100}, "400x250", "400x250"},
      {2.0, {100, 100}, "800x500", "800x500"}, {0.6, {100, 100}, "240x150", "240x150"},
      {2.0, {600, 375}, "1200x750", "800x500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.factor) + " " + SizeText(c.stored));
    ResizedStyle style(c.factor);
    ASSERT_DOUBLE_EQ(style.GetScaleFactor(), c.factor);
    EditorPlugin* plugin = MakePlugin(true);
    plugin->SetEditorWidth(c.stored.width);
    plugin->SetEditorHeight(c.stored.height);
    plugin->onBuild = [&](YPluginGUIEditor& editor) {
      editor.SetStyle(&style);
      editor.ApplyBuildZoom();
      backgrounds.Give(editor, 1600, 1000);
      editor.ApplyInitialSize();
    };
    ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
    auto& editor = static_cast<YPluginGUIEditor&>(*plugin->made);
    EXPECT_EQ(SizeText(editor.GetSize()), c.initial);
    EXPECT_EQ(SizeText(editor.GetMinimalSize()), c.minimal);
    editor.SetStyle(nullptr);
    plugin->DestroyPluginWindow();
  }
}

// Before any background a host's proposal stays as it is (nothing to divide by).
TEST_F(PluginEditorSizing, WithoutBackgroundProposalsStayAndPaintingIsBlack) {
  EditorPlugin* plugin = MakePlugin(true);
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  auto& editor = static_cast<YPluginGUIEditor&>(*plugin->made);
  EXPECT_EQ(SizeText(editor.ConstrainResize({640, 10})), "640x10");
  editor.SetSize(YSize{30, 20});
  RecordingDrawer drawer;
  editor.Paint(drawer);
  ASSERT_EQ(drawer.calls.size(), 1u);
  EXPECT_EQ(drawer.calls[0], "FillRectangle (0,0,29,19) 0xff000000 " + std::to_string(kPaintAlphaBlend));
}

TEST_F(PluginEditorSizing, PlacementFollowsTheEditorWidthAndANonResizableEditorKeepsTheBackgroundSize) {
  EditorPlugin* plugin = MakePlugin(true);
  double pairs[2][2] = {{0, 0}, {0, 0}};
  YControl* controls[3] = {};
  bool resizable = true;
  plugin->onBuild = [&](YPluginGUIEditor& editor) {
    editor.SetResizable(resizable);
    editor.ApplyBuildZoom();
    backgrounds.Give(editor, 400, 200);
    const YRect rects[3] = {{0, 0, 99, 49}, {101, 31, 150, 60}, {200, 100, 399, 199}};
    for (int i = 0; i < 3; ++i) {
      controls[i] = new YControl(&editor, YString("C"));
      editor.AddPlacement(controls[i], i < 2 ? pairs[i] : nullptr, rects[i]);
    }
    editor.ApplyInitialSize();
  };
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  auto& editor = static_cast<YPluginGUIEditor&>(*plugin->made);
  const auto placed = [&] {
    std::string text;
    for (YControl* control : controls) text += PlacedText(control) + "; ";
    return text + std::to_string(pairs[0][0]) + " " + std::to_string(pairs[1][1]);
  };
  editor.LayoutWindow();
  EXPECT_EQ(SizeText(editor.GetSize()), "200x100");
  EXPECT_EQ(placed(), "0,0 50x25; 51,16 25x15; 100,50 100x50; 0.500000 0.500000");
  EXPECT_EQ(editor.GetImageArea(), (YRect{0, 0, 199, 99}));
  EXPECT_EQ(SizeText({plugin->GetEditorWidth(), plugin->GetEditorHeight()}), "200x100");
  // Twice the width: every rectangle and scale pair twice as large, the stored size with it.
  editor.ResizeWindow({400, 200});
  EXPECT_EQ(placed(), "0,0 100x50; 101,31 50x30; 200,100 200x100; 1.000000 1.000000");
  EXPECT_EQ(SizeText({plugin->GetEditorWidth(), plugin->GetEditorHeight()}), "400x200");
  // The resizing border follows the placement factor.
  editor.SetFlag(flags::kResizableX, true);
  EXPECT_EQ(editor.GetResizeBorderWidth(), 24);
  plugin->DestroyPluginWindow();

  // A fixed editor takes the background's size at the zoom whatever it was given.
  resizable = false;
  plugin = MakePlugin(true);
  plugin->onBuild = [&](YPluginGUIEditor& editor) {
    editor.SetResizable(false);
    editor.ApplyBuildZoom();
    backgrounds.Give(editor, 400, 200);
    editor.ApplyInitialSize();
  };
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  YControl& fixed = *plugin->made;
  fixed.SetSize(YSize{999, 999});
  fixed.LayoutWindow();
  EXPECT_EQ(SizeText(fixed.GetSize()), "200x100");
}

// A plug-in whose plain editor's least size follows the module style's "Resize".
class ScalingEditorPlugin final : public EditorPlugin {
 public:
  using EditorPlugin::EditorPlugin;
  YPluginEditorRoot* CreateEditorRoot(void*, const YString& name) override {
    struct Editor final : YPluginEditor {
      Editor(const YString& name, YAudioPlugin& plugin, YSize base) : YPluginEditor(nullptr, name, plugin), base(base) {}
      void AdjustMinimalSize(YSize& size) override { ScaleMinimalSize(GetBaseStyle(), base, size); }
      YSize base;
    };
    return made = new Editor(name, *this, base);
  }
  YSize base;
};

// A host opening an editor too large for the screen gets it with the module's style shrunk by
// fifths of "Resize" (room for 50 more pixels of height kept), the settings that fit saved; one
// too large at any size ends on "Neon" and saves nothing.
TEST_F(PluginEditorSizing, AnEditorTooLargeForTheScreenOpensWithItsStyleShrunkUntilItFits) {
  const struct {
    const char* label;
    YSize base;
    double resize;
    long resizeTenths;
    const char* style;
    bool fits, saved;
  } cases[] = {
      {"fits already", {600, 400}, 1.0, 10, "", true, false},
      {"twice the size, down to 1.6", {800, 500}, 2.0, 16, "", true, true},
      {"twice the size, down to the floor", {1100, 700}, 2.0, 10, "", true, true},
      {"too large at any size", {1400, 700}, 1.0, 10, "Neon", false, false},
  };
  backend->SetWorkArea({0, 0, 1280, 1024});
  fakeModule.placesWindows = true;
  YModuleStyles::SetStyleFactory([] { return std::make_unique<SettingsStyle>(nullptr); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    YEditorGUIReference gui;
    auto* desktop = static_cast<YDesktopControl*>(YEditorGUIModule::GetDesktop());
    YWindowsModule* editorModule = desktop->GetModule();
    YXMLItem settings(YString::FromLatin1("StyleConfiguration"));
    YVariant resize;
    resize.SetDouble(c.resize);
    settings.SetAttribute("Resize", resize);
    desktop->SetDefaultStyle(YModuleStyles::GetSharedStyle(editorModule, settings));
    const YString file = editorModule->GetStyleSettingsPath(false);

    auto* plugin = new ScalingEditorPlugin(CreationInfoFor(fakeModule));
    plugin->base = c.base;
    plugins.emplace_back(plugin);
    ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
    auto* style = dynamic_cast<SettingsStyle*>(desktop->GetDefaultStyle());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(std::lround(style->resize * 10), c.resizeTenths);
    EXPECT_EQ(ReadStyleName(*style->settings), c.style);
    plugin->made->ComputeMinimalSizes();
    const YSize minimal = plugin->made->GetMinimalSize();
    EXPECT_EQ(minimal.width <= 1280 && minimal.height + 50 <= 1024, c.fits) << SizeText(minimal);
    EXPECT_EQ(YFile::Exists(file), c.saved);

    plugin->DestroyPluginWindow();
    if (YFile::Exists(file)) YFile::Delete(file);
    desktop->SetDefaultStyle(nullptr);
    YWindows::Get()->ReleaseStyle(style);
  }
  YModuleStyles::SetStyleFactory(nullptr);
}

using PluginEditorLife = HeadlessEditorTest;

// The window manager's tick runs the update step while the host shows the editor; a deleted editor
// leaves no handler behind (the sanitizer sees a freed one called).
TEST_F(PluginEditorLife, TicksRunTheUpdateStepOnlyWhileTheEditorIsOpenAndStopWithTheEditor) {
  EditorPlugin* plugin = MakePlugin(false);
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  YWindows& windows = *YWindows::Get();
  windows.OnTimer();
  EXPECT_EQ(plugin->updates, 0) << "closed";
  plugin->SetEditorOpen(true);
  windows.OnTimer();
  windows.OnTimer();
  EXPECT_EQ(plugin->updates, 2);
  plugin->SetEditorOpen(false);
  windows.OnTimer();
  EXPECT_EQ(plugin->updates, 2);
  plugin->SetEditorOpen(true);
  plugin->DestroyPluginWindow();
  windows.OnTimer();
  EXPECT_EQ(plugin->updates, 2);
  EXPECT_EQ(YEditorGUIModule::GetUserCount(), 0) << "the last editor closed the editor GUI module";
  // A second editor comes with the module again.
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  EXPECT_EQ(YEditorGUIModule::GetUserCount(), 1);
  EXPECT_NE(YEditorGUIModule::GetDesktop(), nullptr);
  EXPECT_EQ(plugin->made->GetControlType(), style::kLookWindow);
}

// A face an editor let go of serves the next editor with its glyphs while the module runs, and goes
// with the module.
TEST_F(PluginEditorLife, TheModuleKeepsTheFacesItsEditorsReleasedUntilItCloses) {
  EditorPlugin* plugin = MakePlugin(false);
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  const std::int32_t open = YFontFace::GetSharedFaceCount();
  YFontRequest request;
  request.Family = YString("DejaVu Sans Book");
  request.Height = 12.5;
  {
    YFont font;
    font.Assign(request);
    ASSERT_NE(font.GetFace(), nullptr);
  }
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), open + 1);
  plugin->DestroyPluginWindow();
  ASSERT_EQ(YEditorGUIModule::GetUserCount(), 0);
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 0);
}

// The envelope menus' "Step sequencer" has its window while an editor runs, and a caller's own
// stays.
TEST_F(PluginEditorLife, TheModuleInstallsTheEnvelopeStepSequencerWhileItRuns) {
  ASSERT_EQ(GetStepSequenceDialog(), nullptr);
  EditorPlugin* plugin = MakePlugin(false);
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  EXPECT_NE(dynamic_cast<YEnvelopeStepSequenceDialog*>(GetStepSequenceDialog()), nullptr);
  plugin->DestroyPluginWindow();
  EXPECT_EQ(GetStepSequenceDialog(), nullptr) << "gone with the module";

  YEnvelopeStepSequenceDialog own;
  SetStepSequenceDialog(&own);
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  EXPECT_EQ(GetStepSequenceDialog(), &own);
  plugin->DestroyPluginWindow();
  EXPECT_EQ(GetStepSequenceDialog(), &own);
  SetStepSequenceDialog(nullptr);
}

TEST_F(PluginEditorLife, SizeChangesReachTheHostOnceAndOnlyThroughAnInterface) {
  EditorPlugin* plugin = MakePlugin(false);
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  YPluginEditor& editor = *plugin->made;
  editor.OnSizeChanged({}, {300, 200});
  EXPECT_EQ(SizeText(editor.GetLastReportedSize()), "300x200") << "stored without an interface";
  plugin->DestroyPluginWindow();
  plugins.clear();

  auto* bound = new EditorPlugin(CreationInfoFor(fakeModule));
  SizeRecordingInterface host;
  host.SetPlugin(bound, YString("VST3"));
  ASSERT_TRUE(plugin_calls::CreateEditor(*bound));
  YPluginEditor& hosted = *bound->made;
  hosted.OnSizeChanged({}, {300, 200});
  hosted.OnSizeChanged({}, {300, 200});
  hosted.OnSizeChanged({}, {310, 200});
  ASSERT_EQ(host.sizes.size(), 2u);
  EXPECT_EQ(host.sizes[1], (std::pair<std::int32_t, std::int32_t>{310, 200}));
  bound->DestroyPluginWindow();
}

// Hosts whose name begins with the one host word (any case), or is a beginning of it, take the
// editor's keys; the switch is made in memory only.
TEST_F(PluginEditorLife, KeyboardCheckComparesTheFirstSixLettersOfTheHostName) {
  const std::pair<const char*, bool> names[] = {
      {"Reason", true}, {"REASON Studios 12", true}, {"Rea", true}, {"", true}, {"Reaper", false},
      {"Bitwig Studio", false}, {"reasoN", true}, {"Reaso", true}, {"Reasom", false},
  };
  for (const auto& [name, takes] : names)
    EXPECT_EQ(YPluginEditor::TakesKeyboardInput(YString::FromLatin1(name)), takes) << name;

  for (const auto& [name, takes] : {std::pair{"reason 12", true}, std::pair{"Ardour", false}}) {
    SCOPED_TRACE(name);
    GetGPUSettings().enablePluginKeyboardInput = true;
    auto* bound = new EditorPlugin(CreationInfoFor(fakeModule));
    SizeRecordingInterface host;
    host.SetPlugin(bound, YString("VST3"));
    host.hostInformation.hostName = YString::FromLatin1(name);
    ASSERT_TRUE(plugin_calls::CreateEditor(*bound));
    EXPECT_EQ(GetGPUSettings().enablePluginKeyboardInput, !takes);
    bound->DestroyPluginWindow();
  }
  EXPECT_FALSE(std::filesystem::exists(dataFolder.Native() + std::string("/GPU.xml"))) << "not saved";
}

}  // namespace

namespace {

// Without a display the editor cannot be made: the host hears of no editor, the reason is shown,
// and no window manager or GUI module is left behind (the sanitizer's leak check sees the rest).
TEST(PluginEditorWithoutDisplay, CreationFailsWithTheReasonAndLeavesNothing) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  {
    DialogSink dialogs;
    ManualTimers timers;
    FakeModule module;
    auto plugin = std::make_unique<EditorPlugin>(CreationInfoFor(module));
    plugin->productEditor = true;
    EXPECT_FALSE(plugin_calls::CreateEditor(*plugin));
    EXPECT_EQ(plugin_calls::GetEditorRoot(*plugin), nullptr);
    EXPECT_EQ(YEditorGUIModule::GetUserCount(), 0);
    EXPECT_EQ(YWindows::Get(), nullptr);
    const std::vector<std::string> shown = dialogs.Get();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Could not initialize the GUI subsystem.", 0), 0u) << shown[0];
    plugin->DestroyPluginWindow();
  }
  if (display != nullptr) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
