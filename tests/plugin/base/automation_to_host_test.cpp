/*
 * Follows parameter changes from the plug-in to the host and compares the begin, send and end
 * calls that reach a recording interface. A first send opens a gesture for its row, later sends
 * reuse it, and it is closed by the timer, by a release or by SendAllAutomation. Time comes from a
 * fake clock that Tick advances, so the tests do not wait. The send depth, which is 1 while a
 * value is on its way out, has to be back at 0 after each path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/system/YGlobalOptions.h"
#include "support/EditPlugin.h"

namespace {

// Opens the parameter menu on request and says so.
class MenuPlugin : public EditPlugin {
 public:
  using EditPlugin::EditPlugin;
  // The address of menus doubles as the control, so the text shows whether the control from the
  // touch arrived here. Returning true reports the menu as opened, which the touch test sees as a
  // Consumed touch.
  bool ShowParameterMenu(std::int32_t row, void* control) override {
    menus.push_back(std::to_string(row) + (control == &menus ? " on its control" : ""));
    return true;
  }
  void OnParameterFromMIDI(std::int32_t row, double value) override {
    announced.push_back(std::to_string(row) + " " + std::to_string(value));
  }
  std::vector<std::string> menus;
  std::vector<std::string> announced;
};

class AutomationToHost : public ::testing::Test {
 protected:
  // Rows 0 and 1 are visible to the host and row 2 is not. The log is emptied last, so tests see
  // only the calls they cause after the plug-in is attached.
  AutomationToHost() {
    plugin = new MenuPlugin(CreationInfoFor(module));
    plugin->AddContinuous("A");
    plugin->AddContinuous("B");
    plugin->AddContinuous("Hidden", false);
    host.SetPlugin(plugin, YString("VST3"));
    host.log.clear();
  }

  // Ticks the timer every 100 ms for the given time; the log lines each tick added, with the
  // milliseconds since the start of the ticking.
  std::vector<std::string> Tick(std::uint32_t milliseconds) {
    std::vector<std::string> ticks;
    // Only whole steps of 100 ms run: Tick(900) makes nine ticks, the last at 900.
    for (std::uint32_t t = 100; t <= milliseconds; t += 100) {
      clock.Advance(100);
      const std::size_t before = host.log.size();
      host.OnTimer();
      for (std::size_t i = before; i < host.log.size(); ++i) ticks.push_back(std::to_string(t) + " " + host.log[i]);
    }
    return ticks;
  }

  // Members are built in this order and destroyed in reverse, so the timers, dialogs, module and
  // clock exist before the interface and outlive it.
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeClock clock;
  MockInterface host;
  MenuPlugin* plugin;
};

TEST_F(AutomationToHost, TwoSendsHalfASecondApartAreOneGestureClosedByTheTimer) {
  host.SendAutomation(0, 0.25);
  EXPECT_TRUE(Tick(500).empty());
  // This send restarts the wait. Counted from the first send instead, the end would already come
  // at tick 600 of the next run.
  host.SendAutomation(0, 0.5);
  EXPECT_EQ(host.log, (std::vector<std::string>{"begin 0", "send 0 0.250000", "send 0 0.500000"}));
  // The first tick more than 1000 ms after the last send.
  EXPECT_EQ(Tick(2000), (std::vector<std::string>{"1100 end 0"}));
}

TEST_F(AutomationToHost, AGestureRefreshedEvery900MillisecondsStaysOpen) {
  // Six rounds of 900 ms add up to 5400 ms, far beyond the limit, yet no single pause exceeds 1000
  // ms.
  for (int i = 0; i < 6; ++i) {
    host.SendAutomation(1, 0.1 * i);
    EXPECT_TRUE(Tick(900).empty());
  }
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "begin 1"), 1);
  EXPECT_EQ(host.openGestures.GetCount(), 1);
}

TEST_F(AutomationToHost, OnlyHostVisibleRowsAreSent) {
  // The three rows are refused for different reasons: below the first, hidden from the host, and
  // past the last.
  host.SendAutomation(-1, 0.5);
  host.SendAutomation(2, 0.5);
  host.SendAutomation(3, 0.5);
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(plugin->GetHostSendDepth(), 0);
}

TEST_F(AutomationToHost, PressAndReleaseBeginAndEndAtOnceAndCloseTheUndoEntry) {
  // The edit opens an undo entry and also a gesture on row 0. That gesture is ended and the log
  // emptied so that only the calls for row 1 remain to compare.
  plugin->Edit(0, 0.4);
  // Without an open entry here, the null check at the end of the test would prove nothing.
  ASSERT_NE(plugin->GetUndoHistory().openEntry, nullptr);
  host.EndAllGestures();
  host.log.clear();
  YParameterGestureRecord record;
  record.parameter = plugin->GetRow(1)->parameter;
  record.begin = true;
  plugin->GetRow(1)->parameter->FireGesture(record);
  // The same record with begin cleared is the release; its end reaches the host at once, without a
  // timer tick.
  record.begin = false;
  plugin->GetRow(1)->parameter->FireGesture(record);
  EXPECT_EQ(host.log, (std::vector<std::string>{"begin 1", "end 1"}));
  EXPECT_EQ(plugin->announced, (std::vector<std::string>{"1 0.000000"}));
  EXPECT_EQ(plugin->GetUndoHistory().openEntry, nullptr);
}

TEST_F(AutomationToHost, ARightReleaseOpensTheMenuWithModifiersExactlyWhenTheOptionSaysSo) {
  struct Row {
    bool modifiedRightClick;
    std::uint8_t modifiers;
    bool opens;
  };
  // With the option off, the menu opens only if none of Shift, Ctrl and Alt is held; with it on,
  // at least one must be. The bit 0x01 is none of the three and counts as no modifier in both
  // settings.
  const Row rows[] = {{false, 0, true},
                      {false, YParameterTouch::Shift, false},
                      {false, YParameterTouch::Ctrl, false},
                      {false, YParameterTouch::Alt, false},
                      {false, 0x01, true},
                      {true, 0, false},
                      {true, 0x01, false},
                      {true, YParameterTouch::Shift, true},
                      {true, YParameterTouch::Ctrl | YParameterTouch::Alt, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.modifiedRightClick) + " " + std::to_string(row.modifiers));
    GetGlobalOptions().modifiedRightClick.store(row.modifiedRightClick);
    plugin->menus.clear();
    YParameterTouch touch;
    touch.type = YParameterTouch::RightUp;
    touch.modifiers = row.modifiers;
    touch.control = &plugin->menus;
    YAudioPluginBase::Parameter::TouchAutomation(*plugin, 0, touch);
    EXPECT_EQ(plugin->menus.size(), row.opens ? 1u : 0u);
    EXPECT_EQ(touch.type, row.opens ? YParameterTouch::Consumed : YParameterTouch::RightUp);
  }
  // The option is global and would otherwise carry over into later tests.
  GetGlobalOptions().modifiedRightClick.store(false);
  EXPECT_TRUE(host.log.empty());
  // A press on something that is no row announces the value 0.
  YParameterTouch press;
  YAudioPluginBase::Parameter::TouchAutomation(*plugin, 7, press);
  EXPECT_EQ(plugin->announced, (std::vector<std::string>{"7 0.000000"}));
}

TEST_F(AutomationToHost, SendAllRefreshesOnlyChangedRowsAndEndsEveryGesture) {
  host.SendAutomation(1, 0.3);
  // Marks 0.3 as already sent, so the value 0.3 + 5e-9 set below counts as unchanged and row 1
  // gets only its end.
  plugin->GetRow(1)->SetSentValue(0.3);
  plugin->values[0] = 0.5;
  plugin->values[1] = 0.3 + 5e-9;
  // The hidden row is never sent.
  plugin->values[2] = 0.9;
  host.log.clear();
  YAudioPluginInterface::SendAllAutomation(*plugin);
  EXPECT_EQ(host.log, (std::vector<std::string>{"send 0 0.500000", "end 1"}));
  EXPECT_EQ(plugin->GetRow(0)->GetSentValue(), 0.5);
  EXPECT_EQ(plugin->GetRow(2)->GetSentValue(), 0.0);
  EXPECT_EQ(host.openGestures.GetCount(), 0);
  EXPECT_EQ(plugin->GetHostSendDepth(), 0);
  // A row whose parameter does not ask for it is left out.
  plugin->values[0] = 0.7;
  // With this flag cleared the row is skipped, although 0.7 differs from the 0.5 last sent.
  plugin->GetRow(0)->parameter->SetFlags(1u << 19, false);
  host.log.clear();
  YAudioPluginInterface::SendAllAutomation(*plugin);
  EXPECT_TRUE(host.log.empty());
}

// The host answers a value with the same parameter set back, as some hosts do.
class EchoingInterface final : public YAudioPluginInterface {
 public:
  EchoingInterface() { StartTimer(); }
  void BeginParameterEdit(std::int32_t index) override { log.push_back("begin " + std::to_string(index)); }
  // Echoes from inside the send, as a re-entrant call. The added 0.25 makes the echo differ from
  // the sent value, so it cannot be dropped merely for being unchanged.
  void SendParameterValue(std::int32_t index, double value) override {
    log.push_back("send " + std::to_string(index));
    depths.push_back(GetPlugin()->GetHostSendDepth());
    GetPlugin()->EchoToHost(index, value + 0.25);
  }
  void EndParameterEdit(std::int32_t index) override { log.push_back("end " + std::to_string(index)); }
  void GenerateMIDIEvent(std::int32_t, const std::uint8_t*) override {}
  std::vector<std::string> log;
  std::vector<std::int32_t> depths;
};

TEST_F(AutomationToHost, AnEchoFromTheHostDuringASendIsNotSentBack) {
  EchoingInterface echoing;
  auto* other = new EditPlugin(CreationInfoFor(module));
  other->AddContinuous("A");
  echoing.SetPlugin(other, YString("VST3"));
  other->Edit(0, 0.5);
  EXPECT_EQ(echoing.log, (std::vector<std::string>{"begin 0", "send 0"}));
  EXPECT_EQ(echoing.depths, (std::vector<std::int32_t>{1}));
  EXPECT_EQ(other->GetHostSendDepth(), 0);
  // The sent value is the 0.5 of the edit, not the echoed 0.75.
  EXPECT_EQ(other->GetRow(0)->GetSentValue(), 0.5);
}

TEST_F(AutomationToHost, TheDepthNeverStaysBelowZero) {
  // Lowers without a matching raise, which must leave 0 and not -1.
  plugin->LowerHostSendDepth();
  EXPECT_EQ(plugin->GetHostSendDepth(), 0);
}

}  // namespace
