/*
 * Checks how controls behave once they are native top-level windows, from creation and ownership
 * through modal loops and placement to closing and tearing off. Tests act on the control, then
 * compare its own state with what the platform layer reports through system. A modal loop blocks
 * its caller, so whatever must happen inside one is started beforehand with a OneShot. The pixel
 * grid and the dialog service outlive a single test, so code that sets them also resets them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/base/YControlDialogService.h"
#include "gui/controls/base/YPopupWindow.h"
#include "gui/controls/base/YReparentOperation.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/windows/YTimer.h"
#include "support/StringPrinting.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/OneShot.h"

namespace {

struct TopLevelWindowTest : ControlTest {
  // A control under the desktop, made a top-level window owned by owner.
  LogControl* MakeTopLevel(YControl* owner, YPoint at = {}, YSize requested = {}, std::int32_t type = 3) {
    // The windows vector keeps ownership and tests use the raw pointer. The desktop is the parent;
    // owner is linked only by CreateTopLevelWindow, which leaves the window hidden.
    windows.push_back(std::make_unique<LogControl>(desktop, "T", &log));
    LogControl* control = windows.back().get();
    control->SetControlType(type);
    KeepHandPlaced(control);
    control->CreateTopLevelWindow(owner, YString("Title"), true, at, requested, false);
    return control;
  }
  bool Visible(YControl* window) { return system->IsWindowVisible(*window); }
};

// A requested size counts only together with a position other than 0, 0, and is then scaled: 120 x
// 80 at 10, 10 becomes 240 x 160. A width of 1 drops the whole request, height included, so the
// preset 40 x 30 stays, unscaled.
TEST_F(TopLevelWindowTest, CreatingAWindowSetsTypeSizeOwnerAndList) {
  struct Case {
    const char* name;
    std::int32_t type;
    YPoint at;
    YSize requested;
    std::int32_t typeAfter;
    YSize size;
  };
  // The style scales by 2; unplaced windows keep the layout's (here preset) size, at least 16.
  const Case cases[] = {
      {"a panel becomes a window", style::kLookPanel, {}, {}, style::kLookWindow, {40, 30}},
      {"a menu stays a menu", style::kLookMenu, {}, {}, style::kLookMenu, {40, 30}},
      {"placed with a size", style::kLookPanel, {10, 10}, {120, 80}, style::kLookWindow, {240, 160}},
      {"placed, width 1 keeps the layout's size", style::kLookPanel, {10, 10}, {1, 80}, style::kLookWindow, {40, 30}},
      {"at 0, 0 the size is ignored", style::kLookPanel, {0, 0}, {120, 80}, style::kLookWindow, {40, 30}},
  };
  TestStyle doubled(2.0);
  LogControl* owner = MakeWindow({300, 200});
  // Windows take their owner's style.
  owner->SetStyle(&doubled);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    windows.push_back(std::make_unique<LogControl>(desktop, "T", &log));
    LogControl* window = windows.back().get();
    window->SetControlType(c.type);
    KeepHandPlaced(window);
    window->SetSize({40, 30});
    window->CreateTopLevelWindow(owner, YString("Title"), true, c.at, c.requested, false);
    EXPECT_TRUE(window->HasNativeWindow());
    EXPECT_EQ(window->GetControlType(), c.typeAfter);
    EXPECT_EQ(window->GetSize(), c.size);
    EXPECT_EQ(window->GetCaptionType(), 3) << "caption type none becomes large";
    EXPECT_FALSE(window->HasFlag(flags::kVisible));
    EXPECT_EQ(window->GetOwnerWindow(), owner);
    EXPECT_EQ(owner->OwnedWindows().back(), window);
    EXPECT_TRUE(YWindows::Get()->IsTopLevelWindow(window));
  }
  // Even doubled, 3 x 3 would only reach 6 x 6, so the floor of 16 decides both sides here.
  LogControl* tiny = MakeTopLevel(nullptr, {5, 5}, {3, 3});
  EXPECT_EQ(tiny->GetSize(), (YSize{16, 16}));
  tiny->DestroyNativeWindow();
  EXPECT_FALSE(YWindows::Get()->IsTopLevelWindow(tiny));
}

// A result of 2 means the loop ended without EndModal: the window was closed, or there was no
// native window to run a loop for.
TEST_F(TopLevelWindowTest, ModalResults) {
  LogControl* owner = MakeWindow({300, 200});
  windows.push_back(std::make_unique<LogControl>(desktop, "N", &log));
  EXPECT_EQ(windows.back()->ShowModal(), 2) << "no native window";

  struct Case {
    const char* name;
    std::function<void(YControl&)> end;
    std::int32_t result;
  };
  const Case cases[] = {
      {"EndModal(0) still ends the loop", [](YControl& dialog) { dialog.EndModal(0); }, 0},
      {"EndModal(7)", [](YControl& dialog) { dialog.EndModal(7); }, 7},
      {"closing ends with 2", [](YControl& dialog) { dialog.CloseWindow(); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogControl* dialog = MakeTopLevel(owner);
    // The callback runs inside ShowModal's loop, so it has to be started first; ShowModal would
    // not return to a line that started it afterwards.
    OneShot end([&] { c.end(*dialog); });
    end.Start(1);
    EXPECT_EQ(dialog->ShowModal(), c.result);
    EXPECT_FALSE(Visible(dialog));
    EXPECT_FALSE(dialog->HasFlag(flags::kDialog));
    EXPECT_FALSE(dialog->HasFlag(flags::kShouldBeShown));
    EXPECT_TRUE(owner->HasFlag(flags::kActive));
  }
}

// The window named hidden is never shown, which tells restoring what was visible from showing
// every owned window. The grandchild belongs to shown, not to owner, so hiding and showing must
// travel down two levels.
TEST_F(TopLevelWindowTest, OwnedWindowsHideWithTheirOwnerAndOnlyTheShownOnesComeBack) {
  LogControl* owner = MakeWindow({300, 200});
  LogControl* shown = MakeTopLevel(owner);
  LogControl* hidden = MakeTopLevel(owner);
  LogControl* grandchild = MakeTopLevel(shown);
  owner->ShowWindow();
  shown->ShowWindow();
  grandchild->ShowWindow();
  ASSERT_TRUE(Visible(shown));
  EXPECT_FALSE(Visible(hidden));

  owner->HideWindow();
  EXPECT_FALSE(Visible(owner));
  EXPECT_FALSE(Visible(shown));
  EXPECT_FALSE(Visible(grandchild));

  owner->ShowWindow();
  EXPECT_TRUE(Visible(owner));
  EXPECT_TRUE(Visible(shown));
  EXPECT_TRUE(Visible(grandchild));
  EXPECT_FALSE(Visible(hidden));
}

// Two loops are nested: dialog's loop runs open, which starts inner's loop, which runs check.
// Activating the owner must then follow the chain owner, dialog, inner to its end. The loops
// unwind in reverse, inner first, because open ends dialog only after inner's ShowModal has
// returned.
TEST_F(TopLevelWindowTest, ActivatingAWindowWithAnOpenModalDialogActivatesTheDeepestDialog) {
  LogControl* owner = MakeWindow({300, 200});
  LogControl* dialog = MakeTopLevel(owner);
  LogControl* inner = MakeTopLevel(dialog);
  OneShot check([&] {
    // Both dialogs run: the inner one's loop is the innermost.
    owner->SetFlag(flags::kActive, false);
    // The flag was cleared just before, so finding it still clear shows that activation went to
    // the dialog and not to the owner.
    owner->ActivateWindow();
    EXPECT_EQ(system->GetForegroundControl(), inner);
    EXPECT_FALSE(owner->HasFlag(flags::kActive));
    EXPECT_FALSE(owner->IsInActiveModalChain());
    EXPECT_TRUE(inner->IsInActiveModalChain());
    inner->EndModal(1);
  });
  OneShot open([&] {
    check.Start(1);
    EXPECT_EQ(inner->ShowModal(), 1);
    dialog->EndModal(1);
  });
  open.Start(1);
  EXPECT_EQ(dialog->ShowModal(), 1);
  owner->ActivateWindow();
  EXPECT_EQ(system->GetForegroundControl(), owner);
  EXPECT_TRUE(owner->HasFlag(flags::kActive));
}

// A timer deletes windows while two nested loops run. Deleting owner must end both loops with 2,
// and the second case also deletes outer while its own ShowModal is still on the call stack, so
// that call has to return without reading the control again.
TEST_F(TopLevelWindowTest, DestroyingWindowsUnderRunningModalLoopsEndsThemWithoutTouchingThem) {
  struct Case {
    const char* name;
    bool deleteOuterDialog;
  };
  for (const Case c : {Case{"the owner window goes", false}, Case{"the outer dialog itself goes", true}}) {
    SCOPED_TRACE(c.name);
    // This window and outer are plain allocations, kept out of the fixture's vector, because the
    // callback may delete them and the vector would then delete them a second time.
    auto* owner = new LogControl(desktop, "O", &log);
    owner->SetSize({300, 200});
    ASSERT_TRUE(owner->CreateNativeWindow(true, false));
    owner->ShowWindow();
    auto* outer = new LogControl(desktop, "A", &log);
    outer->CreateTopLevelWindow(owner, YString("A"), true, {}, {}, false);
    LogControl* inner = MakeTopLevel(outer);
    std::int32_t innerResult = -1;
    OneShot destroy([&] {
      delete owner;
      if (c.deleteOuterDialog) delete outer;
    });
    OneShot open([&] {
      destroy.Start(1);
      innerResult = inner->ShowModal();
    });
    open.Start(1);
    EXPECT_EQ(outer->ShowModal(), 2);
    EXPECT_EQ(innerResult, 2);
    // Deleting a window clears the link in the windows it owned. If only the first owner goes,
    // inner still belongs to outer and outer has no owner; outer may be read in that case alone.
    EXPECT_EQ(inner->GetOwnerWindow(), c.deleteOuterDialog ? nullptr : outer);
    if (!c.deleteOuterDialog) {
      EXPECT_EQ(outer->GetOwnerWindow(), nullptr);
      delete outer;
    }
  }
}

// Nothing moves unless a side exceeds the work area, but then the other axis is pulled in too: 400
// x 2000 at 1800, 900 gets x = 1920 - 400 = 1520. On a grid, sides round up unless that would pass
// the area's edge: 300 becomes 301, while 1920 becomes 274 * 7 = 1918 instead of 1925, and 400 at
// x 1520 becomes 399 instead of 406.
TEST_F(TopLevelWindowTest, ApplyWindowRectPullsInAndCutsOnlyWindowsLargerThanTheWorkArea) {
  struct Case {
    const char* name;
    YPoint at;
    YSize size;
    YPoint placed;
    YSize kept;
    std::int32_t grid = 1;
  };
  // The work area is (0, 0) 1920 x 1080, which a pixel grid of 7 divides in neither direction.
  const Case cases[] = {
      {"twice as wide", {100, 50}, {3840, 300}, {0, 50}, {1920, 300}},
      {"taller and below", {10, 900}, {300, 2000}, {10, 0}, {300, 1080}},
      {"fits but half off-screen stays", {1800, 1000}, {400, 300}, {1800, 1000}, {400, 300}},
      {"on a grid, cut in width and rounded down", {100, 50}, {3840, 300}, {0, 50}, {1918, 301}, 7},
      {"on a grid, cut in height and rounded down", {10, 900}, {300, 2000}, {10, 0}, {301, 1078}, 7},
      {"on a grid, pulled in to the far edge and rounded down", {1800, 900}, {400, 2000}, {1520, 0}, {399, 1078}, 7},
      {"on a grid, as wide as the area and rounded down", {0, 0}, {1920, 100}, {0, 0}, {1918, 105}, 7},
      {"on a grid, fits and rounded up", {10, 10}, {101, 50}, {10, 10}, {105, 56}, 7},
  };
  LogControl* window = MakeWindow({100, 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YWindows::Get()->SetPixelGrid(c.grid);
    window->SetScreenPosition(c.at);
    window->SetSize(c.size);
    window->ApplyWindowRect();
    EXPECT_EQ(window->GetScreenPosition(), c.placed);
    EXPECT_EQ(window->GetSize(), c.kept);
    const YRect native = system->GetWindowRect(*window);
    // Native rectangles include their last pixel: x 0 with width 1918 ends at 1917.
    EXPECT_EQ(native, (YRect{c.placed.x, c.placed.y, c.placed.x + c.kept.width - 1, c.placed.y + c.kept.height - 1}));
  }
  // The grid belongs to the shared YWindows object and would otherwise carry over into later
  // tests.
  YWindows::Get()->SetPixelGrid(1);
}

// Creation and ApplyWindowRect both round up, and both write the result back to the control: on a
// grid of 4, 101 x 50 becomes 104 x 52. That 3 x 3 ends as 4 x 4 shows that the minimum of 16
// belongs to creation only.
TEST_F(TopLevelWindowTest, NativeWindowSizesLandOnThePixelGrid) {
  YWindows::Get()->SetPixelGrid(4);
  LogControl* made = MakeTopLevel(nullptr, {10, 10}, {101, 50});
  EXPECT_EQ(made->GetSize(), (YSize{104, 52}));
  EXPECT_EQ(system->GetWindowRect(*made).right - system->GetWindowRect(*made).left + 1, 104);
  const struct {
    YSize size;
    YSize kept;
  } cases[] = {{{101, 50}, {104, 52}}, {{120, 77}, {120, 80}}, {{3, 3}, {4, 4}}};
  for (const auto& c : cases) {
    made->SetSize(c.size);
    made->ApplyWindowRect();
    EXPECT_EQ(made->GetSize(), c.kept);
    const YRect native = system->GetWindowRect(*made);
    EXPECT_EQ(native.right - native.left + 1, c.kept.width);
    EXPECT_EQ(native.bottom - native.top + 1, c.kept.height);
  }
  // A grid below 2 leaves sizes alone.
  YWindows::Get()->SetPixelGrid(1);
  made->SetSize({101, 50});
  made->ApplyWindowRect();
  EXPECT_EQ(made->GetSize(), (YSize{101, 50}));
}

// The anchor's centre is at x = 400 + 50 + 20 = 470, less half the pop-up's width gives 370. Its
// top goes to the anchor's bottom, 300 + 20 + 20 = 340, or to the anchor's top, 320. The result is
// then pushed inside the work area: x 1770 becomes 1920 - 200 = 1720, y 1040 becomes 1080 - 100 =
// 980, and x -130 becomes 0.
TEST_F(TopLevelWindowTest, PlaceNextToCentresOnTheAnchorInsideTheWorkArea) {
  struct Case {
    const char* name;
    YPoint anchorWindowAt;
    bool below;
    YPoint placed;
  };
  // Anchor at (50, 20) 40 x 20 in its window; the pop-up is 200 x 100.
  const Case cases[] = {
      {"below, centred", {400, 300}, true, {400 + 70 - 100, 300 + 40}},
      {"on it", {400, 300}, false, {370, 320}},
      {"near the right edge", {1800, 100}, true, {1720, 140}},
      {"below the bottom edge", {400, 1000}, true, {370, 980}},
      {"left of the screen", {-100, 100}, true, {0, 140}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogControl* window = MakeWindow({300, 200});
    window->SetScreenPosition(c.anchorWindowAt);
    window->ApplyWindowRect();
    LogControl* anchor = Add(window, "X", {50, 20}, {40, 20});
    window->LayoutWindow();
    backend->SetPointerPosition({c.anchorWindowAt.x + 5, c.anchorWindowAt.y + 5});
    LogControl* popup = MakeTopLevel(window);
    popup->SetFlag(flags::kDetectMinimalWidth, false);
    popup->SetFlag(flags::kDetectMinimalHeight, false);
    popup->SetSize({200, 100});
    popup->PlaceNextTo(anchor, c.below);
    EXPECT_EQ(popup->GetScreenPosition(), c.placed);
    EXPECT_EQ(popup->GetSize(), (YSize{200, 100}));
  }
}

TEST_F(TopLevelWindowTest, EmbeddingIntoAHostWindow) {
  LogControl* editor = MakeWindow({300, 200});
  EXPECT_TRUE(editor->IsStandaloneWindow());
  const platform::NativeWindowId host = backend->AddForeignWindow();
  editor->SetHostWindow(host, 0);
  EXPECT_TRUE(editor->HasFlag(flags::kEmbedded));
  EXPECT_FALSE(editor->IsStandaloneWindow());
  // This position must not reach the native rectangle, which starts at 0, 0 whatever the control
  // stores.
  editor->SetScreenPosition({500, 400});
  editor->SetSize({320, 240});
  editor->ApplyWindowRect();
  EXPECT_EQ(system->GetWindowRect(*editor), (YRect{0, 0, 319, 239})) << "a hosted window only takes the size";
  editor->SetHostWindow(0, 0);
  EXPECT_FALSE(editor->HasFlag(flags::kEmbedded));
}

// Acts as the dialog service for as long as it lives: the constructor registers it and the
// destructor unregisters it, so its scope decides which queries reach it. It opens no box, records
// text and owner, and returns the preset answer, which QueryClose reads as no for 0 and yes for 1.
struct AnsweringDialogs : YControlDialogService {
  AnsweringDialogs() { SetControlDialogService(this); }
  ~AnsweringDialogs() { SetControlDialogService(nullptr); }
  void ShowErrorBox(YControl*, const YString&) override {}
  std::int32_t AskQuestion(YControl* owner, const YCaptionRef& question) override {
    asked.push_back(Printable(question.GetText()));
    owners.push_back(owner);
    return answer;
  }
  std::vector<std::string> asked;
  std::vector<YControl*> owners;
  std::int32_t answer = 0;
};

// The order matters: the first two queries run before a service exists and must not ask, so just
// the two made afterwards may appear in the record.
TEST_F(TopLevelWindowTest, QueryCloseAsksOnlyWithTheFlag) {
  LogControl* window = MakeWindow({300, 200});
  EXPECT_TRUE(window->QueryClose());
  window->SetFlag(flags::kAskBeforeClosing, true);
  EXPECT_TRUE(window->QueryClose()) << "without message boxes the answer is yes";
  AnsweringDialogs dialogs;
  EXPECT_FALSE(window->QueryClose());
  dialogs.answer = 1;
  EXPECT_TRUE(window->QueryClose());
  EXPECT_EQ(dialogs.asked, (std::vector<std::string>(2, "Are you sure you want to close the application?")));
  EXPECT_EQ(dialogs.owners[0], window);
}

TEST_F(TopLevelWindowTest, APopupWindowIsAnUncaptionedMenuOwnedByItsControlsWindow) {
  LogControl* window = MakeWindow({300, 200});
  LogControl* button = Add(window, "B", {10, 10}, {40, 20});
  auto popup = std::make_unique<YPopupWindow>(*button, YString("Menu"));
  EXPECT_TRUE(popup->HasNativeWindow());
  EXPECT_EQ(popup->GetOwnerWindow(), window);
  EXPECT_EQ(popup->GetControlType(), style::kLookMenu);
  EXPECT_EQ(popup->GetCaptionType(), 0);
  EXPECT_TRUE(popup->HasFlag(flags::kEndOnDeactivation));
  EXPECT_FALSE(popup->HasFlag(flags::kVisible));
  // Destruction has to take the pop-up off its owner's list, or the list would keep a dangling
  // pointer.
  popup.reset();
  EXPECT_TRUE(window->OwnedWindows().empty());
}

// Detach turns a child into a window of its own and Execute undoes it, restoring parent, place,
// caption type and control type. B is the middle one of three, so coming back at the end of the
// line would be noticed. The client control covers the other kind of place, a panel's single slot,
// which must be empty while the control is away.
TEST_F(TopLevelWindowTest, ATornOffControlComesBackToItsPlace) {
  LogControl* window = MakeWindow({300, 200});
  auto* line = new YLineLayout(window, YLineLayout::kVertical);
  std::vector<LogControl*> row;
  for (const char* label : {"A", "B", "C"}) {
    row.push_back(Add(window, label, {}, {40, 20}));
    line->AddControl(*row.back());
  }
  LogControl* panel = Add(window, "P", {0, 100}, {100, 50});
  LogControl* client = Add(panel, "X", {}, {100, 50});
  panel->SetClientControl(client);
  window->LayoutWindow();
  LogControl* b = row[1];
  b->SetCaptionType(1);
  const std::int32_t type = b->GetControlType();

  YReparentOperation tearOff;
  tearOff.Detach(*b, window, YString("Torn"));
  EXPECT_TRUE(b->IsWindow());
  EXPECT_TRUE(b->HasNativeWindow());
  EXPECT_EQ(b->GetOwnerWindow(), window);
  EXPECT_TRUE(Visible(b));
  EXPECT_EQ(line->GetControls(), (std::vector<YControl*>{row[0], row[2]}));
  // Moved while torn off, so that Execute has a position to remember for the next Detach by the
  // same operation.
  b->SetScreenPosition({640, 480});
  tearOff.Execute();
  EXPECT_FALSE(b->HasNativeWindow());
  EXPECT_EQ(b->GetParent(), window);
  EXPECT_EQ(b->GetWindow(), window);
  EXPECT_EQ(line->GetControls(), (std::vector<YControl*>{row[0], row[1], row[2]}));
  EXPECT_EQ(b->GetCaptionType(), 1);
  EXPECT_EQ(b->GetControlType(), type);
  EXPECT_TRUE(window->OwnedWindows().empty());

  // The second tear-off takes the remembered place.
  tearOff.Detach(*b, window, YString());
  EXPECT_EQ(b->GetScreenPosition(), (YPoint{640, 480}));
  tearOff.Execute();

  YReparentOperation clientTearOff;
  clientTearOff.Detach(*client, window, YString());
  EXPECT_EQ(panel->GetClientControl(), nullptr);
  clientTearOff.Execute();
  EXPECT_EQ(panel->GetClientControl(), client);
  EXPECT_EQ(client->GetParent(), panel);
}

// Each side is raised to the minimum by itself: 50 x 500 against 100 x 80 gives 100 x 500.
// SetFixedSize then replaces that minimum with the fixed size and clears the flags that allow
// resizing.
TEST_F(TopLevelWindowTest, ResizeAndFixedSize) {
  LogControl* window = MakeWindow({300, 200});
  window->SetMinimalSize({100, 80});
  window->ResizeWindow({50, 500});
  EXPECT_EQ(window->GetSize(), (YSize{100, 500}));
  window->ResizeWindow({0, 10});
  EXPECT_EQ(window->GetSize(), (YSize{100, 80}));
  window->SetFlag(flags::kSizeable, true);
  window->SetFixedSize({220, 140});
  EXPECT_EQ(window->GetSize(), (YSize{220, 140}));
  EXPECT_EQ(window->GetMinimalSize(), (YSize{220, 140}));
  EXPECT_FALSE(window->HasFlag(flags::kResizableX));
  EXPECT_FALSE(window->HasFlag(flags::kSizeable));
}

}  // namespace
