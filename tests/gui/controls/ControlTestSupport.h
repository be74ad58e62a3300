#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/events/YEventQueue.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlDrag.h"
#include "gui/controls/base/YControlServices.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "storage/files/YFile.h"
#include "tests/support/GoldenImages.h"
#include "tests/support/HeadlessGUITest.h"
#include "tests/support/StubStyle.h"
#include "tests/support/TemporaryFolder.h"

// Where a control was placed, as "x,y widthxheight".
inline std::string PlacedRect(const YControl* control) {
  const YPoint p = control->GetPosition();
  const YSize s = control->GetSize();
  return std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(s.width) + "x" +
         std::to_string(s.height);
}

// A style with fixed answers: scale as given, no caption unless a height is set, every event
// passed on unless told otherwise; it records the events offered to it.
class TestStyle : public StubStyle {
 public:
  explicit TestStyle(double scale = 1.0) { SetScaleFactor(scale); }

  std::int32_t GetCaptionHeight(std::int32_t, std::int32_t, bool) override { return captionHeight; }
  bool IsInCaption(const YStyledControl&, YPoint point) override { return point.y < captionHeight; }
  std::int32_t PreviewEvent(YStyledControl&, const YInputEvent& event) override {
    ++offered;
    return event.type == swallowType ? 1 : 0;
  }
  void OnCollapsed(YStyledControl& control) override {
    ++collapsedWindowResets;
    YStyle::OnCollapsed(control);
  }

  std::int32_t captionHeight = 0;
  std::int32_t swallowType = -100;
  std::int32_t offered = 0;
  std::int32_t collapsedWindowResets = 0;
};

// A control that writes what reaches it into a shared log: "A:0" for an event of type 0 seen by
// its OnEvent, "A:click" and the like for its posted events; types not in the filter are left out.
class LogControl : public YControl {
 public:
  LogControl(YControl* parent, const std::string& label, std::vector<std::string>* sharedLog)
      : YControl(parent, YString::FromUnits(std::u16string(label.begin(), label.end()).c_str(),
                                            std::int32_t(label.size()))),
        label(label),
        log(sharedLog) {
    Events().Click.AddHandler(this, &LogControl::Clicked);
    Events().Press.AddHandler(this, &LogControl::Pressed);
    Events().DoubleClick.AddHandler(this, &LogControl::DoubleClicked);
    Events().MiddleClick.AddHandler(this, &LogControl::MiddleClicked);
  }

  std::int32_t OnEvent(YInputEvent* event) override {
    if (logged.count(event->type) != 0) Write(std::to_string(event->type));
    if (handled.count(event->type) != 0) return 1;
    return YControl::OnEvent(event);
  }
  void OnCollapsedChanged(const YCollapseRef&) override { ++collapseChanges; }
  void OnDragFinished(YControl*, const YString&, YPoint, bool accepted) override {
    Write(accepted ? "drag accepted" : "drag refused");
  }

  std::int32_t Clicked(YControlEventArgs& args) {
    Write("click");
    if (onClick) onClick(args);
    return 0;
  }
  std::int32_t Pressed(YControlEventArgs&) { return Write("press"), 0; }
  std::int32_t DoubleClicked(YControlEventArgs&) { return Write("double"), 0; }
  std::int32_t MiddleClicked(YControlEventArgs&) { return Write("middle click"), 0; }
  std::int32_t RightClicked(YControlEventArgs&) { return Write("right click"), 0; }
  std::int32_t Shortcut(YShortcutRecord& record) { return Write("shortcut " + std::to_string(record.keyCode)), 0; }

  void Write(const std::string& entry) {
    if (log != nullptr) log->push_back(label + ":" + entry);
  }

  std::string label;
  std::vector<std::string>* log;
  std::set<std::int32_t> logged{0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 16, 17, 19};
  std::set<std::int32_t> handled;
  std::function<void(YControlEventArgs&)> onClick;
  std::int32_t collapseChanges = 0;
};

// A stand-in for the built-in help: records each control it was asked to open help for.
struct RecordingHelp : YControlHelpService {
  RecordingHelp() { SetControlHelpService(this); }
  ~RecordingHelp() { SetControlHelpService(nullptr); }
  void HelpWindowText(YWindowsModule*, std::int32_t mode, YControl* control) override {
    opened.push_back(control);
    modes.push_back(mode);
  }
  void ShowHelpSubWindow(YControl& window, YHelpExport& help, const YString& topic, std::int32_t placement) override {
    rendered.push_back(&window);
    exports.push_back(&help);
    topics.push_back(topic);
    placements.push_back(placement);
    if (whileRendering) whileRendering(window);
  }
  std::vector<YControl*> opened;
  std::vector<std::int32_t> modes;
  std::vector<YControl*> rendered;
  std::vector<YHelpExport*> exports;
  std::vector<YString> topics;
  std::vector<std::int32_t> placements;
  std::function<void(YControl&)> whileRendering;
};

// A stand-in for pop-up menus: records the items it showed and answers a chosen command.
struct RecordingMenus : YControlMenuService {
  RecordingMenus() { SetControlMenuService(this); }
  ~RecordingMenus() { SetControlMenuService(nullptr); }
  std::int32_t ShowMenu(YControl&, const std::vector<YControlMenuItem>& items) override {
    shown.push_back(items);
    if (whileShown) whileShown();
    return answer;
  }
  std::vector<std::vector<YControlMenuItem>> shown;
  // Runs while the menu is up, as the user or a host may act meanwhile.
  std::function<void()> whileShown;
  std::int32_t answer = -1;
};

