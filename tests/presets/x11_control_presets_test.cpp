/*
 * Copies a colour from one editor and pastes it into another, with xclip as the second client that
 * reads the selection or offers its own. The fixture points the user data folder at a temporary
 * one and builds a window with two editors, each reached through its own preset manager. Messages
 * must be pumped while xclip runs, since both sides of the exchange are live X clients.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ManagerFixture.h"
#include "gui/controls/colors/YColorEditor.h"
#include "presets/manager/YPresetManagerServices.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/StubStyle.h"

// Colour presets under a real X server: copied settings go out on the CLIPBOARD selection, where
// another client (xclip) reads them, and come back from it into another editor.
namespace {

class X11ControlPresets : public X11StyledTest<StubStyle> {
 protected:
  // The data folder is declared before dataHome, so its path exists when the variable is set.
  // Paths looked up earlier are then forgotten, so that the next lookup sees the new value.
  X11ControlPresets() : dataHome("XDG_DATA_HOME", data.Native()) { YFile::ForgetSystemPaths(); }
  ~X11ControlPresets() override { YFile::ForgetSystemPaths(); }
  void SetUp() override {
    X11StyledTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked here before the desktop is used.
    if (IsSkipped() || HasFatalFailure()) return;
    if (access("/usr/bin/xclip", X_OK) != 0) GTEST_SKIP() << "no xclip (tools/ensure_packages.sh installs it)";
    data.MakeFolder("Tessvane");
    services = std::make_unique<YPresetManagerServices>();
    window = std::make_unique<YControl>(desktop, YString("W"));
    KeepHandPlaced(window.get());
    window->SetSize({700, 500});
    ASSERT_TRUE(window->CreateNativeWindow({60, 60, 759, 559}, false));
    first = new YColorEditor(window.get(), YString("First"));
    second = new YColorEditor(window.get(), YString("Second"));
    window->LayoutWindow();
    window->ShowWindow();
    ASSERT_TRUE(ShowsUp(*window));
  }
  void TearDown() override {
    window.reset();
    services.reset();
    X11StyledTest::TearDown();
  }
  std::string RunXclip(std::vector<std::string> arguments, std::string input = {}) {
    arguments.insert(arguments.begin(), "xclip");
    ChildProcess child(std::move(arguments), std::move(input));
    // While this process owns the selection, xclip gets its text only if our message loop answers
    // the request. Blocking on the child would leave both waiting.
    EXPECT_TRUE(PumpMessagesUntil(*system, [&] { return child.IsDone(); }, 5000));
    return child.GetOutput();
  }
  static YPresetManager& ManagerOf(YColorEditor* editor) { return YControlPresets::Of(*editor)->GetManager(); }

  TemporaryFolder data;
  ScopedEnvironment dataHome;
  std::unique_ptr<YPresetManagerServices> services;
  std::unique_ptr<YControl> window;
  YColorEditor* first = nullptr;
  YColorEditor* second = nullptr;
};

TEST_F(X11ControlPresets, SettingsCrossTheClipboardReadableAndWithAltCompact) {
  struct Row {
    bool alt;
    std::uint32_t color;
  };
  for (const Row row : {Row{false, 0xFF3344CC}, Row{true, 0xFF11AA33}}) {
    SCOPED_TRACE(row.alt ? "Alt held" : "no key");
    first->NotifyChange(YValueLink<std::uint32_t>(row.color), true, true);
    // White differs from both rows' colours, so a match after the paste can only come from the
    // clipboard.
    second->NotifyChange(YValueLink<std::uint32_t>(0xFFFFFFFF), true, true);
    if (row.alt) input.Key("Alt_L", true);
    // Alt is a real key press through the server, which has to have handled it before the copy
    // runs.
    input.Sync();
    const bool copied = ManagerOf(first).ClipboardCopy(first);
    // Released before the result is asserted, so that a failed copy doesn't leave Alt held.
    if (row.alt) input.Key("Alt_L", false);
    input.Sync();
    ASSERT_TRUE(copied);
    const std::string text = RunXclip({"-o", "-selection", "clipboard"});
    if (row.alt) {
      EXPECT_EQ(text.substr(0, 1), "$") << text;
    } else {
      EXPECT_NE(text.find("<ycolor"), std::string::npos) << text;
    }
    ASSERT_TRUE(ManagerOf(second).ClipboardPaste(second));
    EXPECT_EQ(second->GetColor(), row.color);
  }
  // Settings another client put on the clipboard: xclip owns it until it served one request.
  const std::string theirs = "<ycolor value=\"12345678\"/>";
  ChildProcess owner({"xclip", "-selection", "clipboard", "-i", "-quiet", "-loops", "1"}, theirs);
  // Until xclip takes the selection, a paste can still succeed with the last row's 0xFF11AA33, so
  // success alone proves nothing. The loop pastes again until the colour changes or xclip has
  // served its request and ended.
  EXPECT_TRUE(PumpMessagesUntil(*system, [&] {
    return (ManagerOf(second).ClipboardPaste(second) && second->GetColor() != 0xFF11AA33u) || owner.IsDone();
  }, 3000));
  // Red 12, green 34, blue 56 and alpha 78 are put together as alpha, red, green, blue.
  EXPECT_EQ(second->GetColor(), 0x78123456u) << "RRGGBBAA from the other client";
  EXPECT_TRUE(PumpMessagesUntil(*system, [&] { return owner.IsDone(); }, 3000));
}

}  // namespace
