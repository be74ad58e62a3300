/*
 * Checks how YModuleStyles gets a module's style from its settings files, shares it between equal
 * settings and shrinks it until a window fits the work area. The fixture's factory makes
 * SettingsStyle objects, which log each set-up in setUps as ten times the size factor, so the
 * tests can read which styles were tried. Shared styles are reference counted: those a test still
 * holds go into held, which TearDown releases, while the built-in style test releases its own. The
 * flag failSetUps is shared by all these styles and outlives a test, so SetUp clears it.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/system/YException.h"
#include "gui/controls/styling/YModuleStyles.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "gui/styles/StyleReading.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/styling/SettingsStyle.h"
#include "tests/gui/styles/StyleTestSupport.h"
#include "tests/support/FakeModule.h"
#include "support/StringPrinting.h"

namespace {

YString Latin(const char* text) { return YString::FromLatin1(text); }

void DeleteIfThere(const YString& path) {
  if (YFile::Exists(path)) YFile::Delete(path);
}

class ModuleStylesTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    module->SetPluginModule(&plugin);
    // The factory captures this fixture and its log, so TearDown must take it out again before the
    // fixture goes.
    YModuleStyles::SetStyleFactory([this] { return std::make_unique<SettingsStyle>(&setUps); });
    SettingsStyle::failSetUps = false;
  }
  void TearDown() override {
    // Modules give their registered styles back before the manager goes.
    for (YStyle* held : held) YWindows::Get()->ReleaseStyle(held);
    // Gives the desktop the fixture's own style again, so that it no longer refers to one made by
    // a test.
    desktop->SetDefaultStyle(&style);
    YModuleStyles::SetStyleFactory(nullptr);
    ControlTest::TearDown();
  }
  static void SetResize(YXMLItem& tree, double resize) {
    YVariant value;
    value.SetDouble(resize);
    tree.SetAttribute("Resize", value);
  }
  // Writes a settings file that holds nothing but the size factor.
  static void WriteSettings(const YString& path, double resize) {
    YXMLItem tree(Latin("StyleConfiguration"));
    SetResize(tree, resize);
    tree.SaveXMLFile(path, false);
  }
  // The desktop's style, once CreateStyle or a fit made it, released at the end.
  SettingsStyle* ModuleStyle() {
    auto* made = dynamic_cast<SettingsStyle*>(desktop->GetDefaultStyle());
    if (made != nullptr && std::find(held.begin(), held.end(), made) == held.end()) held.push_back(made);
    return made;
  }

  FakeModule plugin{Latin("Kelvory")};
  std::vector<std::string> setUps;
  std::vector<YStyle*> held;
};

TEST_F(ModuleStylesTest, EqualSettingsShareOneStyleAndAChangingModuleGetsACopy) {
  YXMLItem first, second, other;
  SetResize(first, 1.2);
  SetResize(second, 1.2);
  SetResize(other, 0.8);
  YStyle* a = YModuleStyles::GetSharedStyle(module.get(), first);
  // The settings are a separate tree with an equal factor; sharing goes by content, not by the
  // tree object.
  YStyle* b = YModuleStyles::GetSharedStyle(module.get(), second);
  YStyle* c = YModuleStyles::GetSharedStyle(module.get(), other);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a->GetReferenceCount(), 2);
  EXPECT_EQ(setUps, (std::vector<std::string>{"12", "8"})) << "the shared one was set up once";

  // The style has two holders, so this one gets a copy and its reference to the shared style is
  // given up: the count of 2 becomes 1 for each.
  YStyle* own = YModuleStyles::GetUniqueStyle(b);
  EXPECT_NE(own, a);
  EXPECT_EQ(a->GetReferenceCount(), 1);
  EXPECT_EQ(own->GetReferenceCount(), 1);
  EXPECT_EQ(dynamic_cast<SettingsStyle*>(own)->resize, 1.2) << "the copy took the settings";
  EXPECT_EQ(YModuleStyles::GetUniqueStyle(own), own) << "held by one: the style itself";
  // One entry for each remaining reference. b is left out, since its reference was exchanged for
  // own.
  held = {a, own, c};
}

TEST_F(ModuleStylesTest, AStyleWhoseSetUpFailsIsReleasedAndTheFailurePassesOn) {
  SettingsStyle::failSetUps = true;
  YXMLItem settings;
  EXPECT_THROW(YModuleStyles::GetSharedStyle(module.get(), settings), YException);
  SettingsStyle::failSetUps = false;
  // Empty settings read as factor 1.0 without a style name, just like those of the failed style,
  // so it would be found here if it were still registered.
  YRegisteredStyle* left = YWindows::Get()->FindSharedStyle(settings);
  EXPECT_EQ(left, nullptr) << "nothing of the failed style stayed registered";
}

// Which file the style came from: the module's own, the shared one with the defaults merged in,
// or none (the defaults alone); a corrupt file counts as none.
TEST_F(ModuleStylesTest, TheStyleComesFromTheOwnTheSharedOrNoSettingsFile) {
  const struct {
    const char* what;
    bool perModule;
    int own;     // 0 none, 1 resize 1.4, 2 corrupt
    int shared;  // 0 none, 1 resize 0.6, 2 corrupt
    // 1 stands for the module's own file, 0 for the shared one and -1 for none.
    std::int32_t origin;
    double resize;
    bool defaultsMerged;
  } cases[] = {
      {"own file", true, 1, 1, 1, 1.4, false},
      {"shared stands in (the defaults win)", true, 0, 1, 0, 1.8, true},
      {"shared only", false, 1, 1, 0, 0.6, false},
      {"no file", true, 0, 0, -1, 1.8, true},
      {"corrupt own", true, 2, 1, -1, 1.8, true},
      {"corrupt shared", false, 0, 2, -1, 1.8, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (YStyle* made : held) YWindows::Get()->ReleaseStyle(made);
    held.clear();
    // Each case starts without a style, so the one found afterwards was made by its own
    // CreateStyle call.
    desktop->SetDefaultStyle(nullptr);
    module->SetPerModuleStyleSettings(c.perModule);
    const YString ownPath = module->GetStyleSettingsPath(true);
    const YString sharedPath = module->GetStyleSettingsPath(false);
    // Deletes first, so that content 0 really means no file and nothing is left from the case
    // before.
    const auto write = [](const YString& path, int content, double resize) {
      DeleteIfThere(path);
      if (content == 1) WriteSettings(path, resize);
      // Breaks off inside an attribute, so the text cannot be parsed as XML.
      if (content == 2) std::ofstream(Printable(path)) << "<StyleConfiguration Resize=";
    };
    write(ownPath, c.own, 1.4);
    ASSERT_NE(ownPath, sharedPath);
    write(sharedPath, c.shared, 0.6);
    YXMLItem defaults;
    SetResize(defaults, 1.8);
    YVariant marker;
    marker.SetString(YShortString("defaults"));
    defaults.SetAttribute("From", marker);

    YModuleStyles::CreateStyle(module.get(), &defaults);
    SettingsStyle* made = ModuleStyle();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(module->GetStyleSettingsOrigin(), c.origin);
    EXPECT_DOUBLE_EQ(made->resize, c.resize);
    EXPECT_EQ(made->settings->HasAttribute("From"), c.defaultsMerged);
  }
}

// The module's style made from the built-in package, as a host's first editor makes it, leaves its
// looks to their first use; defaults merged into the package make a definition of the caller's, read
// at once.
TEST_F(ModuleStylesTest, TheBuiltInPackageMakesAStyleWhoseLooksWaitUnlessDefaultsAreMerged) {
  const BuiltInStyleInUse builtIn(KELVORY_BUILT_IN_STYLE);
  // Without the test's factory the module gets a real YTexturedStyle.
  YModuleStyles::SetStyleFactory(nullptr);
  for (const bool withDefaults : {false, true}) {
    SCOPED_TRACE(withDefaults ? "with defaults" : "without defaults");
    desktop->SetDefaultStyle(nullptr);
    YXMLItem defaults;
    SetResize(defaults, 1.0);
    YModuleStyles::CreateStyle(module.get(), withDefaults ? &defaults : nullptr);
    auto* made = dynamic_cast<YTexturedStyle*>(desktop->GetDefaultStyle());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->HasBuiltInResources(), !withDefaults);
    // Has to be checked before GetLooks below, since that first use ends the waiting.
    EXPECT_EQ(made->AreLooksPending(), !withDefaults);
    EXPECT_NE(made->GetLooks().table[style::kLookButton].set, nullptr);
    EXPECT_FALSE(made->AreLooksPending());
    desktop->SetDefaultStyle(nullptr);
    // ModuleStyle does not know this type and never puts it into held, so the style is released
    // here.
    YWindows::Get()->ReleaseStyle(made);
  }
}

TEST_F(ModuleStylesTest, WithoutAnyStyleTheModuleGetsNoneAndTheVerbatimMessage) {
  desktop->SetDefaultStyle(nullptr);
  SettingsStyle::failSetUps = true;
  try {
    YModuleStyles::CreateStyle(module.get(), nullptr);
    // Without this the test would pass silently if no exception came.
    ADD_FAILURE() << "no failure";
  } catch (const YException& failure) {
    EXPECT_EQ(Printable(failure.GetMessage()),
              "No style couldn't be created. Ensure you have any fonts installed in your operating system. "
              "Consider reinstalling the software and/or operating system.");
  }
  SettingsStyle::failSetUps = false;
  EXPECT_EQ(desktop->GetDefaultStyle(), nullptr);
}

// The fit loop: the window is 1000 x 500 at size factor 1 in a work area 600 x 400 (plus the extra
// room); each try is logged as ten times its size factor.
TEST_F(ModuleStylesTest, AWindowTooBigShrinksItsStyleStepByStepDownToTheFloorThenNeon) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    double resize;
    double dpi;
    YSize base;
    bool fits;
    // The expected log of set-ups. An empty list stands for the long series in fromTen, not for no
    // tries.
    std::vector<std::string> tries;
  } cases[] = {
      {"1.0 at scale 1: straight to Neon", 1.0, 96, {1000, 500}, false, {"Neon 10"}},
      {"1.0 at scale 1.5: 0.8 and 0.6 first", 1.0, 144, {700, 300}, true, {"8"}},
      {"1.0 at scale 1.5, never fits", 1.0, 144, {1200, 500}, false, {"8", "6", "Neon 6"}},
      {"2.0 steps down to 1.0", 2.0, 96, {400, 200}, true, {"18", "16", "14"}},
      {"2.0 to the floor", 2.0, 96, {1000, 500}, false, {"18", "16", "14", "12", "10", "Neon 10"}},
      {"below 0.1 counts as 1.0", 0.05, 144, {700, 300}, true, {"8"}},
      {"NaN counts as 1.0", nan, 144, {700, 300}, true, {"8"}},
      {"negative counts as 1.0", -3, 96, {1000, 500}, false, {"Neon 10"}},
      {"huge is held at 10", 1e9, 96, {100, 50}, true, {}},
  };
  std::vector<std::string> fromTen;  // 9.8, 9.6, ... 6.0, where 100 x 50 times it first fits
  // Counted in whole tenths, so no rounding creeps into the twenty names. At 6.0 the window is
  // exactly 600 wide, which still fits, while 6.2 would give 620.
  for (int tenths = 98; tenths >= 60; tenths -= 2) fromTen.push_back(std::to_string(tenths));
  backend->SetWorkArea({0, 0, 600, 400});
  module->SetPerModuleStyleSettings(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (YStyle* made : held) YWindows::Get()->ReleaseStyle(made);
    held.clear();
    YXMLItem settings;
    SetResize(settings, c.resize);
    desktop->SetDefaultStyle(YModuleStyles::GetSharedStyle(module.get(), settings));
    // As the style reads the factor (what is checked here is the fit loop's reading of it).
    ModuleStyle()->resize = style::SanitizeResize(c.resize);
    backend->SetSystemDpi(c.dpi);
    ScalingWindow window(desktop, c.base);
    window.CreateTopLevelWindow(nullptr, Latin("Editor"), false, {}, {}, false);
    DeleteIfThere(module->GetStyleSettingsPath(true));
    // Drops the set-ups made while preparing the case, so only the fit loop's own tries remain.
    setUps.clear();
    EXPECT_EQ(YModuleStyles::EnsureWindowFitsTheScreen(module.get(), &window, true, 0, 50), c.fits);
    EXPECT_EQ(setUps, c.tries.empty() ? fromTen : c.tries);
    EXPECT_EQ(YFile::Exists(module->GetStyleSettingsPath(true)), c.fits) << "saved only when it fits";
    // Called for its side effect: the style the desktop has after the fit is put into held if it
    // is not there yet.
    ModuleStyle();
  }
}

TEST_F(ModuleStylesTest, AWindowThatFitsChangesNothingAndWritesNoFile) {
  backend->SetWorkArea({0, 0, 1280, 1024});
  module->SetPerModuleStyleSettings(true);
  // A file left from an earlier run would make the last check fail.
  DeleteIfThere(module->GetStyleSettingsPath(true));
  YXMLItem settings;
  SetResize(settings, 1.0);
  YStyle* shared = YModuleStyles::GetSharedStyle(module.get(), settings);
  desktop->SetDefaultStyle(shared);
  held.push_back(shared);
  ScalingWindow window(desktop, {400, 300});
  window.CreateTopLevelWindow(nullptr, Latin("Editor"), false, {}, {}, false);
  setUps.clear();
  EXPECT_TRUE(YModuleStyles::EnsureWindowFitsTheScreen(module.get(), &window, true, 0, 50));
  EXPECT_TRUE(setUps.empty());
  // The very same object, not an equal copy.
  EXPECT_EQ(desktop->GetDefaultStyle(), shared);
  EXPECT_FALSE(YFile::Exists(module->GetStyleSettingsPath(true)));
}

// A window that throws while the style is re-applied ends the update; the pump counter is back.
TEST_F(ModuleStylesTest, AnUpdateEndedByAFailingWindowRestoresThePumpCounter) {
  struct FailingWindow : YControl {
    using YControl::YControl;
    void AdjustMinimalSize(YSize&) override { throw YException(Latin("Layout failed.")); }
  };
  FailingWindow window(desktop, Latin("Failing"));
  window.CreateTopLevelWindow(nullptr, Latin("Failing"), false, {}, {}, false);
  const std::int32_t before = YWindowSystem::MessagePumpCounter().load();
  // The call stands outside any try block, so an exception that got out of it would fail the test.
  YModuleStyles::UpdateStyle(&style);
  EXPECT_EQ(YWindowSystem::MessagePumpCounter().load(), before);
}

}  // namespace
