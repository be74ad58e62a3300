/*
 * Builds the pop-up menu of the envelope graph for a set of target points, shows it and carries
 * out the choice. Which commands appear, and which are enabled, depends on the number of targets
 * and on the envelope's point count. Most commands act through a handler; inserting and clearing
 * points instead carry a modal value, which is acted on once the modal call has returned. The
 * targets are indices into the envelope, so stale ones are dropped before they are used and the
 * list is rebuilt after points were removed or a preset was loaded.
 */
#include "gui/editors/graph/YEnvelopeGraphMenu.h"

#include <algorithm>

#include "dsp/curves/ControlPointKeywords.h"
#include "foundation/system/Guard.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "gui/controls/base/LiteralText.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/standard/YSelector.h"
#include "gui/editors/graph/EnvelopeMenuItems.h"
#include "gui/editors/graph/EnvelopeWindowParts.h"
#include "gui/editors/graph/GraphExpressionHelp.h"

namespace {

// Codes for SetControlType: this one for the menu itself, the next for the Curvature and Smoothing
// panels.
constexpr std::int32_t kOrdinaryWindowLook = 2;
constexpr std::int32_t kFramedPanelLook = 3;
constexpr std::int32_t kLarge1Font = 4;
// Text flags of a curve type's name: centred both ways.
constexpr std::uint8_t kCentredName = 9;
// The room an item keeps on either side in a row, as a menu bar's items do, and above and below,
// as a pop-up menu's rows do: the looks of a plain style add no padding of their own.
constexpr std::int32_t kItemSide = 4;
constexpr std::int32_t kItemEdge = 1;

// A layout of the menu, which gives each of its items that room.
YSideLayout* ItemLayout(YControl* owner, std::int32_t direction) {
  auto* layout = new YSideLayout(owner, direction);
  layout->SetDefaultBorder(kItemSide, kItemEdge);
  return layout;
}

// The getter and the setter share this one static pointer through the reference, so there is a
// single dialog for all menus, and null until one is set. The slot does not own it: setting
// another dialog does not delete the earlier one.
YStepSequenceDialog*& StepSequenceDialogSlot() {
  static YStepSequenceDialog* dialog = nullptr;
  return dialog;
}

constexpr const char* kMenuHelp =
    "<name>Envelope graph menu</name> provides additional features which are used to edit the graph. Open the menu "
    "using right mouse button in the graph. Please note that if you select some points in the graph, or click on a "
    "point for example, the menu will be different and will cover only those features related to the selected set "
    "of points.";
constexpr const char* kSnapDescription = "In snap to grid mode most operations are moved to the nearest grid.";

}  // namespace

YStepSequenceDialog* GetStepSequenceDialog() { return StepSequenceDialogSlot(); }
void SetStepSequenceDialog(YStepSequenceDialog* dialog) { StepSequenceDialogSlot() = dialog; }

// In the initialisers the name in brackets is the parameter and the one before it the member. The
// envelope is fetched from the view once, so the menu stays with the one the view had on opening.
// Owner, view and envelope are kept as plain pointers and have to outlive the menu.
YEnvelopeGraphMenu::YEnvelopeGraphMenu(YGraphEditor& owner, YGraphEditor::GraphView& view, YPoint position,
                                       std::vector<std::int32_t> targets, bool offerInsert)
    : YPopupWindow(owner, Text("EnvelopeMenu")),
      owner(&owner),
      envelope(view.GetEnvelope()),
      view(&view),
      targets(std::move(targets)),
      mousePosition(position) {
  // The masks are created empty here and drawn only if the point panels are built, which
  // dereference every one of them, so they must exist before Build runs.
  for (auto& icon : icons) icon = std::make_shared<YAlphaMask>();
  // It opens where the click was, never where it was last time or in the middle of the screen.
  SetFlag(flags::kMoveToScreenCentre, false);
  SetFlag(flags::kSaveWindowPosition, false);
  SetFlag(flags::kAutoSaveState, false);
  Guarded("YEnvelopeGraphMenu::YEnvelopeGraphMenu", [&] { Build(offerInsert); });
}

// The bar holds a callback that captures this menu, so it is dropped while all other members are
// still alive.
YEnvelopeGraphMenu::~YEnvelopeGraphMenu() { presets.reset(); }

// The three preset calls hand on to the view, as those of YEnvelopeEditor do, and both ask for the
// kind "yenvelope", so presets stored in one place can be loaded in the other.
std::int32_t YEnvelopeGraphMenu::StorePreset(YXMLItem& node) { return view->StorePreset(node) ? 1 : 0; }

