/*
 * Tests how mouse input edits the bands of an equalizer layer: picking, selecting, dragging, width
 * and gain handles, the wheel, rubber bands, cursors, and saving and loading. Input events go
 * through the editor, and the tests then read the bands, the layer's pointer state and the event
 * log. Some events are raised during the input itself, while clicks and context requests wait in
 * the GUI queue until it is drained, so the point at which the log is read matters. Handle and hit
 * distances are in pixels from the band's point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dsp/filters/BandWidth.h"
#include "foundation/threads/YReadWriteLock.h"
#include "gui/editors/equalizer/BandLayerFixtures.h"
#include "gui/editors/equalizer/YEqResponseBandLayer.h"
#include "gui/windows/CursorKinds.h"
#include "support/Trees.h"

namespace {

// The two bands almost cover each other. An enabled band wins over a disabled one, the lower index
// wins between enabled ones, and with both disabled the last is picked.
TEST_F(BandLayerTest, APressPicksTheFirstEnabledBandUnderThePointerElseTheLastOne) {
  struct Row {
    bool firstEnabled, secondEnabled;
    std::int32_t picked;
  };
  for (const Row& row : {Row{false, true, 1}, Row{true, true, 0}, Row{false, false, 1}}) {
    layer.Bands.Bands.clear();
    AddBand(3.0, 0.0, 0, row.firstEnabled);
    AddBand(3.0, 1.0, 0, row.secondEnabled);
    EXPECT_EQ(layer.HitBand(At(0)), row.picked);
  }
  // Hit tests truncate: 3r/2 = 12 pixels away on both axes still hits, 13 misses.
  const YPoint p = At(0);
  EXPECT_EQ(layer.HitBand({p.x + 12, p.y - 12}), 1);
  // Leaves band 0 alone, so that the miss at 13 pixels is measured from one point.
  layer.Bands.Bands.resize(1);
  EXPECT_EQ(layer.HitBand({p.x + 13, p.y}), -1);
}

TEST_F(BandLayerTest, ClicksSelectAndRaiseTheirEventsInOrder) {
  AddBand(2.0, 0.0);
  AddBand(3.0, 0.0);
  AddBand(4.0, 0.0);
  BandEventLog log(layer);
  // Neither an index nor the −1 written at the release, so both later values show that the layer
  // wrote them.
  std::int32_t edited = -5;
  layer.EditedBandIndex = &edited;
  EXPECT_EQ(Input(YInputEvent::kLeftDown, At(1)), 1);
  EXPECT_EQ(edited, 1);
  // The click is not in the log yet: it is posted, and arrives when the queue is drained.
  EXPECT_EQ(log.Text(), "changed 1, drag 1, selected 1");
  DrainGuiQueue();
  EXPECT_EQ(log.Text(), "changed 1, drag 1, selected 1, clicked 1");
  Input(YInputEvent::kLeftUp, At(1));
  EXPECT_EQ(edited, -1);
  // Shift adds to the selection and toggles, without the selected event.
  log.entries.clear();
  Input(YInputEvent::kLeftDown, At(2), YInputEvent::kShift);
  Input(YInputEvent::kLeftUp, At(2), YInputEvent::kShift);
  Input(YInputEvent::kLeftDown, At(0), YInputEvent::kShift);
  Input(YInputEvent::kLeftUp, At(0), YInputEvent::kShift);
  EXPECT_TRUE(layer.Bands[0].Selected && layer.Bands[1].Selected && layer.Bands[2].Selected);
  // A second Shift press on the same band takes it out of the selection again.
  Input(YInputEvent::kLeftDown, At(0), YInputEvent::kShift);
  Input(YInputEvent::kLeftUp, At(0), YInputEvent::kShift);
  EXPECT_FALSE(layer.Bands[0].Selected);
  EXPECT_EQ(log.Text().find("selected"), std::string::npos);
  // A plain click on a band of the selection keeps it.
  Input(YInputEvent::kLeftDown, At(1));
  Input(YInputEvent::kLeftUp, At(1));
  EXPECT_TRUE(layer.Bands[1].Selected && layer.Bands[2].Selected);
  // Empty space deselects all.
  Input(YInputEvent::kLeftDown, {At(0).x, At(0).y - 100});
  EXPECT_FALSE(layer.Bands[1].Selected || layer.Bands[2].Selected);
}

// The drag's offset is applied to the selected bands one by one and each result is clamped. Were
// the selection clamped as a whole, band 1 would stop after the 4 dB that band 0 has left.
TEST_F(BandLayerTest, ASelectionMovesTogetherAndEachBandIsHeldToTheRangeOnItsOwn) {
  AddBand(2.0, 20.0).Selected = true;
  AddBand(3.0, 0.0).Selected = true;
  const YPoint from = At(1);
  // Up by 60 pixels: far more than the 4 dB left to the first band.
  Drag(from, {from.x, from.y - 60});
  // Screen rows grow downwards while decibels grow upwards, so the units per pixel are negative
  // and the sign is turned.
  const double moved = 60 * -layer.MappingY.unitsPerPixel;
  EXPECT_NEAR(layer.Bands[1].Y, moved, 1e-9);
  EXPECT_EQ(layer.Bands[0].Y, 24.0);
  EXPECT_NEAR(layer.Bands[0].X, 2.0, 1e-12);
  // Past the end of the range the band stays at the end.
  Drag(At(1), {At(1).x + 1000, At(1).y});
  EXPECT_EQ(layer.Bands[1].X, layer.Bands.MaxX);
}

// Shift holds X and Alt holds Y. Ctrl moves by 0.0005 of the range per pixel in place of the
// mapping: 10 pixels give 3 × 0.005 = 0.015 in X and 48 × 0.005 = 0.24 dB in Y.
TEST_F(BandLayerTest, ModifiersKeepAnAxisAndCtrlMakesTheDragFineWithThePointerHeld) {
  struct Row {
    std::uint8_t modifiers;
    bool xMoves, yMoves;
    double xPerPixel;  // 0: by the mapping
  };
  const double spanX = 3.0;
  for (const Row& row : {Row{0, true, true, 0}, Row{YInputEvent::kShift, false, true, 0},
                         Row{YInputEvent::kAlt, true, false, 0}, Row{YInputEvent::kControl, true, true, spanX * 0.0005}}) {
    layer.Bands.Bands.clear();
    AddBand(3.0, 0.0);
    // The warps are counted per row, so those of the previous row have to go first.
    backend->ClearLog();
    const YPoint from = At(0);
    Input(YInputEvent::kLeftDown, from);
    Input(YInputEvent::kMouseMove, {from.x + 10, from.y - 10}, row.modifiers);
    const double dx = layer.Bands[0].X - 3.0;
    EXPECT_EQ(dx != 0, row.xMoves) << int(row.modifiers);
    EXPECT_EQ(layer.Bands[0].Y != 0, row.yMoves) << int(row.modifiers);
    if (row.xPerPixel > 0) {
      EXPECT_NEAR(dx, 10 * row.xPerPixel, 1e-12);
      EXPECT_NEAR(layer.Bands[0].Y, 10 * 48 * 0.0005, 1e-12);
      // The pointer went back to where the drag was: one warp, to the press position on the screen.
      ASSERT_EQ(Warps().size(), 1u);
      // The 100 added to both coordinates turns a position in the editor into one on the screen.
      EXPECT_EQ(Warps()[0], "warp " + std::to_string(100 + from.x) + "," + std::to_string(100 + from.y));
    } else {
      EXPECT_TRUE(Warps().empty());
    }
    Input(YInputEvent::kLeftUp, {from.x + 10, from.y - 10});
  }
}

// With both keys held a vertical move changes the width and leaves the gain alone, and the listen
// flag is set until the release. Type 6 has no width, so neither happens.
TEST_F(BandLayerTest, AltShiftListensAndChangesTheWidthOnlyOnTypesWithAWidth) {
  std::uint8_t listening = 0;
  layer.ListenFlag = &listening;
  struct Row {
    std::int32_t type;
    bool listens;
  };
  for (const Row& row : {Row{0, true}, Row{6, false}}) {
    layer.Bands.Bands.clear();
    AddBand(3.0, 0.0, row.type);
    const YPoint from = At(0);
    Input(YInputEvent::kLeftDown, from);
    Input(YInputEvent::kMouseMove, {from.x, from.y + 10}, YInputEvent::kAlt | YInputEvent::kShift);
    EXPECT_EQ(listening != 0, row.listens) << row.type;
    EXPECT_EQ(layer.Bands[0].Width != DefaultBandWidth, row.listens) << row.type;
    EXPECT_NEAR(layer.Bands[0].Y, 0.0, 1e-12);
    Input(YInputEvent::kLeftUp, from);
    EXPECT_EQ(listening, 0);
  }
}

// A handle stands 18 pixels from the point at width 0 and 58 at width 1, so one pixel is 1 / 40 =
// 0.025 of width.
TEST_F(BandLayerTest, WidthHandleDragsAndWheelStepsChangeTheWidth) {
  AddBand(3.0, 0.0).Width = 0.0;
  const YPoint p = At(0);
  // The right handle sits near + 0 pixels right of the point; drag it 200 pixels away.
  const YPoint handle{p.x + 18, p.y};
  Input(YInputEvent::kLeftDown, handle);
  EXPECT_EQ(layer.Pointers[0].widthHandleBand, 0);
  Input(YInputEvent::kMouseMove, {handle.x + 200, handle.y});
  // 200 pixels would be a width of 5, which is held to 1.
  EXPECT_EQ(layer.Bands[0].Width, 1.0);
  Input(YInputEvent::kLeftUp, handle);
  // Back to 0, so that the handle is again where the next press expects it.
  layer.Bands[0].Width = 0.0;
  Input(YInputEvent::kLeftDown, handle);
  Input(YInputEvent::kMouseMove, {handle.x + 200, handle.y}, YInputEvent::kControl);
  // Ctrl counts 0.0005 a pixel here too: 200 × 0.0005 = 0.1.
  EXPECT_NEAR(layer.Bands[0].Width, 0.1, 1e-12);
  Input(YInputEvent::kLeftUp, handle);

  struct Row {
    std::int32_t delta;
    std::uint8_t modifiers;
    double change;
  };
  // A wheel delta of 120 counts as one pixel of handle travel. A delta of 30 still makes a whole
  // step, Ctrl makes the step 0.0005, and Alt leaves the width alone.
  const double pixel = 1.0 / (58 - 18);
  for (const Row& row : {Row{120, 0, pixel}, Row{240, 0, 2 * pixel}, Row{30, 0, pixel}, Row{-120, 0, -pixel},
                         Row{120, YInputEvent::kControl, 0.0005}, Row{120, YInputEvent::kAlt, 0.0}}) {
    // Starts from the middle for each row, so that neither the limits nor the previous step affect
    // the change.
    layer.Bands[0].Width = 0.5;
    Input(YInputEvent::kWheel, p, row.modifiers, row.delta);
    EXPECT_NEAR(layer.Bands[0].Width, 0.5 + row.change, 1e-12) << row.delta << " " << int(row.modifiers);
  }
}

TEST_F(BandLayerTest, RightClicksPostTheContextOrResetAHandle) {
  YEqBand& band = AddBand(3.0, 0.0);
  band.Width = 0.2;
  band.DynamicsPart = {true, 12.0};
  BandEventLog log(layer);
  const YPoint p = At(0);
  Input(YInputEvent::kRightDown, p);
  Input(YInputEvent::kRightUp, p);
  // Nothing is logged by the press and release themselves; the context event is posted to the
  // queue.
  EXPECT_TRUE(log.entries.empty());
  DrainGuiQueue();
  EXPECT_EQ(log.Text(), "context 0");
  EXPECT_EQ(band.Width, 0.2);
  // On the width handle: the width whose text is "Q 0.71".
  const YPoint widthHandle{p.x + 30, p.y};
  Input(YInputEvent::kRightDown, widthHandle);
  Input(YInputEvent::kRightUp, widthHandle);
  EXPECT_EQ(band.Width, DefaultBandWidth);
  EXPECT_EQ(Printable(YEqBandLayer::GetWidthText(band.Width)), "Q 0.71");
  // On the dynamic-gain handle: 0 dB.
  const YPoint gainHandle{p.x, p.y - 30};
  Input(YInputEvent::kRightDown, gainHandle);
  Input(YInputEvent::kRightUp, gainHandle);
  EXPECT_EQ(band.DynamicsPart.Gain, 0.0);
  // Without dynamic-gain handles nothing there is hit.
  band.DynamicsPart.Gain = 5.0;
  // The gain part is still enabled with 5 dB, so it is the missing flag that stops the hit.
  layer.HandleFlags &= ~YEqBandLayer::kDynamicHandles;
  EXPECT_EQ(layer.HitDynamicGainHandle(gainHandle, nullptr), -1);
}

// A double click on a selected band switches the selection off together. On empty space it brings
// back one disabled band, the nearest, and moves it towards the pointer.
TEST_F(BandLayerTest, DoubleClicksToggleSpreadAndBringBackTheNearestDisabledBand) {
  AddBand(2.0, 0.0).Selected = true;
  AddBand(3.0, 0.0).Selected = true;
  YEqBand& off = AddBand(4.0, -20.0, 5, false);
  off.Width = 0.1;
  BandEventLog log(layer);
  Input(YInputEvent::kLeftDoubleClick, At(0));
  EXPECT_FALSE(layer.Bands[0].Enabled);
  EXPECT_FALSE(layer.Bands[1].Enabled);
  EXPECT_EQ(log.entries.front(), "enabled 0");
  // On empty space the nearest disabled band (band 0 at 2.0, not band 2) comes back as a Peak.
  log.entries.clear();
  const YPoint empty{At(0).x + 30, At(0).y - 60};
  EXPECT_EQ(Input(YInputEvent::kLeftDoubleClick, empty), 1);
  EXPECT_TRUE(layer.Bands[0].Enabled);
  // The click was 60 pixels above the 0 dB row, so a positive gain shows that the band moved up to
  // it.
  EXPECT_GT(layer.Bands[0].Y, 0.0);
  EXPECT_EQ(log.Text(), "enabled 0");
  // The double click also begins a drag of the band it brought back, which the release below ends.
  EXPECT_EQ(layer.Pointers[0].draggedBand, 0);
  Input(YInputEvent::kLeftUp, empty);
  // The far band is reset to defaults when it is the nearest.
  layer.Bands[1].Enabled = true;
  // 15 pixels off on both axes is past the 12 that still hit a band, so this counts as empty
  // space.
  Input(YInputEvent::kLeftDoubleClick, {At(2).x + 15, At(2).y + 15});
  EXPECT_TRUE(off.Enabled);
  EXPECT_EQ(off.Type, 0);
  EXPECT_EQ(off.Width, DefaultBandWidth);
  // With every band enabled a double click on empty space is not used.
  EXPECT_EQ(Input(YInputEvent::kLeftDoubleClick, {At(1).x, At(1).y - 80}), 0);
}

// A double click on a handle resets that handle's value and leaves the other value and the enabled
// state alone.
TEST_F(BandLayerTest, DoubleClicksOnTheHandlesPutTheWidthAndTheDynamicGainBack) {
  YEqBand& band = AddBand(3.0, 0.0);
  band.Width = 0.2;
  band.DynamicsPart = {true, 12.0};
  BandEventLog log(layer);
  const YPoint p = At(0);
  EXPECT_EQ(Input(YInputEvent::kLeftDoubleClick, {p.x + 30, p.y}), 1);
  EXPECT_EQ(band.Width, DefaultBandWidth);
  EXPECT_EQ(band.DynamicsPart.Gain, 12.0);
  EXPECT_EQ(Input(YInputEvent::kLeftDoubleClick, {p.x, p.y - 30}), 1);
  EXPECT_EQ(band.DynamicsPart.Gain, 0.0);
  EXPECT_EQ(band.Width, DefaultBandWidth);
  EXPECT_TRUE(band.Enabled);
  DrainGuiQueue();
  // Drained first, so that a posted click or context event would show up here as well.
  EXPECT_EQ(log.Text(), "changed 0, changed 0");
}

// A press on empty space starts a rubber band, and the selection follows while the pointer moves.
// Band 2 lies inside the rectangle and stays out because it is disabled; band 3 is simply outside.
TEST_F(BandLayerTest, RubberBandSelectsTheEnabledBandsInsideAndNeedsNoModifier) {
  AddBand(2.0, 0.0);
  AddBand(2.5, 5.0);
  AddBand(2.7, 3.0, 0, false);
  AddBand(4.0, 0.0);
  const YPoint a{At(0).x - 20, At(1).y - 20};
  const YPoint b{At(1).x + 40, At(0).y + 20};
  Input(YInputEvent::kLeftDown, a);
  EXPECT_TRUE(layer.Pointers[0].rubberBand);
  Input(YInputEvent::kMouseMove, b);
  EXPECT_TRUE(layer.Bands[0].Selected);
  EXPECT_TRUE(layer.Bands[1].Selected);
  EXPECT_FALSE(layer.Bands[2].Selected);
  EXPECT_FALSE(layer.Bands[3].Selected);
  Input(YInputEvent::kLeftUp, b);
  for (std::uint8_t modifiers : {YInputEvent::kControl, YInputEvent::kShift}) {
    Input(YInputEvent::kLeftDown, a, modifiers);
    EXPECT_FALSE(layer.Pointers[0].rubberBand) << int(modifiers);
    // The press still clears the earlier selection, though it draws no rubber band.
    EXPECT_FALSE(layer.Bands[0].Selected);
    Input(YInputEvent::kLeftUp, a, modifiers);
  }
  // Without bands a press is not used and draws no rubber band.
  layer.Bands.Bands.clear();
  EXPECT_EQ(Input(YInputEvent::kLeftDown, a), 0);
  EXPECT_FALSE(layer.Pointers[0].rubberBand);
  EXPECT_EQ(Input(YInputEvent::kLeftDoubleClick, a), 0);
}

// Changes are remembered until the release for a limited number of bands. Index 300 is beyond that
// number, so its change is reported during the move even with reporting at once switched off.
TEST_F(BandLayerTest, ChangesAreCollectedForTheReleaseOrRaisedAtOnceBeyondTheTrackedBands) {
  for (std::int32_t i = 0; i < 301; ++i) AddBand(2.0 + i * 0.001, -20.0);
  // Moves band 0 away from the crowd around 2.0 to 2.3, so that the press picks it and no
  // neighbour.
  layer.Bands[0].X = 4.0;
  YEqBand& far = layer.Bands[300];
  far.X = 3.0, far.Y = 0.0;
  far.Selected = true;
  layer.Bands[0].Selected = true;
  BandEventLog log(layer);
  layer.BehaviourFlags &= ~YEqBandLayer::kReportAtOnce;
  // Drag band 0: band 300 moves with it and is reported at once; band 0 at the release.
  Input(YInputEvent::kLeftDown, At(0));
  // The press raises events of its own, which would hide what the move adds.
  log.entries.clear();
  Input(YInputEvent::kMouseMove, {At(0).x - 10, At(0).y});
  EXPECT_EQ(log.Text(), "changed 300");
  Input(YInputEvent::kLeftUp, At(0));
  // The release adds band 0 and does not repeat band 300, which was already reported.
  EXPECT_EQ(log.Text(), "changed 300, changed 0");
  // Reporting at once: every move raises both.
  layer.BehaviourFlags |= YEqBandLayer::kReportAtOnce;
  Input(YInputEvent::kLeftDown, At(0));
  log.entries.clear();
  Input(YInputEvent::kMouseMove, {At(0).x - 10, At(0).y});
  EXPECT_EQ(log.Text(), "changed 0, changed 300");
}

TEST_F(BandLayerTest, HandlersMayTakeTheBandLockAndPointerNumbersBeyondFifteenAreIgnored) {
  YReadWriteLock lock;
  layer.DataLock = &lock;
  AddBand(3.0, 0.0);
  BandEventLog log(layer);
  std::int32_t took = 0;
  log.whileRaised = [&] {
    // Runs inside the handler, while the layer is raising the event. The lock is given back at
    // once, so the layer can take it again.
    if (lock.Lock(false, true)) {
      ++took;
      lock.Unlock(true);
    }
  };
  const YPoint p = At(0);
  Input(YInputEvent::kLeftDown, p);
  Input(YInputEvent::kMouseMove, {p.x + 5, p.y});
  Input(YInputEvent::kLeftUp, {p.x + 5, p.y});
  EXPECT_EQ(took, std::int32_t(log.entries.size()));
  // Makes sure the equality above compares real events and not 0 with 0; the press alone raises
  // three.
  EXPECT_GE(took, 3);
  const double x = layer.Bands[0].X;
  // Slot 16 is the first one ignored: the press is reported as unused, and the move after it must
  // not drag the band.
  EXPECT_EQ(Input(YInputEvent::kLeftDown, At(0), 0, 0, 16), 0);
  Input(YInputEvent::kMouseMove, {At(0).x + 50, At(0).y}, 0, 0, 16);
  EXPECT_EQ(layer.Bands[0].X, x);
}

// The point shows the move cursor, the width handle beside it left and right, and the gain handle
// below it up and down. During a drag the cursor is hidden, however far the pointer is from the
// band.
TEST_F(BandLayerTest, CursorsFollowWhatIsUnderThePointer) {
  YEqBand& band = AddBand(3.0, 0.0);
  band.DynamicsPart.Enabled = true;
  const YPoint p = At(0);
  EXPECT_EQ(editor->GetCursorShape(p), kCursorMove);
  EXPECT_EQ(editor->GetCursorShape({p.x + 40, p.y}), kCursorLeftRight);
  EXPECT_EQ(editor->GetCursorShape({p.x, p.y + 40}), kCursorUpDown);
  Input(YInputEvent::kLeftDown, p);
  EXPECT_EQ(editor->GetCursorShape({p.x + 100, p.y + 100}), kCursorHidden);
}

TEST_F(BandLayerTest, HelpListsTheGesturesAndTheResponseLayerAddsTheFilterTypeChoice) {
  YXMLItem plain("help");
  layer.ExportHelp(plain);
  EXPECT_EQ(plain.CountSubItems(YString::Literal("controlitem")), 4);
  YEqResponseBandLayer response;
  YXMLItem more("help");
  response.ExportHelp(more);
  // ASSERT, so that the last item read below is known to exist and to be the one the response
  // layer added.
  ASSERT_EQ(more.CountSubItems(YString::Literal("controlitem")), 5);
  EXPECT_EQ(Printable(more.GetLastSubItem()->GetValue().AsString()),
            "<control>Right mouse button</control> can be used to change filter type of a band.");
}

TEST_F(BandLayerTest, StateStoresTheBandsAndALoadHoldsThemToTheRanges) {
  AddBand(2.0, 3.0).Type = 4;
  AddBand(3.5, -6.0);
  YXMLItem saved("graph0");
  EXPECT_TRUE(layer.SaveState(saved));
  // Puts a gain outside the range into the stored state, to show that loading clamps it to 24 and
  // does not reject the band.
  saved.GetFirstSubItem()->SetAttribute("Y", DoubleValue(99.0));
  // Emptied first, so that the bands checked below can only come from the loaded state.
  layer.Bands.Bands.clear();
  layer.LoadState(saved);
  ASSERT_EQ(layer.Bands.GetCount(), 2);
  EXPECT_EQ(layer.Bands[0].Type, 4);
  EXPECT_EQ(layer.Bands[0].Y, 24.0);
  EXPECT_EQ(layer.Bands[1].X, 3.5);
}

}  // namespace
