/*
 * Exercises how a YTexturedStyle hands each window a style for that window's scale: itself at the
 * base scale, otherwise a cached copy built on the first query. The fixture runs a real
 * YWindowSystem over a headless backend, so a window's scale comes from the DPI the backend
 * reports when the window is updated. Tests then compare pointers, copy counts, scaled metrics and
 * the "Resize" attribute, which the style and its copies have in common. Control passes from
 * GetStyleForWindow to the building of a copy, and ReadDefinition is the step that discards the
 * copies and any remembered failure.
 */
#include "StyleTestSupport.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "gui/windows/WindowTestSupport.h"
#include "support/StringPrinting.h"

namespace {

// HasAttribute has to come first: GetAttribute takes no name and reads the attribute just found.
// The -1.0 for a missing attribute lies outside the accepted factors, so it cannot pass for a real
// one.
double ResizeOf(YXMLItem& item) { return item.HasAttribute("Resize") ? item.GetAttribute().AsDouble() : -1.0; }

// A window manager over records, and windows whose monitors have the scales the tests give them.
class StyleCopies : public StyleFonts {
 protected:
  void SetUp() override {
    StyleFonts::SetUp();
    ResetGPUSettings();
    YWindows::SetGPUSettingsPath(folder.Path("GPU.xml"));
    module = std::make_unique<YWindowsModule>();
    auto owned = std::make_unique<platform::HeadlessWindowBackend>();
    // The raw pointer is taken before the move, because the window system owns the backend from
    // then on. It is valid until TearDown resets the module.
    backend = owned.get();
    module->InitializeGUI(std::make_unique<YWindowSystem>(std::move(owned)));
    folder.MakeFolder("Styles");
    folder.Write("Styles/Neon.ystyle", StyleLibrary(DefinitionXML("LabelSpace=\"10\"")));
  }
  void TearDown() override {
    // System() goes through the module, so the native windows must be destroyed before
    // module.reset().
    for (auto& window : windows) System().DestroyNativeWindow(window->client);
    windows.clear();
    module.reset();
    YWindows::SetGPUSettingsPath("");
    ResetGPUSettings();
    StyleFonts::TearDown();
  }
  YWindowSystem& System() { return *YWindows::Get()->GetWindowSystem(); }
  // A realised window on a monitor of that scale; the base scale stays 1.
  FakeStyledControl& Window(double scale) {
    auto window = std::make_unique<Window_>();
    System().CreateNativeWindow(window->client, {0, 0, 99, 99}, false, false);
    // The backend has one system DPI for all windows, so it is raised only while this window is
    // updated. A scale of 1.5 reports 144, and the return to 96 brings the base scale back to 1.
    backend->SetSystemDpi(96.0 * scale);
    System().UpdateWindowScale(window->client, true);
    backend->SetSystemDpi(96.0);
    window->control.client = &window->client;
    // The vector holds pointers, so growing it moves no window. References returned by earlier
    // calls stay good until TearDown.
    windows.push_back(std::move(window));
    return windows.back()->control;
  }
  std::unique_ptr<YTexturedStyle> LoadedStyle() {
    auto style = std::make_unique<YTexturedStyle>();
    style->SetStylesFolder(folder.Path("Styles"));
    YXMLItem settings;
    style->LoadStyle(settings);
    style->ReadDefinition(nullptr);
    return style;
  }