bool YEnvelopeGraphMenu::RestorePreset(YXMLItem& node) { return view->RestorePreset(node); }

void YEnvelopeGraphMenu::ReadPresetName(YXMLItem& node, YCaptionRef& caption) {
  view->ReadPresetName(node, caption, *this);
}

// Makes a button as a child of parent and places it in the layout. With a null handler the caller
// gives the returned button a modal value, as for "Insert points" and "Clear points"; otherwise a
// click would have nothing to carry out.
YButton* YEnvelopeGraphMenu::AddCommand(YControl& parent, YSideLayout& layout, const char* id, const char* caption,
                                        const char* help,
                                        std::int32_t (YEnvelopeGraphMenu::*handler)(YControlEventArgs&)) {
  auto* button = new YButton(&parent, Text(id), YCaptionRef(Text(caption), YCaption::kSingleLineCentred));
  if (handler != nullptr) button->AddActionHandler(this, handler);
  button->SetHelpText(Text(help));
  layout.AddControl(*button);
  return button;
}

void YEnvelopeGraphMenu::Build(bool offerInsert) {
  SetHelpText(Text(kMenuHelp));
  // Without an envelope the menu keeps its help text and nothing else; CarryOut makes the same
  // test.
  if (envelope == nullptr) return;
  // Must come before the count and the loop below, which take every target as a valid index.
  DropStaleTargets();
  const auto count = static_cast<std::int32_t>(targets.size());
  for (const std::int32_t index : targets)
    lockedCount += (envelope->GetPoint(index).Flags & YControlPoint::Locked) != 0;
  // Tested before the single point, so the only point of an envelope counts as all points. With 5
  // points, 5 targets give "Properties of all points", 1 gives "Point properties" and 3 give
  // "Properties of 3 points".
  if (count == envelope->GetCount())
    SetCaption(Text("Properties of all points"), kNormalCaption);
  else if (count == 1)
    SetCaption(Text("Point properties"), kNormalCaption);
  else
    SetCaption(StartFormat(Text("Properties of {0} points")).ArgInt(count).GetResult(), kNormalCaption);
  SetControlType(kOrdinaryWindowLook);
  AddCloseButton();
  YPresetsBarRequest request;
  request.kind = Text("yenvelope");
  request.randomSettings = true;
  // A loaded or pasted preset replaced the points: the graph and the targets follow.
  request.loaded = [this] {
    owner->Invalidate();
    RebuildTargets();
  };
  presets = GetPresetsBarService().Attach(*this, *this, std::move(request));

  auto* modeGroup = ItemLayout(this, YSideLayout::kTop);
  DrawingModeBox = new YDescribedCheckBox(this, Text("DrawingMode"), Text("Drawing mode"),
                                          Text("Drawing mode hides smoothing and curvatures and lets you draw the shape."),
                                          envelope->DrawingMode);
  // Drawing mode and the two snap settings belong to the envelope and share this handler; the lock
  // is a flag of single points and has its own.
  DrawingModeBox->Events().Changed.AddHandler(this, &YEnvelopeGraphMenu::OnGlobalChange);
  modeGroup->AddControl(*DrawingModeBox);
  // Ticked only when every target is locked: with 2 of 3 locked it starts unticked.
  LockedBox = new YDescribedCheckBox(this, Text("Locked"), Text("Locked"), Text("Locked points cannot be moved or changed."),
                                     lockedCount == count);
  LockedBox->Events().Changed.AddHandler(this, &YEnvelopeGraphMenu::OnLockChange);
  modeGroup->AddControl(*LockedBox);

  auto* snapGroup = ItemLayout(this, YSideLayout::kTop);
  // Makes a snap box with a small "#" button nested inside it. Both boxes report to one handler
  // and both "#" buttons to another, so the ids are what sets X and Y apart. A null buttonHelp
  // leaves the "#" button without help of its own.
  const auto addSnap = [&](const char* id, const char* name, bool state, const char* help, const char* buttonId,
                           const char* buttonHelp) {
    auto* box = new YDescribedCheckBox(this, Text(id), Text(name), Text(kSnapDescription), state);
    box->SetHelpText(Text(help));
    box->Events().Changed.AddHandler(this, &YEnvelopeGraphMenu::OnGlobalChange);
    snapGroup->AddControl(*box);
    // The grid button stands as far from the box's caption as the row's items from each other.
    auto* inside = ItemLayout(box, YSideLayout::kRight);
    inside->SetLayoutSpace(kItemSide);
    auto* grid = new YButton(box, Text(buttonId), YCaptionRef(Text("#"), YCaption::kSingleLineCentred));
    grid->AddActionHandler(this, &YEnvelopeGraphMenu::OnGridDivisions);
    if (buttonHelp != nullptr) grid->SetHelpText(Text(buttonHelp));
    inside->AddControl(*grid);
    return box;
  };
  SnapXBox = addSnap("SnaptogridX", "Snap to grid X", envelope->SnapToGridX,
                     "<name>Snap to grid X</name> activates the snap to grid feature. Alternatively you can press "
                     "<control>Alt</control> while dragging a point or selection.",
                     "SnapX", nullptr);
  SnapYBox = addSnap("SnaptogridY", "Snap to grid Y", envelope->SnapToGridY,
                     "<name>Snap to grid Y</name> activates the snap to grid feature. Alternatively you can press "
                     "<control>Alt</control> while dragging a point or selection.",
                     "SnapY",
                     "<name>Snap</name> button activates the snap to grid feature. Alternatively you can press "
                     "<control>Alt</control> while dragging a point or selection.");

  auto* pointGroup = ItemLayout(this, YSideLayout::kTop);
  if (offerInsert) {
    InsertButton = AddCommand(*this, *pointGroup, "Insert", "Insert points",
                              "<name>Insert point</name> button creates a point at mouse position.", nullptr);
    // No handler is attached: this value comes back as the menu's result, and CarryOut inserts the
    // point after the menu has returned.
    InsertButton->SetModalValue(MenuResultInsertPoint);
    // A full envelope still shows the command, but disabled.
    InsertButton->SetEnabled(envelope->GetCount() < view->MaxPoints);
  }
  StepSequencerButton = AddCommand(*this, *pointGroup, "StepSequencer", "Step sequencer",
                                   "<name>Step sequencer</name> button generates the envelope from step sequencer.",
                                   &YEnvelopeGraphMenu::OnStepSequencer);
  // Read once while building, so a dialog set while the menu is open does not enable the button.
  StepSequencerButton->SetEnabled(GetStepSequenceDialog() != nullptr);
  if (count >= 1) {
    ClearPointsButton = AddCommand(*this, *pointGroup, "", "Clear points",
                                   "<name>Clear points</name> button deletes all points.", nullptr);
    ClearPointsButton->SetModalValue(MenuResultClearPoints);
    // The test looks at the envelope's total, not at the number of targets: at MinPoints or below,
    // nothing may be cleared.
    ClearPointsButton->SetEnabled(envelope->GetCount() > view->MinPoints);
  }
  // Insert exists only when it was offered and Clear only with at least one target, so null
  // entries are skipped.
  for (YControl* button : {static_cast<YControl*>(InsertButton), static_cast<YControl*>(StepSequencerButton),
                           static_cast<YControl*>(ClearPointsButton)})
    if (button != nullptr) button->SetFont(kLarge1Font);

  auto* shapeGroup = ItemLayout(this, YSideLayout::kTop);
  // Two points have a single gap and so nothing to even out; from three on there is a point
  // between the ends.
  if (count >= 3)
    DistributeButton = AddCommand(*this, *shapeGroup, "", "Distribute points",
                                  "<name>Distribute points</name> button makes all points equally spaced.",
                                  &YEnvelopeGraphMenu::OnDistribute);
  if (count >= 1) {
    RandomizeButton = AddCommand(*this, *shapeGroup, "", "Randomize",
                                 "<name>Randomize</name> button slightly modifies the Y coordinates.",
                                 &YEnvelopeGraphMenu::OnRandomize);
    MirrorXButton = AddCommand(*this, *shapeGroup, "", "Mirror X",
                               "<name>Mirror X</name> button inverts the X coordinates of all points.",
                               &YEnvelopeGraphMenu::OnInvertX);
    MirrorYButton = AddCommand(*this, *shapeGroup, "", "Mirror Y",
                               "<name>Mirror Y</name> button inverts the Y coordinates of all points.",
                               &YEnvelopeGraphMenu::OnInvertY);
  }
  // From here on the commands do not depend on the number of targets and are offered even when
  // there are none.
  ExportButton = AddCommand(*this, *shapeGroup, "", "Export CSV",
                            "<name>Export CSV</name> feature lets you export the graph to a CSV file. CSV file is a "
                            "simple text format, which has multiple lines with X and Y coordinates delimited by ';'. "
                            "For example: <p>0.275;0.2<p>0.438;0.5<p>0.775;0.67",
                            &YEnvelopeGraphMenu::OnExportCSV);
  ImportButton = AddCommand(*this, *shapeGroup, "", "Import CSV",
                            "<name>Import CSV</name> feature lets you select a CSV file and imports the graph points "
                            "from it. CSV file is a simple text format, which has multiple lines with X and Y "
                            "coordinates delimited by ';'. For example: <p>0.275;0.2<p>0.438;0.5<p>0.775;0.67",
                            &YEnvelopeGraphMenu::OnImportCSV);
  ExpressionButton =
      AddCommand(*this, *shapeGroup, "", "Expression evaluator", "", &YEnvelopeGraphMenu::OnExpressionEvaluator);
  // Set separately because AddCommand takes literal text, while this help is a string built at run
  // time.
  ExpressionButton->SetHelpText(GraphExpressionHelp());
  AnalyseButton = AddCommand(*this, *shapeGroup, "", "Analyse audio",
                             "<name>Analyse audio</name> lets you analyse a portion of an audio file at specified "
                             "intervals, extract its level envelope and use those levels to construct the graph's "
                             "curve.",
                             &YEnvelopeGraphMenu::OnAnalyseAudio);
  // The panels read the first target, so there has to be one.
  if (count >= 1) BuildPointPanels();
}

