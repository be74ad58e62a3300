#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gui/controls/base/YWindowPaintTarget.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace {

// Records its painting as "label bg l,t,r,b" (the drawer's clip in its own coordinates) and
// "label paint".
class PaintLogControl : public LogControl {
 public:
  using LogControl::LogControl;
  bool PaintBackground(YDrawer& drawer) override {
    const YRect clip = drawer.GetClipRect();
    Write("bg " + std::to_string(clip.left) + "," + std::to_string(clip.top) + "," + std::to_string(clip.right) +
          "," + std::to_string(clip.bottom));
    return true;
  }
  void Paint(YDrawer&) override { Write("paint"); }
};

class ControlPaintTest : public ControlTest {
 protected:
  PaintLogControl* AddPainted(YControl* parent, const std::string& label, YPoint at, YSize size) {
    auto* control = new PaintLogControl(parent, label, &log);
    control->logged = {};
    control->Place(at, size);
    return control;
  }
  LogControl* PaintedWindow(YSize size) {
    LogControl* window = MakeWindow(size);
    window->SetControlType(0);
    window->logged = {};
    return window;
  }
  // A control in a panel of a window, all painted once.
  struct NestedControl {
    LogControl* window;
    PaintLogControl* panel;
    PaintLogControl* control;
  };
  NestedControl MakeNestedControl() {
    LogControl* window = PaintedWindow({100, 100});
    PaintLogControl* panel = AddPainted(window, "P", {0, 0}, {80, 80});
    PaintLogControl* control = AddPainted(panel, "C", {10, 10}, {20, 20});
    Settle(window);
    return {window, panel, control};
  }
  // The box around what the flush handed the window system (inclusive corners), taken out of its
  // record.
  YRect TakeNativeUpdate(YControl* window) {
    YWindowDrawer* record = YWindowSystem::GetWindowRecord(*window);
    const YRect update = record->update.GetBounds();
    record->update.Clear();
    return update;
  }
  // Paints the whole window until nothing is left dirty (the first paint sizes the back buffer,
  // which marks the surface once more).
  void Settle(YControl* window) {
    window->InvalidateAll();
    for (int i = 0; i < 3 && (i == 0 || window->IsDirty()); ++i) PaintOnce(window);
    TakeNativeUpdate(window);
  }
  void PaintOnce(YControl* window) {
    log.clear();
    window->FlushInvalidation();
    system->PaintNow(*window);
  }
};

TEST_F(ControlPaintTest, DirtyRectangleCollectsOneUnionPerWindowAndResetsOnFlush) {
  LogControl* window = PaintedWindow({300, 200});
  PaintLogControl* a = AddPainted(window, "A", {10, 20}, {30, 10});
  PaintLogControl* b = AddPainted(window, "B", {200, 150}, {40, 30});
  Settle(window);

  a->Invalidate();
  b->InvalidateRect({5, 5, 9, 9});
  EXPECT_TRUE(window->IsDirty());
  // Exclusive right and bottom edges in the window's coordinates.
  EXPECT_EQ(window->GetDirtyRect(), (YRect{10, 20, 210, 160}));
  window->FlushInvalidation();
  EXPECT_EQ(TakeNativeUpdate(window), (YRect{10, 20, 209, 159}));
  EXPECT_FALSE(window->IsDirty());
  EXPECT_EQ(window->GetDirtyRect(), (YRect{0, 0, -1, -1}));
  // A second flush without new invalidation hands over nothing.
  window->FlushInvalidation();
  EXPECT_TRUE(TakeNativeUpdate(window).IsEmpty());

  // Cut to the control's visible rectangle first; an area still pending is not marked again.
  a->Invalidate();
  EXPECT_FALSE(window->IsDirty());
  window->PropagatePaintArea(nullptr);
  a->InvalidateRect({-50, -50, 500, 500});
  EXPECT_EQ(window->GetDirtyRect(), (YRect{10, 20, 40, 30}));
}

