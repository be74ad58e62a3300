#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ManagerFixture.h"
#include "gui/controls/colors/YColorEditor.h"
#include "presets/manager/YPresetManagerServices.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/support/StubStyle.h"

extern char** environ;

// Colour presets under a real X server: copied settings go out on the CLIPBOARD selection, where
// another client (xclip) reads them, and come back from it into another editor.
namespace {

// Runs xclip to its end on a thread of its own, so that the GUI thread keeps answering the
// selection meanwhile.
class Xclip {
 public:
  Xclip(std::vector<std::string> arguments, std::string input)
      : thread([this, arguments = std::move(arguments), input = std::move(input)] { Run(arguments, input); }) {}
  ~Xclip() { thread.join(); }
  bool IsDone() const { return done.load(); }
  const std::string& GetOutput() const { return output; }

 private:
  void Run(std::vector<std::string> arguments, const std::string& input) {
    arguments.insert(arguments.begin(), "xclip");
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return done.store(true);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    for (int end : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) posix_spawn_file_actions_addclose(&actions, end);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    if (write(toChild[1], input.data(), input.size()) < 0) output = "<write failed>";
    close(toChild[1]);
    char buffer[4096];
    for (ssize_t got; (got = read(fromChild[0], buffer, sizeof buffer)) > 0;) output.append(buffer, std::size_t(got));
    close(fromChild[0]);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    done.store(true);
  }

  std::string output;
  std::atomic<bool> done{false};
  std::thread thread;
};

class X11ControlPresets : public X11StyledTest<StubStyle> {
 protected:
  X11ControlPresets() : dataHome("XDG_DATA_HOME", data.Native()) { YFile::ForgetSystemPaths(); }
  ~X11ControlPresets() override { YFile::ForgetSystemPaths(); }
  void SetUp() override {
    X11StyledTest::SetUp();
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
    Xclip child(std::move(arguments), std::move(input));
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
    second->NotifyChange(YValueLink<std::uint32_t>(0xFFFFFFFF), true, true);
    if (row.alt) input.Key("Alt_L", true);
    input.Sync();
    const bool copied = ManagerOf(first).ClipboardCopy(first);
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
  Xclip owner({"-selection", "clipboard", "-i", "-quiet", "-loops", "1"}, theirs);
  EXPECT_TRUE(PumpMessagesUntil(*system, [&] {
    return (ManagerOf(second).ClipboardPaste(second) && second->GetColor() != 0xFF11AA33u) || owner.IsDone();
  }, 3000));
  EXPECT_EQ(second->GetColor(), 0x78123456u) << "RRGGBBAA from the other client";
  EXPECT_TRUE(PumpMessagesUntil(*system, [&] { return owner.IsDone(); }, 3000));
}

}  // namespace
