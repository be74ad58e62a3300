/*
 * Opens the envelope menu on chosen point indexes, calls its item handlers directly and reads the
 * results from the envelope, the menu's targets and a change counter. The fixture owns the menu,
 * while the editor, view and envelope come from its base, so the menu has to go first. Edits to
 * points are expected to report one change per handler call, while edits to the envelope's options
 * report none. The last tests check the disc drawing of the alpha mask and the captions made from
 * markup, without a menu.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/SharedRandomState.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YSelector.h"
#include "gui/editors/graph/EnvelopeMenuItems.h"
#include "gui/editors/graph/EnvelopeViewFixture.h"
#include "gui/editors/graph/YEnvelopeGraphMenu.h"

// The envelope menu: what it offers for a set of targets, and what each item does to the points.
namespace envelope_menu_test {
namespace {

using GraphView = YGraphEditor::GraphView;
using Menu = YEnvelopeGraphMenu;

class EnvelopeMenuTest : public EnvelopeViewTest {
 protected:
  void TearDown() override {
    // The menu was built on the base fixture's editor and view, so it is destroyed before they are
    // torn down.
    menu.reset();
    EnvelopeViewTest::TearDown();
  }
  void AddPoints(std::initializer_list<std::pair<double, double>> points) {
    for (const auto& [x, y] : points) Envelope().AddPoint(x, y);
    Envelope().Update();
  }
  // Replaces the menu opened before, so a reference from an earlier call dangles once this
  // returns.
  Menu& Open(std::vector<std::int32_t> targets, bool offerInsert = true) {
    menu = std::make_unique<Menu>(*editor, *view, YPoint{200, 150}, std::move(targets), offerInsert);
    return *menu;
  }
  std::vector<std::int32_t> All() {
    std::vector<std::int32_t> all;
    view->CollectTargets(all);
    return all;
  }
  std::vector<double> Xs() {
    std::vector<double> xs;
    for (const YControlPoint* p : Envelope().Points) xs.push_back(p->X);
    return xs;
  }
  std::vector<double> Ys() {
    std::vector<double> ys;
    for (const YControlPoint* p : Envelope().Points) ys.push_back(p->Y);
    return ys;
  }
  YControlEventArgs args;
  std::unique_ptr<Menu> menu;
};

// The size check returns early on a mismatch, which keeps the loop from reading past the shorter
// list.
void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << "at " << i;
}

TEST_F(EnvelopeMenuTest, OffersItemsForItsTargets) {
  // The flags from insert on are expectations: whether an item exists, and for insert and clear
  // also whether it is enabled. The mirror flag stands for the randomize button too.
  struct Case {
    const char* what;
    std::int32_t points;
    std::vector<std::int32_t> targets;
    bool offerInsert;
    std::int32_t maxPoints;
    std::int32_t minPoints;
    const char* title;
    bool insert, insertEnabled, clear, clearEnabled, distribute, mirror, panels, locked;
  };
  // The rows sit on the limits. Distribute appears from three targets on; insert is disabled with
  // five points at a maximum of 5, and clear with five at a minimum of 5. A single point that is
  // the whole envelope gets the title for all points, and an empty target list counts as locked.
  const std::vector<Case> cases = {
      {"empty envelope", 0, {}, true, 2147483647, 0, "Properties of all points", true, true, false, false, false, false,
       false, true},
      {"one of five", 5, {2}, false, 2147483647, 0, "Point properties", false, false, true, true, false, true, true,
       false},
      {"two of five", 5, {1, 2}, true, 2147483647, 0, "Properties of 2 points", true, true, true, true, false, true, true,
       false},
      {"three of five", 5, {1, 2, 3}, true, 5, 0, "Properties of 3 points", true, false, true, true, true, true, true,
       false},
      {"all of five at minPoints", 5, {0, 1, 2, 3, 4}, true, 2147483647, 5, "Properties of all points", true, true, true,
       false, true, true, true, false},
      {"one point, all of them", 1, {0}, true, 2147483647, 0, "Properties of all points", true, true, true, true, false,
       true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old menu goes before the points its targets refer to are deleted.
    menu.reset();
    Envelope().DeletePoints();
    for (std::int32_t i = 0; i < c.points; ++i) Envelope().AddPoint(0.25 * i, 0.5);
    Envelope().Update();
    // Set before opening, since the button states are checked on the freshly built menu.
    view->MaxPoints = c.maxPoints;
    view->MinPoints = c.minPoints;
    Menu& m = Open(c.targets, c.offerInsert);
    EXPECT_EQ(m.GetName(), YString::Literal("EnvelopeMenu"));
    EXPECT_EQ(m.GetCaption().GetText(), YString::FromLatin1(c.title));
    EXPECT_EQ(m.InsertButton != nullptr, c.insert);
    if (m.InsertButton != nullptr) {
      EXPECT_EQ(m.InsertButton->HasFlag(flags::kEnabled), c.insertEnabled);
    }
    EXPECT_EQ(m.ClearPointsButton != nullptr, c.clear);
    if (m.ClearPointsButton != nullptr) {
      EXPECT_EQ(m.ClearPointsButton->HasFlag(flags::kEnabled), c.clearEnabled);
    }
    EXPECT_EQ(m.DistributeButton != nullptr, c.distribute);
    EXPECT_EQ(m.MirrorXButton != nullptr, c.mirror);
    EXPECT_EQ(m.RandomizeButton != nullptr, c.mirror);
    EXPECT_EQ(m.CurvatureSelector != nullptr, c.panels);
    EXPECT_EQ(m.LockedBox->GetCheck() != 0, c.locked);
    EXPECT_FALSE(m.StepSequencerButton->HasFlag(flags::kEnabled)) << "no step sequencer editor is installed";
  }
}

TEST_F(EnvelopeMenuTest, InitialStatesComeFromTheEnvelopeAndTheFirstTarget) {
  AddPoints({{0.0, 0.1}, {0.5, 0.5}, {1.0, 0.9}});
  YControlPoint& p = Envelope().GetPoint(1);
  p.Type = 11;
  p.Flags = YControlPoint::Locked | YControlPoint::Proportional;
  // Only the low byte, 1, is expected in FasterSmoothing; the higher bit must not leak into it.
  p.SmoothingType = 0x101;
  // Both targets are now locked, which the checked box requires; clearing this point's flags
  // further down unchecks it.
  Envelope().GetPoint(2).Flags |= YControlPoint::Locked;
  Envelope().DrawingMode = true;
  Envelope().SnapToGridY = true;
  Menu& m = Open({1, 2});
  EXPECT_EQ(m.DrawingModeBox->GetCheck(), 1);
  EXPECT_EQ(m.SnapXBox->GetCheck(), 0);
  EXPECT_EQ(m.SnapYBox->GetCheck(), 1);
  EXPECT_EQ(m.LockedBox->GetCheck(), 1) << "every target is locked";
  EXPECT_EQ(m.CurvatureSelector->GetSelectedIndex(), 11);
  EXPECT_EQ(m.CurvatureSelector->GetItemCount(), 13);
  EXPECT_EQ(m.IntegralCurvature, 0);
  EXPECT_EQ(m.LockSides, 0);
  EXPECT_EQ(m.Proportional, 1);
  EXPECT_EQ(m.FasterSmoothing, 1) << "the low byte of the smoothing type";
  Envelope().GetPoint(2).Flags = 0;
  EXPECT_EQ(Open({1, 2}).LockedBox->GetCheck(), 0) << "mixed targets";
  // There are 13 curve types, so 40 is shown as the last index, 12.
  Envelope().GetPoint(1).Type = 40;
  EXPECT_EQ(Open({1}).CurvatureSelector->GetSelectedIndex(), 12) << "clamped";
}

TEST_F(EnvelopeMenuTest, DistributeSpacesTheTargetsEvenlyWhateverTheirLocks) {
  AddPoints({{0.1, 0.5}, {0.2, 0.5}, {0.9, 0.5}, {1.0, 0.5}});
  Envelope().GetPoint(1).Flags |= YControlPoint::Locked | YControlPoint::FixedX;
  Menu& m = Open(All());
  m.OnDistribute(args);
  // The outer targets stay and the span is split evenly: (1.0 - 0.1) / 3 = 0.3 per step, even for
  // the point that is locked and fixed in x.
  ExpectNear(Xs(), {0.1, 0.4, 0.7, 1.0});
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(changes.changer, view.get());
  EXPECT_EQ(changes.index, -1);
}

TEST_F(EnvelopeMenuTest, RandomizeDrawsOncePerFreePointFromTheSharedGenerator) {
  AddPoints({{0.0, 0.5}, {0.5, 0.5}, {1.0, 0.5}});
  Envelope().MinY = -1.0;
  Envelope().MaxY = 3.0;
  Envelope().GetPoint(1).Flags |= YControlPoint::FixedY;
  Menu& m = Open(All());
  // The shared generator and the local copy start from the same state, so the expected values can
  // be computed before the menu draws.
  SharedRandomState = 0x123456789ABCull;
  std::uint64_t state = 0x123456789ABCull;
  // Mirrors one draw: advance the 48-bit state, take its upper 32 bits and scale them to -1 up to
  // just under 1. The largest 32-bit value is replaced by 0.
  const auto next = [&] {
    state = (state * 25214903917ull + 11) % (1ull << 48);
    const std::uint32_t v = std::uint32_t(state >> 16);
    return (v == 0xFFFFFFFFu ? 0 : v) * std::ldexp(1.0, -31) - 1.0;
  };
  // The factor 0.4 is a tenth of the range from -1 to 3, so a point at 0.5 lands between 0.1 and
  // 0.9. The two calls must stay in this order, because each one advances the state.
  const double first = 0.5 + 0.4 * next();
  const double last = 0.5 + 0.4 * next();
  m.OnRandomize(args);
  ExpectNear(Ys(), {first, 0.5, last});
  EXPECT_EQ(SharedRandomState.load(), state) << "two draws";
  EXPECT_EQ(changes.count, 1);

  for (YControlPoint* p : Envelope().Points) p->Flags |= YControlPoint::FixedY;
  m.OnRandomize(args);
  EXPECT_EQ(SharedRandomState.load(), state) << "every point is fixed in y: no draw";
  EXPECT_EQ(changes.count, 2) << "still reported";
}

TEST_F(EnvelopeMenuTest, MirrorsKeepPinnedEndsAndTwiceRestore) {
  AddPoints({{0.0, 0.2}, {0.3, 0.6}, {1.0, 0.8}});
  Envelope().GetPoint(0).Flags |= YControlPoint::FixedX;
  Envelope().GetPoint(2).Flags |= YControlPoint::FixedX;
  Menu& m = Open(All());
  // Each x becomes 0 + 1 - x, so 0.3 turns into 0.7 and the order of the points reverses, which is
  // why the y values read backwards.
  m.OnInvertX(args);
  ExpectNear(Xs(), {0.0, 0.7, 1.0});
  ExpectNear(Ys(), {0.8, 0.6, 0.2});
  EXPECT_EQ(m.GetTargets(), (std::vector<std::int32_t>{0, 1, 2}));
  // With the range now -1 to 1, mirroring in y is a plain change of sign, and a second pass brings
  // the values back.
  Envelope().MinY = -1.0;
  m.OnInvertY(args);
  ExpectNear(Ys(), {-0.8, -0.6, -0.2});
  m.OnInvertY(args);
  ExpectNear(Ys(), {0.8, 0.6, 0.2});
  EXPECT_EQ(changes.count, 3);
}

TEST_F(EnvelopeMenuTest, PropertyItemsWriteEveryTargetAndNothingElse) {
  AddPoints({{0.0, 0.2}, {0.5, 0.6}, {1.0, 0.8}});
  // Values other than zero and two preset flags make it visible both that clearing works and that
  // the other flag bits survive.
  for (YControlPoint* p : Envelope().Points) {
    p->Curvature = p->CurvatureX = p->SmoothX1 = p->SmoothX2 = 0.3;
    p->Flags = YControlPoint::FixedX | YControlPoint::FixedY;
  }
  Menu& m = Open({1, 2});
  // The handlers take their value from the control or field, so each is set before its handler is
  // called.
  m.CurvatureSelector->Select(3, false);
  m.OnCurvatureChange(args);
  m.OnClearCurvature(args);
  m.OnClearSmoothing(args);
  m.LockedBox->SetCheck(1);
  m.OnLockChange(args);
  m.FasterSmoothing = 7;
  m.OnSmoothnessCheckChange(args);
  m.LockSides = 1;
  m.OnLockSidesChange(args);
  m.Proportional = 1;
  m.OnProportionalChange(args);
  m.IntegralCurvature = 1;
  m.OnIntegralCurvature(args);
  const YControlPoint& untouched = Envelope().GetPoint(0);
  EXPECT_EQ(untouched.Type, YControlPoint::DefaultType);
  EXPECT_EQ(untouched.Curvature, 0.3);
  EXPECT_EQ(untouched.Flags, YControlPoint::FixedX | YControlPoint::FixedY);
  for (std::int32_t i : {1, 2}) {
    const YControlPoint& p = Envelope().GetPoint(i);
    EXPECT_EQ(p.Type, 3);
    EXPECT_EQ(p.Curvature, 0.0);
    EXPECT_EQ(p.CurvatureX, 0.0);
    EXPECT_EQ(p.SmoothX1, 0.0);
    EXPECT_EQ(p.SmoothX2, 0.0);
    EXPECT_EQ(p.SmoothingType, 1) << "exactly 1, not the toggle's byte";
    // Compared for equality, so a lost fixed flag fails as surely as a missing new one.
    EXPECT_EQ(p.Flags, YControlPoint::FixedX | YControlPoint::FixedY | YControlPoint::Locked | YControlPoint::LockSides |
                           YControlPoint::Proportional | YControlPoint::IntegralCurvature);
  }
  // One change for each of the eight handlers called above.
  EXPECT_EQ(changes.count, 8);
}

TEST_F(EnvelopeMenuTest, ClearPointsKeepsPointsFixedInXOrYAndInsertAddsAtTheMouse) {
  AddPoints({{0.0, 0.2}, {0.25, 0.6}, {0.5, 0.1}, {0.75, 0.6}, {1.0, 0.8}});
  Envelope().GetPoint(0).Flags |= YControlPoint::FixedX;
  Envelope().GetPoint(3).Flags |= YControlPoint::FixedY;
  Menu& m = Open(All());
  m.CarryOut(Menu::MenuResultClearPoints);
  ExpectNear(Xs(), {0.0, 0.75});
  EXPECT_EQ(changes.count, 1);
  // The point at 0.75 had index 3 and is now 1, so the targets have to be renumbered after the
  // deletion.
  EXPECT_EQ(m.GetTargets(), (std::vector<std::int32_t>{0, 1})) << "no target left on a deleted point";
  // Works through the targets again, which would reach beyond the two remaining points if the
  // indexes were stale.
  m.OnClearCurvature(args);
  m.CarryOut(Menu::MenuResultInsertPoint);
  EXPECT_EQ(Envelope().GetCount(), 3);
  EXPECT_FALSE(view->DragStates[0].IsActive()) << "the inserted point does not follow the mouse";
  m.CarryOut(1);
  EXPECT_EQ(Envelope().GetCount(), 3);
}

TEST_F(EnvelopeMenuTest, TargetsFollowTheirPointsThroughASort) {
  AddPoints({{0.0, 0.2}, {0.2, 0.6}, {0.4, 0.1}, {1.0, 0.8}});
  Menu& m = Open({0, 1, 2});
  // Mirroring moves the three targets across the fourth point.
  Envelope().GetPoint(3).X = 0.5;
  m.OnInvertY(args);
  Envelope().MaxX = 0.5;
  m.OnDistribute(args);
  EXPECT_EQ(m.GetTargets().size(), 3u);
  m.OnClearSmoothing(args);
}

// Stands in for the step sequence dialog: it records what the menu passes in, then answers with a
// set count and a ramp of 0.1 per step.
struct CountingDialog : YStepSequenceDialog {
  bool Edit(YControl&, std::int32_t& count, double (&values)[32], double minimum, double maximum, double base) override {
    seen = {double(count), values[0], minimum, maximum, base};
    // Count and values are overwritten even when the answer is a refusal, so the cancelled case
    // shows that the menu discards them.
    count = answerCount;
    for (std::int32_t i = 0; i < 32; ++i) values[i] = 0.1 * i;
    return confirm;
  }
  std::vector<double> seen;
  std::int32_t answerCount = 8;
  bool confirm = true;
};

TEST_F(EnvelopeMenuTest, StepSequencerMakesOneMorePointThanStepsOfTypeStairs) {
  AddPoints({{0.0, 0.2}, {1.0, 0.8}});
  Envelope().GetPoint(0).Flags |= YControlPoint::FixedX;
  Envelope().BaseValue = 0.3;
  CountingDialog dialog;
  SetStepSequenceDialog(&dialog);
  // Clears the global pointer on every way out, including a failed ASSERT. Declared after the
  // dialog, it runs before the dialog is destroyed.
  struct Uninstall {
    ~Uninstall() { SetStepSequenceDialog(nullptr); }
  } uninstall;
  Menu& m = Open(All());
  EXPECT_TRUE(m.StepSequencerButton->HasFlag(flags::kEnabled));
  dialog.confirm = false;
  m.OnStepSequencer(args);
  EXPECT_EQ(Envelope().GetCount(), 2) << "cancelled";
  // The first value has passed through single precision, hence double(0.3f), while the base itself
  // arrives as the full double.
  EXPECT_EQ(dialog.seen, (std::vector<double>{8, double(0.3f), 0.0, 1.0, 0.3}));
  dialog.confirm = true;
  m.OnStepSequencer(args);
  ASSERT_EQ(Envelope().GetCount(), 9);
  for (std::int32_t k = 0; k <= 8; ++k) {
    EXPECT_NEAR(Envelope().GetPoint(k).X, k / 8.0, 1e-12);
    // Eight steps need nine points; the last one closes the final step and repeats its value, so k
    // = 7 and k = 8 both give 0.7.
    EXPECT_NEAR(Envelope().GetPoint(k).Y, 0.1 * std::min(k, 7), 1e-12);
    EXPECT_EQ(Envelope().GetPoint(k).Type, 8);
  }
  // The flag of the old first point carries over to the new first point; the old last point had
  // none to pass on.
  EXPECT_TRUE(Envelope().GetPoint(0).Flags & YControlPoint::FixedX);
  EXPECT_FALSE(Envelope().GetPoint(8).Flags & YControlPoint::FixedX);
  EXPECT_EQ(changes.count, 1);
  dialog.answerCount = 0;
  m.OnStepSequencer(args);
  EXPECT_EQ(Envelope().GetCount(), 2) << "a count of 0 is taken as 1";
  // Held to the 32 values the dialog's array has room for, which makes 33 points.
  dialog.answerCount = 500;
  m.OnStepSequencer(args);
  EXPECT_EQ(Envelope().GetCount(), 33) << "at most 32 steps";
}

TEST_F(EnvelopeMenuTest, GridDivisionsListMarksTheCurrentValue) {
  RecordingMenus menus;
  AddPoints({{0.0, 0.2}});
  Menu& m = Open(All());
  // Item 0 stands for 0 and item i for i + 2 divisions, so 7 is marked at item 5 and 16 at item
  // 14, while 20 matches none. The answer is the value itself, not an index, and -1 leaves the old
  // value in place.
  struct Case {
    std::int32_t current, axis, answer;
    std::int32_t marked;  // the item shown current, -1 none
    std::int32_t stored;
  };
  for (const Case& c : {Case{0, 0, 5, 0, 5}, Case{20, 1, 0, -1, 0}, Case{7, 0, -1, 5, 7}, Case{16, 1, 16, 14, 16}}) {
    SCOPED_TRACE(c.current);
    // Both axes start equal, so the last check of the loop shows that the axis not asked for keeps
    // its value.
    Envelope().OverrideUnitsX = Envelope().OverrideUnitsY = c.current;
    menus.answer = c.answer;
    m.ChooseGridDivisions(c.axis);
    const std::vector<YControlMenuItem>& items = menus.shown.back();
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items[0].caption, YString::Literal("Disable"));
    EXPECT_EQ(items[1].caption, YString::Literal("3"));
    EXPECT_EQ(items[14].caption, YString::Literal("16"));
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].current, std::int32_t(i) == c.marked) << i;
    EXPECT_EQ(c.axis == 0 ? Envelope().OverrideUnitsX : Envelope().OverrideUnitsY, c.stored);
    EXPECT_EQ(c.axis == 0 ? Envelope().OverrideUnitsY : Envelope().OverrideUnitsX, c.current);
  }
  EXPECT_EQ(changes.count, 0) << "an option, no point change";
}

TEST_F(EnvelopeMenuTest, SwitchesWriteTheEnvelopesOptions) {
  AddPoints({{0.0, 0.2}, {1.0, 0.5}});
  // Selected but not a target: the menu opens on point 0 and must move to this one when its
  // targets are rebuilt.
  Envelope().GetPoint(1).Flags |= YControlPoint::Selected;
  Menu& m = Open({0});
  m.DrawingModeBox->SetCheck(1);
  m.SnapXBox->SetCheck(1);
  m.OnGlobalChange(args);
  EXPECT_TRUE(Envelope().DrawingMode);
  EXPECT_TRUE(Envelope().SnapToGridX);
  EXPECT_FALSE(Envelope().SnapToGridY);
  EXPECT_EQ(m.GetTargets(), (std::vector<std::int32_t>{1})) << "rebuilt: the selection";
  EXPECT_EQ(changes.count, 0);
}

// A disc's bytes by the stated formula, in single precision.
std::uint8_t DiscValue(std::int32_t r, std::int32_t dx, std::int32_t dy, std::uint32_t a) {
  // Coverage is full up to distance r and fades to nothing one pixel further out. For r = 2 at (1,
  // 2) the distance is 2.236, so c is 0.764 and v is 195.
  const float c = std::min(float(r) - std::sqrt(float(dx * dx + dy * dy)) + 1.0f, 1.0f);
  const std::uint32_t v = c < 0 ? 0 : std::uint32_t(std::nearbyint(c * 255.0f));
  // Scaling by a + 1 over 256 leaves v unchanged at a = 255 and roughly halves it at 127.
  return std::uint8_t(((a + 1) * v) / 256);
}

TEST(AlphaMaskAddCircle, AddsTheDiscAndSaturates) {
  YAlphaMask mask;
  mask.SetSize({12, 12});
  mask.Fill(0);
  mask.AddCircle(5, 5, 2, 255);
  const std::uint8_t* bytes = mask.GetCoverage();
  // Rows -2 and +2 computed in full; inner rows at their ends, full between.
  for (std::int32_t dy = -2; dy <= 2; ++dy) {
    const double offset = std::abs(dy) - 0.5;
    // Half the width of the row: 2 for rows 0 and 1 on either side, 1 for the outer rows. The
    // corner (2, 2) therefore stays 0, though the formula alone would give it a faint value.
    const auto w = std::int32_t(std::sqrt(float(4 - offset * offset)) + 0.5);
    for (std::int32_t dx = -3; dx <= 3; ++dx) {
      std::uint8_t expected = 0;
      if (std::abs(dx) <= w) expected = (std::abs(dy) == 2 || std::abs(dx) == w) ? DiscValue(2, dx, dy, 255) : 255;
      EXPECT_EQ(bytes[(5 + dy) * 12 + 5 + dx], expected) << dx << "," << dy;
    }
  }
  // The top of the disc, at distance 2, is already 255; a second disc added without saturation
  // would wrap it to 254.
  const std::uint8_t edge = bytes[3 * 12 + 5];
  mask.AddCircle(5, 5, 2, 255);
  EXPECT_EQ(bytes[5 * 12 + 5], 255) << "saturates";
  EXPECT_EQ(bytes[3 * 12 + 5], std::min(2 * edge, 255));
  // Centred outside: only the rows and columns inside the mask.
  mask.Fill(0);
  // With the centre one column left of the mask, only columns 0 and 1 lie within the radius.
  mask.AddCircle(-1, 6, 2, 127);
  for (std::int32_t y = 0; y < 12; ++y)
    for (std::int32_t x = 0; x < 12; ++x) {
      const std::int32_t dy = y - 6;
      if (x > 1 || std::abs(dy) > 2) {
        EXPECT_EQ(bytes[y * 12 + x], 0) << x << "," << y;
      }
    }
  // One pixel from the centre the disc is full, so the strength of 127 gives 128 * 255 / 256 =
  // 127.
  EXPECT_EQ(bytes[6 * 12 + 0], (128 * 255) / 256);
}

TEST(EnvelopeMenuItems, DescribedCaptionsCarryTheirMarkup) {
  const YCaptionRef caption = MakeRichCaption(YString::Literal("<b>a</b><p>b"));
  EXPECT_TRUE(caption.Get().HasFlags(YCaption::kCustomPainter));
}

}  // namespace
}  // namespace envelope_menu_test