// Adds the Curvature and Smoothing panels. They can show only one state, so with several targets
// all settings start from the first one, even where the others differ. Needs at least one valid
// target.
void YEnvelopeGraphMenu::BuildPointPanels() {
  // Drawn into the masks the constructor made; the captions of the selector's items below share
  // these same masks.
  for (std::int32_t type = 0; type < YControlPoint::TypeCount; ++type)
    DrawCurvatureIcon(*icons[std::size_t(type)], type);
  const YControlPoint& first = envelope->GetPoint(targets.front());

  auto* curvature = new YPanel(this, Text("Curvature"), true);
  curvature->SetControlType(kFramedPanelLook);
  curvature->SetCaption(Text("Curvature"), kNormalCaption);
  ItemLayout(this, YSideLayout::kTop)->AddControl(*curvature);
  CurvatureSelector = new YSelector(curvature, Text("Value"), nullptr, false, false);
  // The widest names stand as far apart as the items of a row.
  CurvatureSelector->SetCellMargin(2 * kItemSide);
  // Items are added in order of type number, so an item's index is its type; the selection below
  // relies on that.
  for (std::int32_t type = 0; type < YControlPoint::TypeCount; ++type) {
    YCaptionRef caption = MakeIconCaption(YString::FromLatin1(ControlPointTypeKeywords.GetKeyword(type)), icons[std::size_t(type)], 1,
                                          YCaption::kIconAbove);
    caption.Edit().Alignment = kCentredName;
    CurvatureSelector->AddItem(caption);
  }
  // The clamp keeps a type outside the known range from selecting an item that does not exist: -1
  // shows the first one. The handler is added only afterwards, so this selection does not count as
  // the user's change.
  CurvatureSelector->Select(std::clamp(first.Type, 0, YControlPoint::TypeCount - 1), false);
  CurvatureSelector->Events().Changed.AddHandler(this, &YEnvelopeGraphMenu::OnCurvatureChange);
  ItemLayout(curvature, YSideLayout::kTop)->AddControl(*CurvatureSelector);
  YButton* clearCurvature = MakeDescribedButton(curvature, Text("Clear"), Text("Clear curvature"),
                                                Text("Sets the curvature to the default value, a straight line."));
  clearCurvature->AddActionHandler(this, &YEnvelopeGraphMenu::OnClearCurvature);
  ItemLayout(curvature, YSideLayout::kTop)->AddControl(*clearCurvature);

  // Puts a toggle on a panel. The state is passed by reference because its address goes into the
  // button info, which stays in use after this function has returned; it therefore has to be a
  // member, not a local. It is set first, so the toggle starts with the right value.
  const auto attachToggle = [&](YControl& panel, const char* id, const char* caption, std::uint8_t& state, bool on,
                                std::int32_t (YEnvelopeGraphMenu::*handler)(YControlEventArgs&), const char* help) {
    state = on ? 1 : 0;
    std::unique_ptr<YButtonInfo> info =
        MakeButtonInfo(Text(id), YCaptionRef(Text(caption), YCaption::kSingleLineCentred), true, &state);
    info->helpText = Text(help);
    info->Used.AddHandler(this, handler);
    // The panel takes the info over here, so the help text and the handler have to be set before.
    panel.AttachObject(std::move(info));
  };
  attachToggle(*curvature, "IntegralCurvature", "Integral curvature", IntegralCurvature,
               (first.Flags & YControlPoint::IntegralCurvature) != 0, &YEnvelopeGraphMenu::OnIntegralCurvature,
               "<name>Integral curvature</name> makes the multi-curvature modes such as rectangles always have an "
               "integral number of items, e.g. 1, 2, 3, ... rectangles. If you disable this, it will be also possible "
               "to have for example 2.3 rectangles, which will however cause a discontinuity.");

  auto* smoothing = new YPanel(this, Text("Smoothing"), true);
  smoothing->SetControlType(kFramedPanelLook);
  smoothing->SetCaption(Text("Smoothing"), kNormalCaption);
  ItemLayout(this, YSideLayout::kTop)->AddControl(*smoothing);
  attachToggle(*smoothing, "LockSides", "Lock sides", LockSides, (first.Flags & YControlPoint::LockSides) != 0,
               &YEnvelopeGraphMenu::OnLockSidesChange,
               "<name>Lock sides</name> makes the smoothing factor equal on both sides.");
  attachToggle(*smoothing, "Proportional", "Proportional", Proportional,
               (first.Flags & YControlPoint::Proportional) != 0, &YEnvelopeGraphMenu::OnProportionalChange,
               "<name>Proportional</name> makes the smoothing area size defined by the smaller side.");
  // Not a flag bit like the others: only the low byte of SmoothingType counts, so 0x0100 shows as
  // off and 0x0101 as on.
  attachToggle(*smoothing, "FasterSmoothness", "Faster smoothing", FasterSmoothing, (first.SmoothingType & 0xFF) != 0,
               &YEnvelopeGraphMenu::OnSmoothnessCheckChange,
               "<name>Faster smoothing</name> enables slightly faster algorithm, which can however often cause "
               "unnecessary curving.");
  YButton* clearSmoothing = MakeDescribedButton(smoothing, Text("Clear"), Text("Clear smoothing"),
                                                Text("Sets the smoothing length to zero, thus smoothing is disabled."));
  clearSmoothing->AddActionHandler(this, &YEnvelopeGraphMenu::OnClearSmoothing);
  ItemLayout(smoothing, YSideLayout::kTop)->AddControl(*clearSmoothing);
}