  // The control points at the client beside it, so the pair is allocated once and never moved.
  struct Window_ {
    FakeWindowClient client;
    FakeStyledControl control;
  };
  std::unique_ptr<YWindowsModule> module;
  platform::HeadlessWindowBackend* backend = nullptr;
  std::vector<std::unique_ptr<Window_>> windows;
};

TEST_F(StyleCopies, WindowsOfOneScaleShareOneCopyAndTheBaseScaleUsesTheStyleItself) {
  auto style = LoadedStyle();
  FakeStyledControl& base = Window(1.0);
  FakeStyledControl& first = Window(1.5);
  FakeStyledControl& second = Window(1.5);
  FakeStyledControl& third = Window(2.0);
  FakeStyledControl unrealised;
  // Three cases get the style itself: a window at the base scale, a control without a realised
  // window, and no control at all.
  EXPECT_EQ(style->GetStyleForWindow(&base), style.get());
  EXPECT_EQ(style->GetStyleForWindow(&unrealised), style.get());
  EXPECT_EQ(style->GetStyleForWindow(nullptr), style.get());
  YStyle* copyA = style->GetStyleForWindow(&first);
  EXPECT_NE(copyA, style.get());
  EXPECT_EQ(style->GetStyleForWindow(&second), copyA);
  YStyle* copyB = style->GetStyleForWindow(&third);
  EXPECT_NE(copyB, copyA);
  EXPECT_EQ(style->GetCopyCount(), 2);
  EXPECT_DOUBLE_EQ(copyA->GetScaleFactor(), 1.5);
  EXPECT_DOUBLE_EQ(copyB->GetScaleFactor(), 2.0);
  // Metric 7 is LabelSpace, written as 10: 10 * 1.5 = 15 here and 10 * 2 = 20 in the other copy,
  // while the style keeps 10.
  EXPECT_EQ(copyA->GetMetric(7), 15);
  EXPECT_EQ(copyB->GetMetric(7), 20);
  EXPECT_EQ(style->GetMetric(7), 10);
  // The copies read "Resize" for their scale; the settings get theirs back, as a double.
  YXMLItem& settings = style->GetSettingsTree();
  ASSERT_TRUE(settings.HasAttribute("Resize"));
  EXPECT_EQ(settings.GetAttribute().GetType(), YVariant::Double);
  EXPECT_DOUBLE_EQ(settings.GetAttribute().AsDouble(), 1.0);
  // A new definition read drops the copies; they are made again when asked for.
  style->ReadDefinition(nullptr);
  // copyA and copyB refer to dropped copies from here on and must not be used again.
  EXPECT_EQ(style->GetCopyCount(), 0);
  EXPECT_DOUBLE_EQ(style->GetStyleForWindow(&first)->GetScaleFactor(), 1.5);
}

// Without a style file to read again (a folder without one), the copies read the library the
// style read from its stream.
TEST_F(StyleCopies, AStyleReadFromAStreamMakesItsCopiesFromTheSameLibrary) {
  folder.MakeFolder("Empty");
  auto style = std::make_unique<YTexturedStyle>();
  style->SetStylesFolder(folder.Path("Empty"));
  LoadLibrary(*style, StyleLibrary(DefinitionXML("LabelSpace=\"10\"")));
  style->ReadDefinition(nullptr);
  FakeStyledControl& window = Window(2.0);
  YStyle* copy = style->GetStyleForWindow(&window);
  ASSERT_NE(copy, style.get());
  // Each side has a library object of its own here, unlike a style given its resources through
  // SetResources.
  EXPECT_NE(&copy->GetResources(), &style->GetResources());
  EXPECT_DOUBLE_EQ(copy->GetScaleFactor(), 2.0);
  EXPECT_EQ(copy->GetMetric(7), 20);
  EXPECT_EQ(style->GetMetric(7), 10);
  EXPECT_DOUBLE_EQ(ResizeOf(style->GetResources().GetDefinition()), 1.0);
  EXPECT_EQ(style->GetStyleForWindow(&window), copy);
}

TEST_F(StyleCopies, ACopyThatCannotBeBuiltLeavesTheWindowWithTheStyleItself) {
  auto style = LoadedStyle();
  // The file is spoiled only after the style has read it, so the style stays usable and just the
  // building of a copy fails.
  folder.Write("Styles/Neon.ystyle", "gone bad");
  FakeStyledControl& window = Window(1.5);
  EXPECT_EQ(style->GetStyleForWindow(&window), style.get());
  EXPECT_EQ(style->GetCopyCount(), 0);
  // The scale written for the copy is taken back on the failing path too; otherwise the settings
  // would be left at 1.5.
  EXPECT_DOUBLE_EQ(ResizeOf(style->GetSettingsTree()), 1.0);
  // Not tried again at every query: only a new definition read tries once more.
  folder.Write("Styles/Neon.ystyle", StyleLibrary(DefinitionXML("")));
  // The file is good again, yet the earlier failure still holds, which shows that a query does not
  // go back to the disk.
  EXPECT_EQ(style->GetStyleForWindow(&window), style.get());
  style->ReadDefinition(nullptr);
  EXPECT_NE(style->GetStyleForWindow(&window), style.get());
}

TEST_F(StyleCopies, CopiesOfABuiltInStyleShareItsLibraryAndLeaveItWhenTheyGo) {
  auto style = std::make_unique<YTexturedStyle>();
  auto library = std::make_unique<YResourceLibrary>();
  const std::string bytes = StyleLibrary(DefinitionXML("Resize=\"1.25\""));
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  library->Load(stream);
  // Kept to compare identities after ownership has passed to the style.
  YResourceLibrary* given = library.get();
  style->SetResources(std::move(library));
  style->ReadDefinition(nullptr);
  FakeStyledControl& window = Window(2.0);
  YStyle* copy = style->GetStyleForWindow(&window);
  ASSERT_NE(copy, style.get());
  EXPECT_EQ(&copy->GetResources(), given);
  // The style's own factor and the window's scale multiply: 1.25 * 2 = 2.5. As the library is
  // shared, its definition must read 1.25 again afterwards.
  EXPECT_DOUBLE_EQ(copy->GetScaleFactor(), 2.5);
  EXPECT_DOUBLE_EQ(ResizeOf(given->GetDefinition()), 1.25);
  style->ReadDefinition(nullptr);
  EXPECT_EQ(&style->GetResources(), given);
  EXPECT_DOUBLE_EQ(style->GetScaleFactor(), 1.25);
  // Makes a copy once more, so that the reset below destroys a style and a copy that share one
  // library.
  EXPECT_NE(style->GetStyleForWindow(&window), style.get());
  // Destroying the style with its copy frees the library once (AddressSanitizer watches).
  style.reset();
}

TEST_F(StyleCopies, CopiesOfTheModulesBuiltInStyleReadTheBuiltInStyleAndNotAStyleFile) {
  // These attributes differ from those of the Neon file in the styles folder, so the colour and
  // the 2.5 below can only come from the built-in style.
  StoreBuiltInStyle(StyleLibrary(DefinitionXML("MainColor0=\"123456FF\" Resize=\"1.25\"")));
  YTexturedStyle style;
  style.SetStylesFolder(folder.Path("Styles"));
  style.ReadDefinition(nullptr);
  ASSERT_TRUE(style.HasBuiltInResources());
  YStyle* copy = style.GetStyleForWindow(&Window(2.0));
  // With the store emptied, the checks that follow show that the copy already holds what it needs.
  GetResourceStore().Clear();
  ASSERT_NE(copy, &style);
  EXPECT_EQ(copy->GetSettingsColor(0), 0xFF123456u);
  EXPECT_DOUBLE_EQ(copy->GetScaleFactor(), 2.5);
  EXPECT_DOUBLE_EQ(ResizeOf(style.GetResources().GetDefinition()), 1.25);
}

TEST_F(StyleCopies, TheBaseScaleMultipliesTheSizeFactor) {
  backend->SetSystemDpi(144.0);
  auto style = LoadedStyle();
  EXPECT_DOUBLE_EQ(YWindows::GetBaseScale(), 1.5);
  EXPECT_DOUBLE_EQ(style->GetScaleFactor(), 1.5);
  EXPECT_DOUBLE_EQ(style->GetScaleKey(), 1.5);
  GetGPUSettings().highDpi = false;
  EXPECT_DOUBLE_EQ(YWindows::GetBaseScale(), 1.0);
  GetGPUSettings().highDpi = true;
  // Window() leaves the DPI at 96, so 144 is set again afterwards. Window and base scale are then
  // both 1.5, and no copy is wanted.
  FakeStyledControl& window = Window(1.5);
  backend->SetSystemDpi(144.0);
  EXPECT_EQ(style->GetStyleForWindow(&window), style.get());
}

TEST_F(StyleCopies, AScaleTheWindowSystemCannotGiveCountsAsOne) {
  auto style = LoadedStyle();
  // NaN compares false with every number, so a plain test for "not above zero" would let it
  // through. Counted as one, each broken scale equals the base scale.
  for (double broken : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
    FakeStyledControl& window = Window(1.0);
    YWindows::Get()->GetWindowSystem()->GetWindowRecord(*window.client)->scale = broken;
    EXPECT_EQ(style->GetStyleForWindow(&window), style.get()) << broken;
  }
}

}  // namespace
