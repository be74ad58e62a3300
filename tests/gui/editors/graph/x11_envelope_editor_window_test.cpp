/*
 * Drives the editor window with real pointer input and checks the envelope from two sides: the
 * points it stores and the values sent out for them. A parameter set wraps the envelope and
 * registers with a host, and a log hangs on each parameter's SendEvent. Stored values are copied
 * before the window opens, and the log is emptied between drag and Cancel, so its final entries
 * date from after the drag.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "foundation/threads/YReadWriteLock.h"
#include "gui/controls/standard/YButton.h"
#include "gui/editors/graph/X11EnvelopeWindow.h"
#include "gui/editors/graph/YEnvelopeEditorWindow.h"
#include "modulation/parameters/YGraphPointParameter.h"
#include "modulation/parameters/YGraphPointParameterSet.h"
#include "support/HostRowOwner.h"

// The envelope editor window opened from a graph editor in a real X11 window: a point dragged
// through XTest moves, and Cancel puts every point back and tells the host each value it restored.
namespace x11_envelope_editor_window_test {
namespace {

// What the host heard last of each point parameter.
struct HostLog : YTrackedObject {
  // The static_cast holds because this handler is attached only to parameters of a
  // YGraphPointParameterSet.
  void OnSent(YParameterRecord& record) {
    const auto& parameter = static_cast<const YGraphPointParameter&>(*record.parameter);
    told[parameter.Index] = parameter.GetNormalized();
  }
  // A key exists only once its parameter was sent, so count() tells silence from a sent 0.0.
  std::map<std::int32_t, double> told;
};

class X11EnvelopeEditorWindow : public X11EnvelopeWindow {
 protected:
  static YPoint OnScreen(const YControl& control, YPoint at) {
    const YPoint origin = control.GetWindowPosition();
    const YPoint screen = control.GetWindow()->GetScreenPosition();
    return {screen.x + origin.x + at.x, screen.y + origin.y + at.y};
  }
};

TEST_F(X11EnvelopeEditorWindow, CancelPutsBackTheDraggedPointAndTellsTheHostEachValue) {
  OpenWindow("EnvelopeOpener");
  YReadWriteLock lock;
  YEnvelope edited;
  // The lock is declared before the envelope and so is destroyed after it, which keeps this
  // pointer valid for the envelope's whole life.
  edited.Lock = &lock;
  AddFivePoints(edited);
  HostRowOwner host;
  YGraphPointParameterSet points(edited, nullptr);
  points.Bind(&host, YString::Literal("Shape"));
  points.RegisterForHost(host);
  ASSERT_EQ(points.GetParameterCount(), 128);
  HostLog log;
  for (std::int32_t i = 0; i < points.GetParameterCount(); ++i)
    points.GetParameter(i).SendEvent.AddHandler(&log, &HostLog::OnSent);
  const std::int32_t fields = YGraphPointParameterSet::kFieldCount * edited.GetCount();
  std::vector<double> before;
  for (std::int32_t i = 0; i < fields; ++i) before.push_back(points.ReadStoredPoint(i));

  YEnvelopeEditorWindow shapeWindow(window.get(), YString::Literal("ShapeEditor"), YString::Literal("Shape"), edited);
  shapeWindow.ShowWindow();
  ASSERT_TRUE(ShowsUp(shapeWindow));
  const YGraphEditor::GraphView& shown = shapeWindow.GetView();
  const auto pixel = [&](double x, double y) {
    return OnScreen(*shapeWindow.GetGraph(), {static_cast<std::int32_t>(shown.XToPixel(x)),
                                              static_cast<std::int32_t>(shown.YToPixel(y))});
  };
  // The third point, from 0.4 up to about 0.8.
  const YPoint from = pixel(0.5, 0.4);
  const YPoint to = pixel(0.5, 0.8);
  input.MovePointer(from.x, from.y);
  Settle(60);
  input.Button(1, true);
  Settle(40);
  // Multiplying before dividing makes the last step land exactly on the target: 90 pixels give
  // offsets 22, 45, 67 and 90.
  for (int step = 1; step <= 4; ++step) {
    input.MovePointer(from.x, from.y + (to.y - from.y) * step / 4);
    Settle(40);
  }
  input.Button(1, false);
  // The drag must have reached the envelope before Cancel is pressed; with the point still at 0.4,
  // the later comparisons would pass without anything being restored.
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return edited.GetPoint(2).Y > 0.7; }, 3000)) << edited.GetPoint(2).Y;
  EXPECT_TRUE(shapeWindow.IsWindowShown());

  // Entries left from the drag would count as sent even if Cancel stayed silent.
  log.told.clear();
  const YButton& cancel = *shapeWindow.GetCancelButton();
  const YPoint press = OnScreen(cancel, {cancel.GetSize().width / 2, cancel.GetSize().height / 2});
  input.MovePointer(press.x, press.y);
  Settle(40);
  input.Click(1);
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return !shapeWindow.IsWindowShown(); }, 3000)) << "Cancel closes";
  ASSERT_EQ(edited.GetCount(), 5);
  EXPECT_EQ(edited.GetPoint(2).X, 0.5);
  EXPECT_EQ(edited.GetPoint(2).Y, 0.4);
  for (std::int32_t i = 0; i < fields; ++i) {
    // This has to come before the lookup below, because operator[] would insert 0.0 for a missing
    // key.
    ASSERT_EQ(log.told.count(i), 1u) << "the host hears of parameter " << i;
    EXPECT_EQ(log.told[i], before[std::size_t(i)]) << i;
  }
}

}  // namespace
}  // namespace x11_envelope_editor_window_test
