#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "gui/editors/graph/X11EnvelopeWindow.h"

// An envelope view in a real X11 window, edited through XTest: what the server shows equals the
// software drawer's golden, and drags, fine and snapped drags, the wheel, a double click, Ctrl+A
// with Delete and a Ctrl stroke land where the view's own mapping says.
namespace x11_graph_view_test {
namespace {

class X11GraphView : public X11EnvelopeWindow {
 protected:
  void SetUp() override {
    X11EnvelopeWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    OpenWindow("GraphViewWindow");
  }
  YPoint PixelOfPoint(std::int32_t index) {
    const YControlPoint& p = view.GetEnvelope()->GetPoint(index);
    return {static_cast<std::int32_t>(view.XToPixel(p.X)), static_cast<std::int32_t>(view.YToPixel(p.Y))};
  }
  void MoveTo(YPoint at) {
    input.MovePointer(kLeft + at.x, kTop + at.y);
    Settle(60);
  }
  // The modifier goes down after the press: an Alt press would be the editor's zoom rectangle.
  void Drag(YPoint from, YPoint to, const char* modifierKey = nullptr, bool modifierFirst = false) {
    MoveTo(from);
    if (modifierKey != nullptr && modifierFirst) input.Key(modifierKey, true);
    input.Button(1, true);
    Settle(60);
    if (modifierKey != nullptr && !modifierFirst) input.Key(modifierKey, true);
    Settle(30);
    for (int step = 1; step <= 4; ++step) MoveTo({from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
    input.Button(1, false);
    if (modifierKey != nullptr) input.Key(modifierKey, false);
    Settle(100);
  }
};

TEST_F(X11GraphView, ShowsTheGoldenAndEditsWhereTheMappingSays) {
  YBitmap screen;
  screen.SetSize(window->GetSize());
  ASSERT_TRUE(
      backend->ReadWindowPixels(system->GetWindowRecord(*window)->window.id, YBitmapWriter(screen).Pixels(), 400, 300));
  ExpectScreenMatchesGolden(screen, "graph_view_white", 0, "graph_view_white_x11");

  // A plain drag of point 2 by (+40, -30) leaves it at the release pixel's value.
  const YPoint two = PixelOfPoint(2);
  const YPoint release{two.x + 40, two.y - 30};
  Drag(two, release);
  EXPECT_NEAR(Envelope().GetPoint(2).X, view.PixelToX(*editor, release.x, false), 1e-9);
  EXPECT_NEAR(Envelope().GetPoint(2).Y, view.PixelToY(*editor, release.y, false), 1e-9);

  // Shift: each move is warped back, so four moves of 10, 20, 30 and 40 pixels from the press
  // make 100 pixels of a ten-thousandth of the span each.
  const double before = Envelope().GetPoint(2).X;
  Drag(PixelOfPoint(2), {PixelOfPoint(2).x + 40, PixelOfPoint(2).y}, "Shift_L");
  const double moved = Envelope().GetPoint(2).X - before;
  EXPECT_GT(moved, 0.0);
  EXPECT_LE(moved, 100 * 0.0001 + 1e-12);

  // Alt: the point lands on a grid value of the last paint; five units give the grid.
  Envelope().OverrideUnitsX = 5;
  view.UpdateMapping(*editor);
  window->RepaintNow();
  Settle(200);
  ASSERT_FALSE(editor->X.SnapValues.empty());
  Drag(PixelOfPoint(2), {PixelOfPoint(2).x - 23, PixelOfPoint(2).y + 17}, "Alt_L");
  const double fraction = Envelope().GetPoint(2).X;
  EXPECT_TRUE(std::any_of(editor->X.SnapValues.begin(), editor->X.SnapValues.end(),
                          [&](double v) { return std::fabs(v - fraction) < 1e-9; }))
      << fraction << " of " << testing::PrintToString(editor->X.SnapValues);

  // Two wheel notches over the smoothing bar of point 1 add 0.10.
  const double smooth = Envelope().GetPoint(1).SmoothX1;
  const YPoint one = PixelOfPoint(1);
  MoveTo({one.x + 3, one.y});
  input.Click(4);
  Settle(60);
  input.Click(4);
  Settle(100);
  EXPECT_NEAR(Envelope().GetPoint(1).SmoothX1, std::min(smooth + 0.10, 1.0), 1e-12);

  // A double click on the curve between points 0 and 1 inserts a point on it.
  const std::int32_t count = Envelope().GetCount();
  const double x = 0.1;
  YEnvelopeCurve curve;
  curve.Build(Envelope(), true, true);
  const YPoint onCurve{static_cast<std::int32_t>(view.XToPixel(x)),
                       static_cast<std::int32_t>(std::lround(view.YToPixel(curve.GetValue(view.PixelToX(
                           *editor, static_cast<std::int32_t>(view.XToPixel(x)), false)))))};
  MoveTo(onCurve);
  input.Click(1);
  Settle(30);
  input.Click(1);
  Settle(150);
  EXPECT_EQ(Envelope().GetCount(), count + 1);

  // Ctrl+A, then Delete removes every point but the locked one.
  // The keys reach the editor once its host lets it take the focus.
  MoveTo({200, 150});
  editor->SetFlag(flags::kTabStop, true);
  editor->SetFocus();
  ASSERT_EQ(editor->GetFocusedControl(), editor);
  input.Key("Control_L", true);
  input.Key("a", true);
  input.Key("a", false);
  Settle(100);
  input.Key("Control_L", false);
  Settle(60);
  input.Key("Delete", true);
  input.Key("Delete", false);
  Settle(150);
  EXPECT_EQ(Envelope().GetCount(), 1);

  // A Ctrl stroke draws points.
  Drag({100, 200}, {200, 100}, "Control_L", true);
  EXPECT_GT(Envelope().GetCount(), 1);
}

}  // namespace

}  // namespace x11_graph_view_test
