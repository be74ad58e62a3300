/*
 * Checks how a window and its children write their state to a YXMLItem tree and take it back,
 * directly, through presets and through the window's state file. The helpers at the top read and
 * write single attributes, and StateChild and StateSwitch stand for a child and an attached object
 * with state of their own. A typical test saves, changes the live values so that a load has
 * something to do, loads, and compares. Files are named after the window, so two windows with the
 * same name meet in the same file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gui/controls/ControlTestSupport.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Narrows each unit to one char, which keeps the text intact only for ASCII, the kind used in
// these tests.
std::string Text(const YString& text) {
  std::string out;
  for (std::int32_t i = 0; i < text.GetLength(); ++i) out += char(text[i]);
  return out;
}

// Widens byte by byte without decoding, so it is meant for ASCII text; a multi-byte UTF-8
// character would become several units.
YString Wide(const std::string& text) {
  std::u16string units(text.begin(), text.end());
  return YString::FromUnits(units.c_str(), std::int32_t(units.size()));
}

std::string Attribute(YXMLItem& node, const char* key) {
  return node.HasAttribute(YHashedName(YString::Literal(key))) ? Text(node.GetAttribute().AsString()) : "<none>";
}

void SetText(YXMLItem& node, const char* key, const std::string& text) {
  YVariant value;
  value.SetString(Wide(text));
  node.SetAttribute(YHashedName(YString::Literal(key)), value);
}

void SetInt(YXMLItem& node, const char* key, std::int32_t number) {
  YVariant value;
  value.SetInt32(number);
  node.SetAttribute(YHashedName(YString::Literal(key)), value);
}

// A child that keeps one number as its state and counts how often it was reset.
class StateChild : public YControl {
 public:
  StateChild(YControl* parent, const char* name) : YControl(parent, YString::Literal(name)) {}
  // The result tells the parent whether this node is worth keeping. With writes off it is the
  // base's answer, which lets a test see a child that has nothing to save.
  bool SaveState(YXMLItem& node) override {
    const bool base = YControl::SaveState(node);
    if (!writes) return base;
    SetInt(node, "value", value);
    return true;
  }
  // Without the attribute the old value stays; going back to zero is left to ResetSavedState.
  void LoadState(YXMLItem& node) override {
    YControl::LoadState(node);
    if (node.HasAttribute("value")) value = node.GetAttribute().AsInt32();
  }
  // Called in place of LoadState when the saved tree has no node for this child; the counter tells
  // that apart from a load that brought a zero.
  void ResetSavedState() override {
    ++resets;
    value = 0;
  }
  bool writes = true;
  std::int32_t value = 0;
  std::int32_t resets = 0;
};

// A switch attached to a control, saved under its name.
class StateSwitch : public YAttachedObject {
 public:
  bool AllowsSavingState() const override { return allowed; }
  YString GetStateName() const override { return YString::Literal("Lock"); }
  bool GetStateValue() const override { return on; }
  // Counts each call, even one with the value it already has, so a test can see that a load skips
  // an unchanged switch.
  void SetStateValue(bool value) override {
    on = value;
    ++changes;
  }
  bool allowed = true;
  bool on = false;
  std::int32_t changes = 0;
};

class StateTest : public ControlTest {
 protected:
  // The base set-up runs first because the backend must exist before it gets a work area. The
  // expected places below are worked out from these 1920 x 1080 pixels.
  void SetUp() override {
    ControlTest::SetUp();
    backend->SetWorkArea({0, 0, 1920, 1080});
  }
  // A native, resizable top-level window at (100, 100) that saves its place.
  LogControl* MakeStateWindow(YSize size) {
    LogControl* window = MakeWindow(size);
    window->SetFlag(flags::kResizableX, true);
    window->SetFlag(flags::kResizableY, true);
    return window;
  }
};

// At scale 2 the 800 x 600 window is saved as 400,300, while the position stays in screen pixels.
// The second window has scale 1 and so opens at 400 x 300.
TEST_F(StateTest, TheWindowSizeIsSavedInDesignPixelsAndReopensAtAnotherScale) {
  TestStyle doubled(2.0);
  LogControl* window = MakeStateWindow({800, 600});
  window->SetStyle(&doubled);
  window->SetScreenPosition({300, 200});
  YXMLItem saved("ControlState");
  EXPECT_TRUE(window->SaveState(saved));
  EXPECT_EQ(Attribute(saved, "WindowSize"), "400,300");
  EXPECT_EQ(Attribute(saved, "WindowPos"), "300,200");
  EXPECT_EQ(Attribute(saved, "maximized"), "<none>");
  // The window outlives this test's local style, so it must let go of it before the function ends.
  window->SetStyle(nullptr);

  LogControl* reopened = MakeStateWindow({10, 10});
  reopened->LoadState(saved);
  EXPECT_EQ(reopened->GetSize(), (YSize{400, 300}));
  EXPECT_EQ(reopened->GetScreenPosition(), (YPoint{300, 200}));
  EXPECT_TRUE(reopened->HasFlag(flags::kStateLoaded));
}

// A position decides whether anything is loaded: if it is missing or unreadable, a good size is
// ignored too. A bad size leaves only the size as it was. A window that would stick out is pushed
// back, so 1800,1000 with 400 x 300 becomes 1920 - 400 = 1520 and 1080 - 300 = 780, and a size
// beyond the area is cut to it first.
TEST_F(StateTest, ALoadedPlaceIsPulledIntoTheWorkAreaAndBadTextsLeaveThePlace) {
  struct Row {
    const char* position;
    const char* size;
    YPoint at;
    YSize extent;
    bool loaded;
  };
  // The window starts at (100, 100), 300 x 200; its content needs nothing.
  const Row rows[] = {
      {"100;200", "320,240", {100, 200}, {320, 240}, true},
      {"100,200", nullptr, {100, 200}, {300, 200}, true},
      {"1800,1000", "400,300", {1520, 780}, {400, 300}, true},
      {"-50,-70", "400,300", {0, 0}, {400, 300}, true},
      {"10,10", "3000,2000", {0, 0}, {1920, 1080}, true},
      {"abc", "400,300", {100, 100}, {300, 200}, false},
      {"10", "400,300", {100, 100}, {300, 200}, false},
      {"", "400,300", {100, 100}, {300, 200}, false},
      {"50,60", "oops", {50, 60}, {300, 200}, true},
      {"50,60", "0,-4", {50, 60}, {0, 0}, true},
      {nullptr, "400,300", {100, 100}, {300, 200}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.position ? row.position : "-") + " / " + (row.size ? row.size : "-"));
    LogControl* window = MakeStateWindow({300, 200});
    window->SetScreenPosition({100, 100});
    YXMLItem state;
    // A null pointer leaves the attribute out, which is a different case from the row with an
    // empty text.
    if (row.position != nullptr) SetText(state, "WindowPos", row.position);
    if (row.size != nullptr) SetText(state, "WindowSize", row.size);
    window->LoadState(state);
    EXPECT_EQ(window->GetScreenPosition(), row.at);
    EXPECT_EQ(window->GetSize(), row.extent);
    EXPECT_EQ(window->HasFlag(flags::kStateLoaded), row.loaded);
  }
}

// The right monitor ends at 1920 + 1280 = 3200, so 4000 is on neither and the right one is nearer.
// The size is cut to 1280 x 1024, which fills that monitor and leaves (1920, 0) as the only place.
TEST_F(StateTest, APositionOnAMonitorThatIsGoneLandsOnTheNearestOne) {
  platform::NativeMonitor left{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96};
  platform::NativeMonitor right{{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, 96};
  backend->SetMonitors({left, right});
  LogControl* window = MakeStateWindow({300, 200});
  YXMLItem state;
  // Saved on a third monitor right of both.
  SetText(state, "WindowPos", "4000,300");
  SetText(state, "WindowSize", "2000,1500");
  window->LoadState(state);
  EXPECT_EQ(window->GetScreenPosition(), (YPoint{1920, 0}));
  EXPECT_EQ(window->GetSize(), (YSize{1280, 1024}));
}

// Both directions must be resizable. Without the vertical one the saved mark is passed over, the
// window takes the normal position 40,50, and the next save does not write the mark.
TEST_F(StateTest, MaximizedIsTakenOnlyByAWindowThatCanBeMaximized) {
  for (const bool resizableBoth : {true, false}) {
    SCOPED_TRACE(resizableBoth);
    LogControl* window = MakeStateWindow({300, 200});
    window->SetFlag(flags::kResizableY, resizableBoth);
    YXMLItem state;
    SetInt(state, "maximized", 1);
    SetText(state, "WindowPos", "40,50");
    window->LoadState(state);
    EXPECT_EQ(window->IsWindowMaximized(), resizableBoth);
    EXPECT_EQ(window->GetScreenPosition(), resizableBoth ? (YPoint{0, 0}) : (YPoint{40, 50}));
    YXMLItem saved;
    window->SaveState(saved);
    EXPECT_EQ(Attribute(saved, "maximized"), resizableBoth ? "1" : "<none>");
  }
}

TEST_F(StateTest, OnlyNamedChildrenThatTakePartWriteAndAMissingNodeResetsTheChild) {
  LogControl* window = MakeStateWindow({300, 200});
  auto* named = new StateChild(window, "Named");
  // An empty name gives a node nothing to be found by, so this child is neither saved nor reset.
  auto* unnamed = new StateChild(window, "");
  auto* excluded = new StateChild(window, "Excluded");
  excluded->SetFlag(flags::kEnableSaveState, false);
  auto* silent = new StateChild(window, "Silent");
  silent->writes = false;
  named->value = 7;
  unnamed->value = 8;
  excluded->value = 9;

  YXMLItem saved("ControlState");
  // A stale node of the silent child goes as well.
  saved.AddSubItem(YString::Literal("Silent"));
  window->SaveState(saved);
  ASSERT_EQ(saved.GetSubItemCount(), 1);
  EXPECT_EQ(Text(saved.GetFirstSubItem()->GetName()), "Named");

  // Changed after saving, so the 7 below can only come from the tree.
  named->value = 1;
  window->LoadState(saved);
  EXPECT_EQ(named->value, 7);
  EXPECT_EQ(named->resets, 0);
  EXPECT_EQ(silent->resets, 1);
  // Children that take no part are left alone by a load, even though the tree has no node for them
  // either.
  EXPECT_EQ(unnamed->resets + excluded->resets, 0);

  window->SetFlag(flags::kSaveSubControlState, false);
  YXMLItem without;
  window->SaveState(without);
  EXPECT_EQ(without.GetSubItemCount(), 0);
}

TEST_F(StateTest, AttachedSwitchesAndTheCollapsedStateRoundTrip) {
  LogControl* window = MakeStateWindow({300, 200});
  auto* panel = new StateChild(window, "Panel");
  panel->SetFlag(flags::kCollapsable, true);
  auto owned = std::make_unique<StateSwitch>();
  // The panel takes ownership in AttachObject; this plain pointer stays usable as long as the
  // panel keeps the object.
  StateSwitch* lock = owned.get();
  panel->AttachObject(std::move(owned));
  lock->on = true;
  panel->SetCollapsed(YCollapseRef::Value(true));

  YXMLItem saved;
  window->SaveState(saved);
  YXMLItem* node = saved.FindSubItem(YString::Literal("Panel"));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(Attribute(*node, "collapsed"), "1");
  EXPECT_EQ(Attribute(*node, "Lock"), "1");

  // Both values are turned round so that the load has to set them again, and the switch counts
  // exactly one change.
  panel->SetCollapsed(YCollapseRef::Value(false));
  lock->on = false;
  window->LoadState(saved);
  EXPECT_TRUE(panel->IsCollapsed());
  EXPECT_TRUE(lock->on);
  EXPECT_EQ(lock->changes, 1);
  // Loading the same value again marks nothing changed; an absent "collapsed" means expanded.
  window->LoadState(saved);
  EXPECT_EQ(lock->changes, 1);
  node->RemoveAttribute("collapsed");
  window->LoadState(saved);
  EXPECT_FALSE(panel->IsCollapsed());
}

// A preset holds the window's place, but restoring it brings back only the inner state. The node
// is given another place, size and collapsed mark to prove that they are passed over.
TEST_F(StateTest, RestoringAPresetNeverMovesResizesOrCollapsesTheWindow) {
  LogControl* window = MakeStateWindow({300, 200});
  window->SetFlag(flags::kCollapsable, true);
  auto* child = new StateChild(window, "Child");
  child->value = 5;
  window->SetScreenPosition({120, 130});
  YXMLItem preset;
  EXPECT_EQ(window->StorePreset(preset), 1);
  YXMLItem* state = preset.FindSubItem(YString::Literal("state"));
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(Attribute(*state, "WindowPos"), "120,130");
  SetInt(*state, "collapsed", 1);
  SetText(*state, "WindowPos", "500,600");
  SetText(*state, "WindowSize", "700,500");

  child->value = 0;
  // The child is restored even with this flag off, and the flag must still be off afterwards.
  window->SetFlag(flags::kSaveSubControlState, false);
  EXPECT_TRUE(window->RestorePreset(preset));
  EXPECT_EQ(child->value, 5);
  EXPECT_FALSE(window->IsCollapsed());
  EXPECT_EQ(window->GetScreenPosition(), (YPoint{120, 130}));
  EXPECT_EQ(window->GetSize(), (YSize{300, 200}));
  EXPECT_FALSE(window->HasFlag(flags::kSaveSubControlState));
  EXPECT_TRUE(window->HasFlag(flags::kSaveWindowPosition));
  EXPECT_TRUE(window->HasFlag(flags::kLaidOut));
}

bool RefusingHeader(YControl&, YXMLItem&) { return false; }

TEST_F(StateTest, APresetHeaderThatRefusesStoresNothing) {
  LogControl* window = MakeStateWindow({300, 200});
  YControl::SetPresetHeaderHook(&RefusingHeader);
  YXMLItem preset;
  EXPECT_EQ(window->StorePreset(preset), 0);
  // The hook is set for the class as a whole, so it is removed before the last check and before
  // other tests store a preset.
  YControl::SetPresetHeaderHook(nullptr);
  EXPECT_EQ(preset.GetSubItemCount(), 0);
}

TEST_F(StateTest, AWindowNamedUpTheTreeWritesInsideTheDataFolder) {
  // The real path is needed because the comparison below is made on path texts, and a symbolic
  // link in the folder's path would make them differ.
  const std::filesystem::path data = std::filesystem::canonical(dataFolder.Native());
  for (const char* name : {"../x", "../../etc/passwd", "..", "a/b\\c d", ".hidden", ""}) {
    SCOPED_TRACE(name);
    LogControl* window = MakeStateWindow({300, 200});
    window->SetName(Wide(name));
    ASSERT_EQ(window->SaveWindowStateFile(), 0);
    const std::filesystem::path written = std::filesystem::weakly_canonical(Text(window->GetWindowStateFileName()));
    // A relative path that begins with ".." would lead out of the data folder. Calling rfind with
    // position 0 tests only the beginning of the text.
    const std::string relative = written.lexically_relative(data).string();
    EXPECT_TRUE(!relative.empty() && relative.rfind("..", 0) != 0) << written;
    EXPECT_EQ(written.filename().string().rfind("Window_", 0), 0u) << written;
    EXPECT_TRUE(std::filesystem::exists(written));
  }
  LogControl* window = MakeStateWindow({300, 200});
  window->SetName(Wide("../x"));
  EXPECT_EQ(std::filesystem::path(Text(window->GetWindowStateFileName())).filename(), "Window__x.winstate");
}

// Zero means success for both calls and 1 means nothing was read or written. A failed load, be it
// from garbage, an empty file or a folder, must leave the position at 5,6.
TEST_F(StateTest, TheStateFileRoundTripsAndBadFilesChangeNothing) {
  LogControl* window = MakeStateWindow({300, 200});
  window->SetName(YString::Literal("Editor"));
  EXPECT_EQ(window->LoadWindowStateFile(), 1);  // no file yet
  window->SetScreenPosition({210, 220});
  ASSERT_EQ(window->SaveWindowStateFile(), 0);

  YXMLItem read;
  read.LoadFromFile(window->GetWindowStateFileName());
  EXPECT_EQ(Text(read.GetName()), "ControlState");
  EXPECT_EQ(Attribute(read, "WindowPos"), "210,220");

  window->SetScreenPosition({0, 0});
  EXPECT_EQ(window->LoadWindowStateFile(), 0);
  EXPECT_EQ(window->GetScreenPosition(), (YPoint{210, 220}));

  const std::string path = Text(window->GetWindowStateFileName());
  // The stream is a temporary that closes at the end of its statement, so the content is on disk
  // before the load reads it.
  for (const std::string& content : {std::string("garbage that is no tree"), std::string()}) {
    { std::ofstream(path, std::ios::binary) << content; }
    window->SetScreenPosition({5, 6});
    EXPECT_EQ(window->LoadWindowStateFile(), 1);
    EXPECT_EQ(window->GetScreenPosition(), (YPoint{5, 6}));
  }
  // A folder where the file should be: writing fails quietly.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  // The entry inside keeps the folder from being removed like a file and replaced.
  std::filesystem::create_directory(path + "/inside");
  EXPECT_EQ(window->SaveWindowStateFile(), 1);
  EXPECT_EQ(window->LoadWindowStateFile(), 1);
}

TEST_F(StateTest, TheFirstLayoutReadsTheAutoSavedStateOnceAndClosingWritesIt) {
  {
    YXMLItem tree("ControlState");
    SetText(tree, "WindowPos", "333,222");
    SetText(tree, "WindowSize", "400,300");
    // The probe serves only to get the file name that belongs to "Auto"; the file must be there
    // before the real window has its first layout.
    LogControl* probe = MakeStateWindow({10, 10});
    probe->SetName(YString::Literal("Auto"));
    tree.SaveToFile(probe->GetWindowStateFileName(), true);
  }
  windows.push_back(std::make_unique<LogControl>(desktop, "Auto", &log));
  LogControl* window = windows.back().get();
  window->SetSize({300, 200});
  ASSERT_TRUE(window->CreateNativeWindow({100, 100, 399, 299}, false));
  window->SetFlag(flags::kResizableX, true);
  window->SetFlag(flags::kResizableY, true);
  window->SetFlag(flags::kAskStretchFlags, false);
  window->SetFlag(flags::kGrowToMinimal, false);
  window->LayoutWindow();
  EXPECT_TRUE(window->HasFlag(flags::kAutoStateLoaded));
  // Not centred: the saved place holds.
  EXPECT_EQ(window->GetScreenPosition(), (YPoint{333, 222}));
  EXPECT_EQ(window->GetSize(), (YSize{400, 300}));

  // The second layout must not read the file again, or the window would jump back to (333, 222).
  window->SetScreenPosition({50, 60});
  window->LayoutWindow();
  EXPECT_EQ(window->GetScreenPosition(), (YPoint{50, 60}));

  struct Case {
    bool onlyOnAcceptance;
    std::int32_t result;
    bool written;
  };
  for (const Case& c : {Case{false, 2, true}, Case{true, 2, false}, Case{true, 1, true}, Case{true, 0, true}}) {
    SCOPED_TRACE(c.result);
    // Each case starts without a file, so the file's existence shows what this one closing did.
    // With the flag on, results 0 and 1 write and 2 does not; with it off, 2 writes as well.
    std::filesystem::remove(Text(window->GetWindowStateFileName()));
    window->SetFlag(flags::kSaveOnlyOnResult, c.onlyOnAcceptance);
    window->SetModalResult(c.result);
    window->OnWindowClosed();
    EXPECT_EQ(YFile::Exists(window->GetWindowStateFileName()), c.written);
  }
  std::filesystem::remove(Text(window->GetWindowStateFileName()));
  window->SetFlag(flags::kAutoSaveState, false);
  window->SetModalResult(0);
  window->OnWindowClosed();
  EXPECT_FALSE(YFile::Exists(window->GetWindowStateFileName()));
}

// The expected place agrees with a count from the last pixels, (1919 - 200) / 2 = 859 and (1079 -
// 100) / 2 = 489, each rounded down.
TEST_F(StateTest, AWindowWithoutSavedStateIsStillCentredOnItsFirstLayout) {
  windows.push_back(std::make_unique<LogControl>(desktop, "Fresh", &log));
  LogControl* window = windows.back().get();
  window->SetSize({200, 100});
  ASSERT_TRUE(window->CreateNativeWindow({0, 0, 199, 99}, false));
  window->SetFlag(flags::kAskStretchFlags, false);
  window->LayoutWindow();
  EXPECT_EQ(window->GetScreenPosition(), (YPoint{859, 489}));
}

// The first layout leaves the maximised window alone. Once the vertical direction is no longer
// resizable, the next one restores the place and size from before MaximizeWindow.
TEST_F(StateTest, AMaximizedWindowThatCanNoLongerStaySoIsRestoredByTheLayout) {
  LogControl* window = MakeStateWindow({300, 200});
  window->SetScreenPosition({70, 80});
  window->MaximizeWindow();
  ASSERT_TRUE(window->IsWindowMaximized());
  window->LayoutWindow();
  EXPECT_TRUE(window->IsWindowMaximized());
  window->SetFlag(flags::kResizableY, false);
  window->LayoutWindow();
  EXPECT_FALSE(window->IsWindowMaximized());
  EXPECT_EQ(window->GetScreenPosition(), (YPoint{70, 80}));
  EXPECT_EQ(window->GetSize(), (YSize{300, 200}));
}

}  // namespace