void YEnvelopeGraphMenu::ExecuteMenu() {
  // The choice is carried out inside the same Guarded call, after the modal call has returned its
  // result.
  Guarded("YEnvelopeGraphMenu::ExecuteMenu", [&] { CarryOut(ShowModalAtCursor()); });
}

// Acts on the two results that have no handler; any other result changes nothing here.
void YEnvelopeGraphMenu::CarryOut(std::int32_t result) {
  if (envelope == nullptr) return;
  if (result == MenuResultClearPoints) {
    std::vector<YControlPoint*> removed;
    {
      YLocker locker(envelope->Lock);
      // Dropped again, since the points may have changed while the menu was open, for instance
      // through a preset. Done under the lock, so the check and the removal see the same points.
      DropStaleTargets();
      // From the back, so the indices still ahead stay valid.
      std::vector<std::int32_t> order = targets;
      // Sorting over reverse iterators gives descending order: targets 1, 4, 2 become 4, 2, 1.
      // Were 1 removed first, the point at 4 would move to 3 and the wrong one would go next.
      std::sort(order.rbegin(), order.rend());
      for (const std::int32_t index : order) {
        YControlPoint& point = envelope->GetPoint(index);
        // A point fixed in either coordinate stays, so some targets can survive the clearing.
        if ((point.Flags & (YControlPoint::FixedX | YControlPoint::FixedY)) != 0) continue;
        // Noted before the removal, which takes the point out of the envelope without freeing it;
        // from then on this function owns it.
        removed.push_back(&point);
        envelope->RemovePoint(index, true, true);
      }
    }
    // Freed after the lock went: the audio side never waits on a release.
    for (YControlPoint* point : removed) delete point;
    // Told once for the whole removal and outside the lock. The targets are rebuilt afterwards,
    // since the old indices no longer match the points.
    Report();
    RebuildTargets();
  } else if (result == MenuResultInsertPoint) {
    // Uses the position stored when the menu was opened, because the cursor has moved to the menu
    // item since.
    view->InsertPoint(*owner, 0, mousePosition.x, mousePosition.y, 0, false);
    // Cleared at once, so the insertion leaves no drag going on in this state after the menu has
    // closed.
    view->DragStates[0].Reset(0, 0);
  }
}