TEST_F(ControlPaintTest, InvalidatingWhatIsNotShownChangesNothing) {
  struct Case {
    const char* name;
    void (*prepare)(YControl* window, YControl* control);
  };
  const Case cases[] = {
      {"hidden", [](YControl*, YControl* control) { control->SetVisible(false); }},
      {"hidden parent", [](YControl*, YControl* control) { control->GetParent()->SetVisible(false); }},
      {"collapsed to nothing",
       [](YControl*, YControl* control) {
         control->SetCollapsedSize({0, 0});
         control->ToggleCollapsed();
       }},
      {"window not laid out", [](YControl* window, YControl*) { window->SetFlag(flags::kLaidOut, false); }},
      // Placed again as a layout places them: the visible rectangle below keeps its width.
      {"cut away below its parent",
       [](YControl*, YControl* control) {
         control->Place({10, 90}, {20, 20});
         control->GetParent()->UpdatePlacement();
         control->UpdatePlacement();
       }},
      {"cut away right of its parent",
       [](YControl*, YControl* control) {
         control->Place({90, 10}, {20, 20});
         control->GetParent()->UpdatePlacement();
         control->UpdatePlacement();
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const NestedControl nested = MakeNestedControl();
    LogControl* window = nested.window;
    PaintLogControl* control = nested.control;
    test.prepare(window, control);
    Settle(window);
    const YRect before = control->GetPendingPaintArea();
    // The second finds what the first asked kept, or asks again where nothing shows.
    control->Invalidate();
    control->Invalidate();
    control->InvalidateRect({0, 0, 5, 5});
    EXPECT_FALSE(window->IsDirty());
    EXPECT_EQ(control->GetPendingPaintArea(), before);
    window->FlushInvalidation();
    EXPECT_TRUE(TakeNativeUpdate(window).IsEmpty());
  }
}

// What an invalidation found shown is not kept past a change of the tree: a control invalidated
// while shown and then hidden, by itself or by a control above it, marks nothing.
TEST_F(ControlPaintTest, AControlHiddenAfterAnInvalidationIsNotMarkedByTheNext) {
  struct Case {
    const char* name;
    void (*hide)(YControl* window, YControl* panel, YControl* control);
  };
  const Case cases[] = {
      {"hidden", [](YControl*, YControl*, YControl* control) { control->SetVisible(false); }},
      {"its parent's flag cleared", [](YControl*, YControl* panel, YControl*) { panel->SetFlag(flags::kVisible, false); }},
      {"moved under a hidden control",
       [](YControl* window, YControl*, YControl* control) {
         auto* hidden = new YControl(window, YString::Literal("H"));
         hidden->Place({0, 0}, {50, 50});
         hidden->SetFlag(flags::kVisible, false);
         control->Reparent(hidden);
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const NestedControl nested = MakeNestedControl();
    LogControl* window = nested.window;
    PaintLogControl* panel = nested.panel;
    PaintLogControl* control = nested.control;
    control->Invalidate();
    ASSERT_TRUE(window->IsDirty());
    Settle(window);
    test.hide(window, panel, control);
    Settle(window);
    const YRect before = control->GetPendingPaintArea();
    control->Invalidate();
    EXPECT_FALSE(window->IsDirty());
    EXPECT_EQ(control->GetPendingPaintArea(), before);
  }
}

TEST_F(ControlPaintTest, AnOpenGLWindowFlushesWholeAndKeepsNoAreas) {
  LogControl* window = PaintedWindow({120, 90});
  PaintLogControl* a = AddPainted(window, "A", {10, 10}, {5, 5});
  Settle(window);
  const YWindowPaintTarget* software = window->GetPaintTarget();
  window->BindOpenGLWindow(true);
  EXPECT_NE(window->GetPaintTarget(), software) << "a fresh paint target";
  EXPECT_TRUE(window->IsOpenGLWindow());
  a->InvalidateRect({0, 0, 1, 1});
  EXPECT_TRUE(window->IsDirty());
  EXPECT_TRUE(a->GetPendingPaintArea().IsEmpty());
  EXPECT_FALSE(a->PaintRect({0, 0, 1, 1}));
  window->FlushInvalidation();
  EXPECT_EQ(YWindowSystem::GetWindowRecord(*window)->update.GetBounds(), (YRect{0, 0, 119, 89}));
  // Every shown control is painted over its visible rectangle.
  log.clear();
  system->PaintNow(*window);
  EXPECT_EQ(Log(), "A:bg 0,0,4,4 A:paint");
}

TEST_F(ControlPaintTest, PaintDispatchPaintsOnlyWhatMeetsThePendingAreas) {
  LogControl* window = PaintedWindow({300, 200});
  PaintLogControl* panel = AddPainted(window, "P", {100, 100}, {100, 80});
  PaintLogControl* inner = AddPainted(panel, "I", {10, 10}, {20, 20});
  PaintLogControl* other = AddPainted(window, "O", {0, 0}, {50, 50});
  PaintLogControl* empty = AddPainted(window, "E", {0, 0}, {300, 200});
  empty->SetControlType(0);
  // Collapsed to its caption line, which the style measures.
  style.captionHeight = 10;
  PaintLogControl* folded = AddPainted(window, "F", {250, 0}, {40, 40});
  folded->SetCaptionType(style::kCaptionSmall);
  folded->ToggleCollapsed();
  (void)other;

  // The first paint after layout covers everything once; the control of type 0 is skipped and
  // the collapsed one gets its background only.
  window->InvalidateAll();
  PaintOnce(window);
  EXPECT_EQ(Log(), "P:bg 0,0,99,79 P:paint I:bg 0,0,19,19 I:paint O:bg 0,0,49,49 O:paint F:bg 0,0,39,9");

  // A grandchild's area: what lies under it is painted inside that area only, the distant
  // control not at all.
  inner->InvalidateRect({2, 3, 4, 5});
  PaintOnce(window);
  EXPECT_EQ(Log(), "P:bg 12,13,14,15 P:paint I:bg 2,3,4,5 I:paint");
}

// A window's caption moves what it holds below it: a child's repaint is cut where the child is,
// so it is painted whole, and what lies under it in that same area.
TEST_F(ControlPaintTest, AChildBelowTheWindowsCaptionIsRepaintedWholeInItsPlace) {
  style.captionHeight = 10;
  LogControl* window = PaintedWindow({300, 200});
  window->SetCaptionType(style::kCaptionSmall);
  PaintLogControl* panel = AddPainted(window, "P", {100, 100}, {60, 50});
  PaintLogControl* inner = AddPainted(panel, "I", {10, 10}, {20, 20});
  window->LayoutWindow();
  Settle(window);
  ASSERT_EQ(inner->GetWindowPosition().y, 120) << "below the caption";
  inner->Invalidate();
  PaintOnce(window);
  EXPECT_EQ(Log(), "P:bg 10,10,29,29 P:paint I:bg 0,0,19,19 I:paint");
}

// Two spots far apart are painted each on its own, with only what lies under them, and handed to
// the window system as two rectangles: a control between them is not painted, nor the box around
// both. Spots that meet become one.
TEST_F(ControlPaintTest, SpotsFarApartArePaintedAndFlushedOneByOne) {
  LogControl* window = PaintedWindow({300, 200});
  PaintLogControl* left = AddPainted(window, "L", {0, 0}, {20, 20});
  PaintLogControl* middle = AddPainted(window, "M", {100, 50}, {100, 100});
  PaintLogControl* right = AddPainted(window, "R", {270, 170}, {30, 30});
  Settle(window);
  (void)middle;

  left->Invalidate();
  right->InvalidateRect({0, 0, 9, 9});
  window->FlushInvalidation();
  const YRegion& update = YWindowSystem::GetWindowRecord(*window)->update;
  ASSERT_EQ(update.GetCount(), 2);
  EXPECT_EQ(update[0], (YRect{0, 0, 19, 19}));
  EXPECT_EQ(update[1], (YRect{270, 170, 279, 179}));
  log.clear();
  system->PaintNow(*window);
  EXPECT_EQ(Log(), "L:bg 0,0,19,19 L:paint R:bg 0,0,9,9 R:paint");

  left->InvalidateRect({10, 10, 19, 19});
  window->InvalidateRect({20, 20, 29, 29});
  window->FlushInvalidation();
  EXPECT_EQ(TakeNativeUpdate(window), (YRect{10, 10, 29, 29}));
  EXPECT_EQ(YWindowSystem::GetWindowRecord(*window)->update.GetCount(), 0);
}

// A window whose own look is translucent (a rounded corner's soft edge): its picture is the
// same after every paint, whole or in part, as the cleared surface under it never changes.
class TranslucentWindow : public LogControl {
 public:
  using LogControl::LogControl;
  bool PaintBackground(YDrawer& drawer) override {
    const YSize size = GetSize();
    drawer.FillRectangle({0, 0, size.width - 1, size.height - 1}, 0x80FF8040u, kPaintAlphaBlend);
    return true;
  }
};

TEST_F(ControlPaintTest, AWindowsTranslucentPixelsBlendOnceHoweverOftenItRepaints) {
  windows.push_back(std::make_unique<TranslucentWindow>(desktop, "W", &log));
  LogControl* window = windows.back().get();
  KeepHandPlaced(window);
  window->SetSize({40, 30});
  ASSERT_TRUE(window->CreateNativeWindow({0, 0, 39, 29}, false));
  window->LayoutWindow();
  window->ShowWindow();
  window->InvalidateAll();
  PaintOnce(window);
  YWindowDrawer* record = YWindowSystem::GetWindowRecord(*window);
  const std::uint32_t first = record->backBuffer.GetPixel(5, 5);
  EXPECT_NE(first & 0xFFFFFFu, 0u);
  for (const YRect& again : {YRect{0, 0, 39, 29}, YRect{2, 2, 9, 9}, YRect{0, 0, 39, 29}}) {
    window->InvalidateRect(again);
    PaintOnce(window);
    EXPECT_EQ(record->backBuffer.GetPixel(5, 5), first);
  }
}

TEST_F(ControlPaintTest, PaintTargetAreas) {
  LogControl* window = PaintedWindow({150, 100});
  PaintLogControl* c = AddPainted(window, "C", {100, 50}, {40, 40});
  YWindowPaintTarget& target = *window->GetPaintTarget();
  PaintOnce(window);

  // Moved by the control's window position into the window's area, cut to its visible rectangle.
  EXPECT_TRUE(target.AddPaintArea(*c, {0, 0, 9, 9}));
  EXPECT_TRUE(c->IsPaintPending());
  EXPECT_EQ(c->GetPendingPaintArea(), (YRect{0, 0, 9, 9}));
  EXPECT_EQ(window->GetPendingPaintArea(), (YRect{100, 50, 109, 59}));
  EXPECT_TRUE(target.AddPaintArea(*c, {30, 40, 60, 80}));
  EXPECT_EQ(window->GetPendingPaintArea(), (YRect{100, 50, 149, 99}));

  // Inside the pending area: nothing changes.
  EXPECT_FALSE(target.AddPaintArea(*c, {1, 1, 8, 8}));
  // An empty rectangle with corners outside leaves the area as it is but still counts.
  EXPECT_TRUE(target.AddPaintArea(*c, {70, 70, 65, 65}));
  EXPECT_EQ(c->GetPendingPaintArea(), (YRect{0, 0, 60, 80}));

  // The dispatch turns pending areas into paint clips and empties them.
  window->PropagatePaintArea(nullptr);
  EXPECT_FALSE(c->IsPaintPending());
  EXPECT_TRUE(c->IsPaintAreaValid());
  EXPECT_TRUE(c->GetPendingPaintArea().IsEmpty());
  EXPECT_EQ(c->GetPaintClip(), (YRect{0, 0, 60, 80}));

  // A drawer for measuring, without a surface.
  std::unique_ptr<YDrawer> drawer = target.CreateControlDrawer(*c);
  EXPECT_EQ(drawer->GetWidth(), 40);
  target.ReleaseControlDrawer(std::move(drawer));
}

// Paints its whole size in one colour and, when it has one, a spot of it in another.
class ColourBox : public YControl {
 public:
  ColourBox(YControl* parent, YPoint at, YSize size, std::uint32_t colour)
      : YControl(parent, YString::Literal("Box")), colour(colour) {
    Place(at, size);
  }
  bool PaintBackground(YDrawer& drawer) override {
    const YSize size = GetSize();
    drawer.FillRectangle({0, 0, size.width - 1, size.height - 1}, colour, kPaintCopy);
    if (!spot.IsEmpty()) drawer.FillRectangle(spot, spotColour, kPaintCopy);
    if (whilePainted) std::exchange(whilePainted, nullptr)();
    return true;
  }
  std::uint32_t colour;
  // Runs once, the next time it is painted.
  std::function<void()> whilePainted;
  YRect spot{0, 0, -1, -1};
  std::uint32_t spotColour = 0xFF10E010;
};

// A window of coloured boxes: a ground under everything, a panel with a nested box and one that
// reaches out of it, a box on its own far from them, and a grid of small cells, more than one
// flush's worth of recorded areas.
struct BoxScene {
  explicit BoxScene(YControl* window)
      : ground(new ColourBox(window, {0, 0}, {240, 180}, 0xFF808080)),
        panel(new ColourBox(window, {20, 20}, {120, 80}, 0xFF4060A0)),
        nested(new ColourBox(panel, {10, 10}, {30, 30}, 0xFFA06040)),
        clipped(new ColourBox(panel, {100, 60}, {50, 50}, 0xFF40A060)),
        loose(new ColourBox(window, {190, 20}, {30, 30}, 0xFFC0C040)) {
    for (int i = 0; i < 200; ++i) cells.push_back(new ColourBox(window, {i % 40 * 6, 120 + i / 40 * 6}, {5, 5}, 0xFF202020));
  }
  ColourBox* ground;
  ColourBox* panel;
  ColourBox* nested;
  ColourBox* clipped;
  ColourBox* loose;
  std::vector<ColourBox*> cells;
};

std::vector<std::uint32_t> Picture(const YBitmap& bitmap) {
  return {bitmap.GetPixels(), bitmap.GetPixels() + std::size_t(bitmap.GetWidth()) * std::size_t(bitmap.GetHeight())};
}

// However controls invalidate (nested, in part, cut by their parent, hidden, moved between two
// invalidations, many at once, from another thread, beside a paint area, which marks nothing dirty),
// one flush and the paint it asks for leave the picture a whole repaint paints, and every pixel
// that changed lies in what the flush handed the window system. An invalidation made while
// painting asks for one more flush and paint.
TEST_F(ControlPaintTest, EachWayOfInvalidatingPaintsWhatAWholeRepaintPaints) {
  struct Case {
    const char* name;
    std::function<void(BoxScene&)> change;
    int flushes = 1;
  };
  const Case cases[] = {
      {"a nested control",
       [](BoxScene& scene) {
         scene.nested->colour = 0xFFFF0000;
         scene.nested->Invalidate();
       }},
      {"a part of a control",
       [](BoxScene& scene) {
         scene.panel->spot = {60, 4, 75, 12};
         scene.panel->InvalidateRect(scene.panel->spot);
       }},
      {"a control cut by its parent",
       [](BoxScene& scene) {
         scene.clipped->colour = 0xFF00FFFF;
         scene.clipped->Invalidate();
       }},
      {"a hidden control", [](BoxScene& scene) { scene.loose->SetVisible(false); }},
      {"a control moved between two invalidations",
       [](BoxScene& scene) {
         scene.loose->Invalidate();
         scene.loose->Place({150, 40}, {30, 30});
         scene.loose->Invalidate();
       }},
      {"two controls far apart",
       [](BoxScene& scene) {
         scene.nested->colour = 0xFFFF00FF;
         scene.loose->colour = 0xFF0000FF;
         scene.nested->Invalidate();
         scene.loose->Invalidate();
       }},
      {"many controls at once",
       [](BoxScene& scene) {
         for (ColourBox* cell : scene.cells) {
           cell->colour = 0xFFFFFFFF - cell->GetWindowPosition().x * 0x10101u;
           cell->Invalidate();
         }
         scene.nested->colour = 0xFF00FF00;
         scene.nested->Invalidate();
       }},
      {"a control deleted after its invalidation",
       [](BoxScene& scene) {
         scene.loose->Invalidate();
         const YRect where{190, 20, 219, 49};
         delete scene.loose;
         scene.ground->InvalidateRect(where);
       }},
      {"a paint area beside an invalidation",
       [](BoxScene& scene) {
         scene.loose->PaintWhole();
         scene.nested->colour = 0xFF800000;
         scene.nested->Invalidate();
       }},
      {"from another thread",
       [](BoxScene& scene) {
         scene.clipped->colour = 0xFFFF8000;
         std::thread other([&] { scene.clipped->Invalidate(); });
         other.join();
       }},
      {"from another thread, then moved before the flush",
       [](BoxScene& scene) {
         scene.loose->colour = 0xFF8000FF;
         std::thread other([&] { scene.loose->Invalidate(); });
         other.join();
         scene.loose->Place({150, 40}, {30, 30});
       }},
      {"on a thread that became the GUI thread",
       [this](BoxScene& scene) {
         std::thread other([&] {
           system->AdoptGUIThread();
           scene.nested->colour = 0xFF0080FF;
           scene.nested->Invalidate();
         });
         other.join();
         system->AdoptGUIThread();
       }},
      {"during a paint, a control painted before",
       [](BoxScene& scene) {
         scene.loose->whilePainted = [&scene] {
           scene.nested->colour = 0xFFFFFF00;
           scene.nested->Invalidate();
         };
         scene.loose->Invalidate();
       },
       2},
      {"during a paint, many controls, from another thread",
       [](BoxScene& scene) {
         scene.loose->whilePainted = [&scene] {
           std::thread other([&] {
             for (ColourBox* cell : scene.cells) {
               cell->colour = 0xFF00C0C0;
               cell->Invalidate();
             }
           });
           other.join();
         };
         scene.loose->Invalidate();
       },
       2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    LogControl* window = PaintedWindow({240, 180});
    BoxScene scene(window);
    Settle(window);
    YWindowDrawer* record = YWindowSystem::GetWindowRecord(*window);
    const std::vector<std::uint32_t> before = Picture(record->backBuffer);

    test.change(scene);
    std::vector<YRegion> flushed;
    for (int flush = 0; flush < test.flushes; ++flush) {
      window->FlushInvalidation();
      flushed.push_back(record->update);
      system->PaintNow(*window);
    }
    EXPECT_FALSE(window->IsDirty()) << "nothing left to flush";
    const std::vector<std::uint32_t> painted = Picture(record->backBuffer);
    EXPECT_NE(painted, before) << "the change shows";
    auto inFlushed = [&](std::int32_t x, std::int32_t y) {
      for (const YRegion& each : flushed)
        if (each.Contains({x, y, x, y})) return true;
      return false;
    };
    for (std::int32_t y = 0; y < 180; ++y)
      for (std::int32_t x = 0; x < 240; ++x)
        if (painted[std::size_t(y * 240 + x)] != before[std::size_t(y * 240 + x)] && !inFlushed(x, y))
          ADD_FAILURE() << "changed outside the flushed area at " << x << "," << y;

    window->InvalidateAll();
    PaintOnce(window);
    EXPECT_EQ(painted, Picture(record->backBuffer)) << "the whole repaint";
  }
}

class ControlPaintThreads : public ControlPaintTest {};

// Another thread invalidates each cell once while the GUI thread invalidates two spots far apart
// and flushes and paints them over and over: once both are done, what is left flushed and painted
// leaves every cell in its new colour, as a whole repaint does.
TEST_F(ControlPaintThreads, AnotherThreadsInvalidationsDuringPaintsAreAllPainted) {
  LogControl* window = PaintedWindow({240, 180});
  BoxScene scene(window);
  Settle(window);
  YWindowDrawer* record = YWindowSystem::GetWindowRecord(*window);
  for (ColourBox* cell : scene.cells) cell->colour = 0xFF20E0E0;
  std::atomic<bool> done{false};
  std::thread other([&] {
    for (ColourBox* cell : scene.cells) {
      cell->Invalidate();
      std::this_thread::yield();
    }
    done = true;
  });
  for (int paints = 0; !done || paints < 20; ++paints) {
    scene.nested->Invalidate();
    scene.loose->Invalidate();
    window->FlushInvalidation();
    system->PaintNow(*window);
  }
  other.join();
  for (int i = 0; i < 3 && window->IsDirty(); ++i) PaintOnce(window);
  const std::vector<std::uint32_t> painted = Picture(record->backBuffer);
  window->InvalidateAll();
  PaintOnce(window);
  EXPECT_EQ(painted, Picture(record->backBuffer));
}

TEST_F(ControlPaintTest, TheTimerFlushPaintsOncePerTick) {
  LogControl* window = PaintedWindow({100, 100});
  PaintLogControl* child = AddPainted(window, "A", {0, 0}, {10, 10});
  YWindows::Get()->AddTopLevelWindow(window);
  PaintOnce(window);
  log.clear();
  for (int i = 0; i < 3; ++i) child->Invalidate();
  YWindows::Get()->OnTimer();
  system->PaintNow(*window);
  EXPECT_EQ(Log(), "A:bg 0,0,9,9 A:paint");
  log.clear();
  YWindows::Get()->OnTimer();
  system->PaintNow(*window);
  EXPECT_EQ(Log(), "");
  child->RepaintNow();
  EXPECT_EQ(Log(), "A:bg 0,0,9,9 A:paint");
  YWindows::Get()->RemoveTopLevelWindow(window);
}

}  // namespace