// Hand-placed fixtures: the window keeps its place, size and resize options however its content
// measures.
inline void KeepHandPlaced(YControl* window) {
  window->SetFlag(flags::kAskStretchFlags, false);
  window->SetFlag(flags::kGrowToMinimal, false);
  window->SetFlag(flags::kMoveToScreenCentre, false);
}

inline void DrainGuiQueue() { GlobalEventQueue().ExecuteAll(); }

inline YInputEvent MakeInput(std::int32_t type, std::int32_t x = 0, std::int32_t y = 0, std::uint8_t modifiers = 0,
                             std::int32_t key = 0) {
  YInputEvent event;
  event.type = type;
  event.x = x;
  event.y = y;
  event.modifiers = modifiers;
  event.key = key;
  return event;
}

// The headless GUI, its desktop control with a test style as the default, and windows made under
// it.
class ControlTest : public HeadlessGUITest {
 protected:
  void SetUp() override {
    HeadlessGUITest::SetUp();
    desktop = YDesktopControl::Of(module.get());
    desktop->SetDefaultStyle(&style);
  }
  void TearDown() override {
    windows.clear();
    DrainGuiQueue();
    HeadlessGUITest::TearDown();
  }

  // A window of the size at (100, 100) of the screen; with a native window it is shown and active.
  LogControl* MakeWindow(YSize size, bool native = true) {
    windows.push_back(std::make_unique<LogControl>(desktop, "W", &log));
    LogControl* window = windows.back().get();
    window->SetSize(size);
    if (native) {
      EXPECT_TRUE(window->CreateNativeWindow({100, 100, 100 + size.width - 1, 100 + size.height - 1}, false));
      window->ShowNativeWindow();
      window->SetFlag(flags::kActive, true);
    }
    KeepHandPlaced(window);
    window->LayoutWindow();
    return window;
  }
  static LogControl* Add(YControl* parent, const std::string& label, YPoint at, YSize size,
                         std::vector<std::string>* log) {
    auto* control = new LogControl(parent, label, log);
    control->Place(at, size);
    return control;
  }
  LogControl* Add(YControl* parent, const std::string& label, YPoint at, YSize size) {
    return Add(parent, label, at, size, &log);
  }
  std::int32_t Send(YControl* window, YInputEvent event) {
    event.target = window;
    return window->DispatchEvent(&event);
  }
  // A hand-placed window of the size at (100, 100) for a golden picture, or null.
  std::unique_ptr<YControl> MakeGoldenWindow(const char* name, YSize size) {
    auto window = std::make_unique<YControl>(desktop, YString::Literal(name));
    KeepHandPlaced(window.get());
    window->SetSize(size);
    if (!window->CreateNativeWindow({100, 100, 100 + size.width - 1, 100 + size.height - 1}, false)) return nullptr;
    return window;
  }
  // The window's one child laid over the whole window, shown and compared with the golden.
  void ExpectFilledWindowMatchesGolden(YControl& window, const char* golden) {
    window.LayoutWindow();
    YControl* control = window.GetChildren().front();
    control->Place({0, 0}, window.GetSize());
    control->UpdatePlacementTree();
    window.ShowWindow();
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(window, shot));
    GoldenImages::ExpectMatchesGolden(shot, golden);
  }
  std::string Log() const {
    std::string text;
    for (const std::string& entry : log) text += (text.empty() ? "" : " ") + entry;
    return text;
  }

  TestStyle style;
  YDesktopControl* desktop = nullptr;
  std::vector<std::string> log;
  std::vector<std::unique_ptr<LogControl>> windows;
};

// The routing fixture: window W { panel P at (10, 10), 200 x 100 { A (0, 0) 40 x 20 round, B (20, 0)
// 40 x 20 over A's right half, C (100, 0) 40 x 20 disabled } }, logging presses, releases and
// focus changes.
struct FixtureTree {
  LogControl* panel;
  LogControl* a;
  LogControl* b;
  LogControl* c;
};

inline FixtureTree BuildFixtureTree(LogControl* window, std::vector<std::string>* log) {
  auto add = [log](YControl* parent, const char* label, YPoint at, YSize size) {
    auto* control = new LogControl(parent, label, log);
    control->Place(at, size);
    control->logged = {0, 3, 16, 17};
    return control;
  };
  FixtureTree tree{};
  tree.panel = add(window, "P", {10, 10}, {200, 100});
  tree.a = add(tree.panel, "A", {0, 0}, {40, 20});
  tree.a->SetFlag(flags::kRound, true);
  tree.b = add(tree.panel, "B", {20, 0}, {40, 20});
  tree.c = add(tree.panel, "C", {100, 0}, {40, 20});
  tree.c->SetEnabled(false);
  window->logged = {};
  KeepHandPlaced(window);
  window->LayoutWindow();
  return tree;
}

// What the fixture's script gives: a click on A, a drag from B out of its frame, then Tab. Posted
// clicks run on the GUI tick, so they are compared apart from the routing.
struct ScriptLog {
  std::vector<std::string> routing;
  std::vector<std::string> clicks;
};

inline ScriptLog SplitScriptLog(const std::vector<std::string>& log) {
  ScriptLog split;
  for (const std::string& entry : log)
    (entry.find("click") != std::string::npos ? split.clicks : split.routing).push_back(entry);
  return split;
}

inline const std::vector<std::string> kScriptRouting = {"A:16", "A:0", "A:3", "A:17", "B:16",
                                                        "B:0",  "B:3", "B:17", "P:16"};
inline const std::vector<std::string> kScriptClicks = {"A:click"};
