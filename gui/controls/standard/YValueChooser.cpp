/*
 * Shows the steps of a value in a modal button window or a menu and returns the one picked. Choose
 * selects the form and leaves the value as it is; Apply stores a step and notifies. Button windows
 * carry the step through the modal result, offset by kStepResultBase, and RunChooserWindow takes
 * the offset off again. The menu uses the step itself as its command.
 */
#include "gui/controls/standard/YValueChooser.h"

#include <vector>

#include "foundation/text/YFormatter.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/YControlDeletionWatch.h"
#include "gui/controls/base/YControlServices.h"
#include "gui/controls/base/YPopupWindow.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/ValueChooserSteps.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/styles/StyleVocabulary.h"
#include "values/YValue.h"

namespace {

// Buttons end the window with this plus their step.
constexpr std::int32_t kStepResultBase = 100;

YString Decimal(std::int32_t number) { return StartFormat(YString::Literal("{0}")).ArgInt(number).GetResult(); }

// The window is allocated here and deleted in RunChooserWindow, so each window built must be run.
YControl* NewChooserWindow(YControl& editor) {
  YString name = editor.GetName();
  name.Append(YString::Literal("Menu"));
  return new YPopupWindow(editor, name);
}

// The name only labels the control; the result comes from entry.step. Step 7 ends the window with
// 107, even if the button is named after another position.
YButton* AddStepButton(YControl& window, YLayout& layout, const ValueChooserEntry& entry, std::int32_t name) {
  auto* button = new YButton(&window, Decimal(name), entry.caption);
  button->SetControlType(style::kLookNoBackground);
  button->SetModalValue(entry.step + kStepResultBase);
  layout.AddControl(*button);
  return button;
}

// An empty control that keeps 8 x 8 free.
YControl* AddSpacer(YControl& window, YLayout& layout) {
  auto* spacer = new YControl(&window, YString());
  spacer->SetControlType(style::kLookEmpty);
  spacer->SetMinimalClientSize({8, 8});
  spacer->SetLayoutRatio(0, 0);
  spacer->SetLayoutValue(0);
  layout.AddControl(*spacer);
  return spacer;
}

// Results below 100 mean that no step was picked: 107 gives step 7, 100 gives step 0, and 0 gives
// kCancelled. Without the offset step 0 could not be told from a window closed with result 0.
std::int32_t RunChooserWindow(YControl* window) {
  // The window may go while its loop runs: it is deleted once only.
  const YControlDeletionWatch watch(*window);
  const std::int32_t result = window->ShowModalAtCursor();
  // Deleting without asking the watch would free the window twice if it was destroyed during its
  // own loop.
  if (!watch.IsDeleted()) delete window;
  return result >= kStepResultBase ? result - kStepResultBase : YValueChooser::kCancelled;
}

// Each row gets its own layout, and each button computes its minimal sizes as soon as it is added.
std::int32_t ShowGrid(YControl& editor, const YValue& value, std::int32_t columns) {
  YControl* window = NewChooserWindow(editor);
  for (const std::vector<ValueChooserEntry>& row : ChooserGridRows(value, columns)) {
    auto* layout = new YSideLayout(window, YSideLayout::kTop);
    for (const ValueChooserEntry& entry : row) AddStepButton(*window, *layout, entry, entry.step)->ComputeMinimalSizes();
  }
  return RunChooserWindow(window);
}

// Each group becomes a column with a header, a gap and its buttons. Buttons are named by position,
// whereas the grid names them by step.
std::int32_t ShowGroupedWindow(YControl& editor, const ValueChooserSteps& steps, const YValue& value) {
  YControl* window = NewChooserWindow(editor);
  const std::vector<ValueChooserColumn> columns = GroupChooserColumns(steps, value);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // The gap goes between columns and not before the first, so three columns get two gaps.
    if (c > 0) AddSpacer(*window, *new YSideLayout(window, YSideLayout::kLeft));
    auto* layout = new YSideLayout(window, YSideLayout::kLeft);
    auto* header = new YStatic(window, YString(), YCaptionRef(columns[c].header, YCaption::kSingleLineCentred), true);
    header->SetLayoutPlacement(0);
    header->SetLayoutBorder({10, header->GetLayoutBorder().height});
    header->SetFont(5);
    header->SetLayoutRatio(0, 0);
    layout->AddControl(*header);
    AddSpacer(*window, *layout);
    for (const ValueChooserEntry& entry : columns[c].entries) {
      YButton* button = AddStepButton(*window, *layout, entry, entry.position);
      // Sets the minimal height to 20 and keeps the minimal width the button already has.
      button->SetMinimalClientSize({button->GetMinimalClientSize().width, 20});
    }
  }
  return RunChooserWindow(window);
}

// Without a menu service nothing can be shown, and the result is the same as a cancelled choice.
std::int32_t ShowPlainMenu(YControl& editor, const ValueChooserSteps& steps, const YValue& value) {
  YControlMenuService* menus = GetControlMenuService();
  if (menus == nullptr) return YValueChooser::kCancelled;
  std::vector<YControlMenuItem> items;
  items.reserve(steps.indexes.size());
  for (std::size_t k = 0; k < steps.indexes.size(); ++k) {
    const std::int32_t step = steps.indexes[k];
    YControlMenuItem item;
    // A grouped value lists every step; its captions show as the display shows them.
    item.caption = steps.grouped ? FilterCaptionText(YCaption::GetText(value.GetCaptionForIndex(step)))
                                 : YCaption::GetText(steps.captions[k]);
    // The command is the step and not the row, as the two differ when the list skips steps: with
    // indexes 0, 2, 5 the second row returns 2.
    item.command = step;
    item.current = step == steps.current;
    items.push_back(std::move(item));
  }
  const std::int32_t chosen = menus->ShowMenu(editor, items);
  // Any answer outside 0 to count - 1 becomes kCancelled, so callers never receive an invalid step
  // from the menu.
  return chosen >= 0 && chosen < steps.count ? chosen : YValueChooser::kCancelled;
}

}  // namespace

std::int32_t YValueChooser::Choose(YControl& editor, const YValue& value, bool multiColumn) {
  // Tested first, so a value with too many steps is neither examined nor laid out, even if it asks
  // for columns.
  if (value.GetStepCount() > ValueChooserSteps::kMaxListedSteps) return kTextEntry;
  const std::int32_t columns = value.GetChooserMode();
  if (columns > 0) return ShowGrid(editor, value, columns);
  const ValueChooserSteps steps = ValueChooserSteps::Examine(value);
  if (multiColumn && steps.WantsGroupedWindow() && (steps.grouped || steps.HasRunOfFiveFirstWords()))
    return ShowGroupedWindow(editor, steps, value);
  return ShowPlainMenu(editor, steps, value);
}

// The step is set before the notification, so handlers that read the value find the new one.
void YValueChooser::Apply(YControl& editor, YValue& value, std::int32_t step) {
  value.SetIndex(step);
  ExecuteOnChange(editor);
  editor.RefreshLayout();
}
