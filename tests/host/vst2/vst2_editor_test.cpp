/*
 * Checks the editor half of the VST 2 adapter: its rectangle, opening and closing in a host
 * window, idle work, resize requests and key strokes. Host opcodes go in, and a fake editor root,
 * made on demand and kept across a close, records what arrives. While the editor is open its idle
 * calls take over the adapter's timer work, and a guard turns away resizes that arrive during an
 * opening or another resize. The last tests skip the adapter and feed the key translation
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VSTTestHost.h"
#include "host/common/EditorKeys.h"
#include "host/vst2/YAudioPluginVSTEditor.h"

namespace {

class VST2Editor : public ::testing::Test {
 protected:
  VST2Editor() {
    plugin = new VSTTestPlugin(CreationInfoFor(module));
    plugin->offersEditor = true;
    adapter = MakeRecordingAdapter(plugin);
  }
  // Close goes out while the fake host, module and timers still exist, because members are
  // destroyed only after this body has run.
  ~VST2Editor() override { Dispatch(adapter, vst2::kClose); }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeHost host;
  VSTTestPlugin* plugin = nullptr;
  RecordingVSTAdapter* adapter = nullptr;
  int parentWindow = 0;
};

TEST_F(VST2Editor, RectangleByTheSizeRule) {
  struct Row {
    std::int32_t width;
    std::int32_t height;
    bool alternate;
    std::int32_t alternateWidth;
    std::int32_t alternateHeight;
    std::int16_t right;
    std::int16_t bottom;
  };
  // A side under 5 is reported as 0, so 4 by 5 gives 0 by 5, and 70000 is cut to 32767, the
  // largest value a 16-bit side holds. With an alternate size the rows show its height replacing
  // the normal one (40 for 600), while its width counts only when larger: 900 beats 800, but 300
  // leaves 800.
  const Row rows[] = {
      {800, 600, false, 0, 0, 800, 600}, {4, 5, false, 0, 0, 0, 5},    {5, 4, false, 0, 0, 5, 0},
      {800, 600, true, 900, 40, 900, 40}, {800, 600, true, 300, 3, 800, 0}, {70000, 600, false, 0, 0, 32767, 600},
  };
  for (const Row& row : rows) {
    vst2::Rect* rect = nullptr;
    // The first query makes the editor root exist, which the next line dereferences; the sizes set
    // on it show up only in the second query.
    ASSERT_EQ(Dispatch(adapter, vst2::kEditGetRect, 0, 0, &rect), 1);
    FakeEditorRoot& root = *plugin->root;
    root.width = row.width;
    root.height = row.height;
    root.alternate = row.alternate;
    root.alternateWidth = row.alternateWidth;
    root.alternateHeight = row.alternateHeight;
    ASSERT_EQ(Dispatch(adapter, vst2::kEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->right, row.right) << row.width;
    EXPECT_EQ(rect->bottom, row.bottom) << row.height;
  }
}

TEST_F(VST2Editor, WithoutAnEditorRootNothingOpens) {
  plugin->offersEditor = false;
  // Starts as a non-null pointer, so the null check below proves that the refused query cleared
  // it.
  vst2::Rect* rect = reinterpret_cast<vst2::Rect*>(&parentWindow);
  EXPECT_EQ(Dispatch(adapter, vst2::kEditGetRect, 0, 0, &rect), 0);
  EXPECT_EQ(rect, nullptr);
  EXPECT_EQ(Dispatch(adapter, vst2::kEditOpen, 0, 0, &parentWindow), 0);
  vst2::KeyCode key{'a', 0, 0};
  EXPECT_FALSE(adapter->GetEditorObject()->onKeyDown(key));
  EXPECT_EQ(Dispatch(adapter, vst2::kEditGetRect, 0, 0, nullptr), 0);
}

TEST_F(VST2Editor, OpenCloseAndReopenKeepTheRoot) {
  ASSERT_EQ(Dispatch(adapter, vst2::kEditOpen, 0, 0, &parentWindow), 1);
  FakeEditorRoot* root = plugin->root;
  EXPECT_EQ(root->log, (std::vector<std::string>{"window child", "embed", "show"}));
  EXPECT_TRUE(plugin->IsEditorOpen());
  EXPECT_TRUE(adapter->GetEditorObject()->isOpen());
  EXPECT_EQ(adapter->editorResizeGuard.load(), 0);
  Dispatch(adapter, vst2::kEditIdle);
  Dispatch(adapter, vst2::kEditIdle);
  EXPECT_EQ(plugin->updates, 2);
  Dispatch(adapter, vst2::kEditClose);
  EXPECT_FALSE(plugin->IsEditorOpen());
  EXPECT_FALSE(adapter->GetEditorObject()->isOpen());
  // Only the window goes on close; the root stays with the plug-in, so the second open finds the
  // same object.
  EXPECT_EQ(root->log.back(), "destroy");
  ASSERT_EQ(Dispatch(adapter, vst2::kEditOpen, 0, 0, &parentWindow), 1);
  EXPECT_EQ(plugin->root, root) << "the same root opens again";
}

TEST_F(VST2Editor, EditorIdleRunsTheInterfaceTimerUntilClose) {
  FakeClock clock;
  ASSERT_EQ(Dispatch(adapter, vst2::kEditOpen, 0, 0, &parentWindow), 1);
  Dispatch(adapter, vst2::kEditIdle);
  // The first idle stops the adapter's own timer, and from here the idle calls do its periodic
  // work.
  ASSERT_EQ(timers.stopped.size(), 1u);
  EXPECT_EQ(timers.stopped[0], static_cast<YTimerClient*>(adapter));
  const std::int32_t reports = host.Count(vst2::kHostIOChanged);
  const std::int32_t steps = plugin->storageSteps;
  adapter->MarkLatencyForReport(2);
  clock.Advance(50);
  Dispatch(adapter, vst2::kEditIdle);
  EXPECT_EQ(plugin->storageSteps, steps) << "not yet 100 ms";
  EXPECT_EQ(host.Count(vst2::kHostIOChanged), reports + 1) << "a latency to report waits for no tick";
  // 50 and 60 make 110 ms since the first idle, past the 100 ms period, so exactly one storage
  // step runs.
  clock.Advance(60);
  Dispatch(adapter, vst2::kEditIdle);
  EXPECT_EQ(plugin->storageSteps, steps + 1);
  EXPECT_EQ(host.Count(vst2::kHostIOChanged), reports + 1);
  const std::size_t started = timers.started.size();
  Dispatch(adapter, vst2::kEditClose);
  ASSERT_EQ(timers.started.size(), started + 1);
  EXPECT_EQ(timers.started.back(), static_cast<YTimerClient*>(adapter));
  EXPECT_EQ(timers.periods.back(), 100u);
}

TEST_F(VST2Editor, SizeChangesGoToTheHostOnlyWhileOpenAndNotDuringOpen) {
  EXPECT_FALSE(adapter->ChangeEditorSize(900, 700)) << "no root";
  ASSERT_TRUE(plugin->CreateEditor());
  EXPECT_FALSE(adapter->ChangeEditorSize(900, 700)) << "not open";
  // Starts true, so a false afterwards shows that the callback ran inside the opening and was
  // refused.
  bool answered = true;
  plugin->root->onCreateWindow = [&] { answered = adapter->ChangeEditorSize(900, 700); };
  ASSERT_EQ(Dispatch(adapter, vst2::kEditOpen, 0, 0, &parentWindow), 1);
  EXPECT_FALSE(answered) << "the opening holds the busy flag";
  EXPECT_EQ(host.Count(vst2::kHostSizeWindow), 0);
  EXPECT_TRUE(adapter->ChangeEditorSize(900, 700));
  const auto calls = host.CallsOf(vst2::kHostSizeWindow);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].index, 900);
  EXPECT_EQ(calls[0].value, 700);
  // A second change from inside the host's resize is refused at once.
  host.onSizeWindow = [&] { answered = adapter->ChangeEditorSize(10, 10); };
  EXPECT_TRUE(adapter->ChangeEditorSize(1000, 700));
  EXPECT_FALSE(answered);
  host.onSizeWindow = nullptr;
  host.sizeWindowAnswer = 0;
  EXPECT_FALSE(adapter->ChangeEditorSize(1000, 700)) << "a host that does not resize";
  EXPECT_EQ(adapter->editorResizeGuard.load(), 0);
}

TEST_F(VST2Editor, KeysReachTheEditorThroughTheDispatcher) {
  ASSERT_TRUE(plugin->CreateEditor());
  EXPECT_EQ(Dispatch(adapter, vst2::kEditKeyDown, 'x', 0, nullptr, 0.0f), 1);
  ASSERT_EQ(plugin->root->events.size(), 2u);
  EXPECT_EQ(plugin->root->events[0].character, u'x');
  plugin->root->handlesCharacters = false;
  plugin->root->handlesKeys = false;
  EXPECT_EQ(Dispatch(adapter, vst2::kEditKeyUp, 'x', 0, nullptr, 0.0f), 0);
}

// The modifier value of the host's key opcode is the keys held while the editor handles the key,
// whatever the desktop holds.
TEST_F(VST2Editor, KeysHoldTheModifiersTheHostGave) {
  ASSERT_TRUE(plugin->CreateEditor());
  struct Row {
    float opt;
    std::uint8_t held;
  };
  const std::uint8_t shift = YEditorInputEvent::Shift, alt = YEditorInputEvent::Alt, ctrl = YEditorInputEvent::Ctrl;
  // The modifier argument is a bit set in a float: 1 is shift, 2 alt, 8 ctrl, and 4 maps to
  // nothing, so 15 gives just the three. Values outside the range count as no keys at all; cut to
  // a byte, 300 would become 44, whose 8 bit would read as ctrl.
  const Row rows[] = {
      {0.0f, 0}, {1.0f, shift}, {2.0f, alt}, {8.0f, ctrl}, {4.0f, 0}, {15.0f, std::uint8_t(shift | alt | ctrl)},
      {-1.0f, 0}, {300.0f, 0},
  };
  for (const Row& row : rows) {
    FakeEditorRoot& root = *plugin->root;
    root.events.clear();
    root.heldWhenInjected.clear();
    // The desktop claims ctrl in each row, so a row expecting no keys would fail if that state
    // leaked in.
    root.modifiers = ctrl;
    EXPECT_EQ(Dispatch(adapter, vst2::kEditKeyDown, 'a', 0, nullptr, row.opt), 1) << row.opt;
    ASSERT_EQ(root.events.size(), 2u) << row.opt;
    EXPECT_EQ(root.events[0].character, (row.held & shift) != 0 ? u'A' : u'a') << row.opt;
    for (std::size_t index = 0; index < 2; ++index) {
      EXPECT_EQ(root.events[index].modifiers, row.held) << row.opt;
      EXPECT_EQ(root.heldWhenInjected[index], row.held) << row.opt;
    }
  }
  // The held-key state lasts for one dispatch only and must be gone afterwards, or later input
  // would inherit it.
  EXPECT_EQ(YInputStateScope::Current(), YInputStateScope::kNone);
}

// One key stroke and what the editor receives, as "c<character>" and "d<code>" / "u<code>".
struct KeyRow {
  const char* name;
  std::int32_t character;
  std::int32_t virtualKey;
  std::uint8_t modifiers;
  bool down;
  std::vector<std::string> events;
  bool answer;
};

// Codes are printed in decimal, so '%' becomes c37. Whatever is neither a character nor a key-down
// is shown as a key-up.
std::string Describe(const YEditorInputEvent& event) {
  switch (event.type) {
    case YEditorInputEvent::Character:
      return "c" + std::to_string(event.character);
    case YEditorInputEvent::KeyDown:
      return "d" + std::to_string(event.keyCode);
    default:
      return "u" + std::to_string(event.keyCode);
  }
}

// Case comes from shift alone: 'A' without it still gives 97. Letters and plain digits send a
// character and a key code, a shifted digit only its symbol (5 gives '%', 37), and return and
// backspace only the key code. A release sends at most a key-up. A key with no translation, or a
// character above one 16-bit unit such as 0x1F600, sends nothing and answers false.
TEST(VST2EditorKeys, TranslationTable) {
  const std::uint8_t shift = YEditorInputEvent::Shift;
  const KeyRow rows[] = {
      {"shift 5", '5', 0, shift, true, {"c37"}, true},
      {"shift a", 'a', 0, shift, true, {"c65", "d65"}, true},
      {"a", 'a', 0, 0, true, {"c97", "d65"}, true},
      {"A", 'A', 0, 0, true, {"c97", "d65"}, true},
      {"shift 1", '1', 0, shift, true, {"c33"}, true},
      {"7", '7', 0, 0, true, {"c55", "d55"}, true},
      {"return character", 13, 0, 0, true, {"d13"}, true},
      {"backspace character", 8, 0, 0, true, {"d8"}, true},
      {"enter key", 0, 19, 0, true, {"d13"}, true},
      {"space key", 0, 7, 0, true, {"c32"}, true},
      {"left", 0, 11, 0, true, {"d37"}, true},
      {"page down", 0, 16, 0, true, {"d34"}, true},
      {"help", 0, 23, 0, true, {"d47"}, true},
      {"clear", 0, 3, 0, true, {}, false},
      {"snapshot", 0, 20, 0, true, {}, false},
      {"beyond the table", 0, 40, 0, true, {}, false},
      {"up a", 'a', 0, 0, false, {"u65"}, true},
      {"up comma", ',', 0, 0, false, {}, false},
      {"e acute", 0xE9, 0, 0, true, {"c233"}, true},
      {"beyond one unit", 0x1F600, 0, 0, true, {}, false},
  };
  for (const KeyRow& row : rows) {
    FakeEditorRoot root;
    // What the desktop holds counts for nothing: the host said which keys are held.
    root.modifiers = std::uint8_t(row.modifiers ^ shift);
    const bool answer = ProcessVSTKeyDown(row.character, row.virtualKey, row.modifiers, root, row.down);
    std::vector<std::string> seen;
    for (const YEditorInputEvent& event : root.events) {
      seen.push_back(Describe(event));
      EXPECT_EQ(event.x, 7) << row.name;
      EXPECT_EQ(event.modifiers, row.modifiers) << row.name;
    }
    EXPECT_EQ(seen, row.events) << row.name;
    EXPECT_EQ(answer, row.answer) << row.name;
  }
}

// The result is an OR over the events sent. For 'a' one willing handler is enough; '%' sends no
// key event, so handling keys does not help it.
TEST(VST2EditorKeys, TheAnswerIsEitherEventsHandling) {
  FakeEditorRoot root;
  root.handlesKeys = false;
  EXPECT_TRUE(ProcessVSTKeyDown('a', 0, 0, root, true));
  root.handlesCharacters = false;
  EXPECT_FALSE(ProcessVSTKeyDown('a', 0, 0, root, true));
  root.handlesKeys = true;
  EXPECT_TRUE(ProcessVSTKeyDown('a', 0, 0, root, true));
  EXPECT_FALSE(ProcessVSTKeyDown('%', 0, 0, root, true)) << "only the character event, not handled";
}

}  // namespace
