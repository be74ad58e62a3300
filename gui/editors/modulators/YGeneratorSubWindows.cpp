/*
 * Builds the buttons that open a signal generator's sub-windows and keeps one slot per window for
 * the window and for its button. A click arrives in OnEditButton, which finds the button's slot
 * and calls Toggle; Toggle shows, hides, closes or makes the window through Make. Changes in a
 * window come back through OnWindowChanged to the owner's callback. Slots are cleared by the
 * Destroyed handlers and not by the code that deletes, so a window or generator button that goes
 * by another route leaves no dangling pointer.
 */
#include "gui/editors/modulators/YGeneratorSubWindows.h"

#include <memory>

#include "foundation/text/Vocabularies.h"
#include "gui/controls/base/LiteralText.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/editors/help/YHelpExport.h"
#include "gui/editors/modulators/YAdvancedSettingsWindow.h"
#include "gui/editors/modulators/YCustomShapeEditor.h"
#include "gui/editors/modulators/YHarmonicsGeneratorWindow.h"
#include "gui/editors/modulators/YStepSequenceEditor.h"
#include "modulation/generator/YSignalGenerator.h"

namespace {

struct EditButton {
  const char* icon;
  const char* help;
};
// Indexed by Window, so the rows must stay in the order of the enum. A new enumerator without a
// row still compiles and gets null texts. The last two rows have no icon because their buttons
// carry a text caption instead.
constexpr EditButton kEditButtons[YGeneratorSubWindows::kWindows] = {
    {"graph", "<name><img icon=graph> Edit</name> button shows the custom shape editor."},
    {"stepsequencer", "<name><img icon=stepsequencer> Edit</name> button shows the step sequencer editor."},
    {nullptr, "<name>Advanced</name> button shows a window with more advanced settings for post-processing the "
              "shape, such as harmonics or custom transformations."},
    {nullptr, "<name>Generator</name> shows the harmonics generator, which creates any number of timbres and can "
              "analyse a sample and extract its harmonics."},
};

}  // namespace

YGeneratorSubWindows::YGeneratorSubWindows(YControl& control, YSignalGenerator& edited_generator,
                                           std::function<void()> onEdited)
    : owner(control), generator(edited_generator), edited(std::move(onEdited)) {}

YGeneratorSubWindows::~YGeneratorSubWindows() {
  // Runs from the last slot down to 0; Close returns at once for an empty one.
  for (std::int32_t i = kWindows - 1; i >= 0; --i) Close(static_cast<Window>(i));
}

YControl* YGeneratorSubWindows::MakeAdvancedPanel(YControl* parent) {
  auto* panel = new YPanel(parent, Text("Advanced"), false);
  new YSideLayout(panel, YSideLayout::kBottom);
  auto* button = new YButton(panel, Text("Advanced"), YCaptionRef(Text("Advanced"), YCaption::kSingleLineCentred), this,
                             &YGeneratorSubWindows::OnEditButton);
  button->SetHelpText(Text(kEditButtons[kAdvanced].help));
  button->HelpExportEvent.AddHandler(this, &YGeneratorSubWindows::OnEditButtonHelp);
  panel->SetClientControl(button);
  editButtons[kAdvanced] = button;
  return panel;
}

YButton* YGeneratorSubWindows::MakeGeneratorButton(YControl* parent) {
  auto* button = new YButton(parent, Text("Generator"), YCaptionRef(Text("Generator"), YCaption::kSingleLineCentred),
                             this, &YGeneratorSubWindows::OnEditButton);
  button->SetHelpText(Text(kEditButtons[kHarmonicsGenerator].help));
  button->HelpExportEvent.AddHandler(this, &YGeneratorSubWindows::OnEditButtonHelp);
  // The handler empties the slot when the button goes, so that GetEditButton sees null and calls
  // the maker again.
  button->Events().Destroyed.AddHandler(this, &YGeneratorSubWindows::OnGeneratorButtonDestroyed);
  editButtons[kHarmonicsGenerator] = button;
  return button;
}

YButton* YGeneratorSubWindows::GetEditButton(Window window) {
  // The maker is expected to end in MakeGeneratorButton, which fills the slot; without a maker the
  // result stays null.
  if (window == kHarmonicsGenerator && editButtons[window] == nullptr && makeGeneratorButton) makeGeneratorButton();
  return editButtons[window];
}

std::int32_t YGeneratorSubWindows::OnGeneratorButtonDestroyed(YControlEventArgs& args) {
  // Compares first, so the end of an older button does not clear the slot of a newer one.
  if (args.control == editButtons[kHarmonicsGenerator]) editButtons[kHarmonicsGenerator] = nullptr;
  return 0;
}

YControl* YGeneratorSubWindows::MakeEditPanel(YControl* parent, const YString& name, Window window) {
  auto* panel = new YPanel(parent, name, false);
  auto* bottom = new YSideLayout(panel, YSideLayout::kBottom);
  YCaptionRef caption(Text("Edit"), YCaption::kSingleLineCentred);
  // Looks the icon up by name, so this panel suits the windows whose row has an icon: kCustomShape
  // and kStepSequencer.
  caption.Edit().SetStdIcon(static_cast<std::uint32_t>(Vocabularies::Icon.Lookup(Text(kEditButtons[window].icon))));
  auto* button = new YButton(panel, Text("edit"), caption, this, &YGeneratorSubWindows::OnEditButton);
  button->SetHelpText(Text(kEditButtons[window].help));
  button->HelpExportEvent.AddHandler(this, &YGeneratorSubWindows::OnEditButtonHelp);
  button->SetLayoutBorder({2, 2});
  bottom->AddControl(*button);
  editButtons[window] = button;
  return panel;
}

YCustomShapeEditor* YGeneratorSubWindows::GetCustomShapeEditor() const {
  // The downcasts in these getters hold because Make creates exactly this type for the slot. The
  // result is null while the window does not exist.
  return static_cast<YCustomShapeEditor*>(windows[kCustomShape]);
}

YStepSequenceEditor* YGeneratorSubWindows::GetStepSequencer() const {
  return static_cast<YStepSequenceEditor*>(windows[kStepSequencer]);
}

YAdvancedSettingsWindow* YGeneratorSubWindows::GetAdvancedSettings() const {
  return static_cast<YAdvancedSettingsWindow*>(windows[kAdvanced]);
}

YHarmonicsGeneratorWindow* YGeneratorSubWindows::GetHarmonicsGenerator() const {
  return static_cast<YHarmonicsGeneratorWindow*>(windows[kHarmonicsGenerator]);
}

void YGeneratorSubWindows::Close(Window window) {
  YControl* shown = windows[window];
  if (shown == nullptr) return;
  // The window hears of its closing while it is still whole; the delete then raises Destroyed, and
  // OnWindowDestroyed empties the slot.
  shown->OnWindowClosed();
  // Its Destroyed forgets it.
  delete shown;
}

std::int32_t YGeneratorSubWindows::OnWindowDestroyed(YControlEventArgs& args) {
  for (YControl*& window : windows)
    if (args.control == window) window = nullptr;
  return 0;
}

void YGeneratorSubWindows::Toggle(Window window) {
  if (window < 0 || window >= kWindows) return;
  YControl* existing = windows[window];
  // Counts as shown only with a real area and every parent visible; a window that exists but is
  // hidden or has no size is treated as not shown.
  const bool shown = existing != nullptr && existing->GetSize().width > 0 && existing->GetSize().height > 0 &&
                     existing->IsVisibleInTree();
  const bool kept = window == kAdvanced || window == kHarmonicsGenerator;
  if (kept && existing != nullptr) {
    // Kept and shown again with the generator's values.
    if (shown) {
      existing->OnWindowClosed();
    } else {
      // Actualise comes before RememberSettings because it also brings values into range, so what
      // is remembered equals what the controls show.
      existing->Actualise();
      // Cancel goes back to what it shows now.
      if (window == kHarmonicsGenerator) GetHarmonicsGenerator()->RememberSettings();
      existing->ShowWindow();
    }
    return;
  }
  // Only the custom shape editor and the step sequencer get past this point with an existing
  // window. If it was shown, the click just closes it; if it existed but was not visible, it is
  // deleted and made anew below.
  Close(window);
  if (shown) return;
  YControl* made = Make(window);
  // The slot and the handlers are set before ShowWindow, so a change or a deletion during showing
  // is already noticed.
  windows[window] = made;
  made->Events().Destroyed.AddHandler(this, &YGeneratorSubWindows::OnWindowDestroyed);
  made->Events().Changed.AddHandler(this, &YGeneratorSubWindows::OnWindowChanged);
  made->ShowWindow();
}

YControl* YGeneratorSubWindows::Make(Window window) {
  if (window == kAdvanced) return new YAdvancedSettingsWindow(owner, generator);
  if (window == kHarmonicsGenerator) return new YHarmonicsGeneratorWindow(owner, generator);
  if (window == kCustomShape) return new YCustomShapeEditor(&owner, generator);
  return new YStepSequenceEditor(&owner, Text("SignalGenerator_StepSequencer"), Text("Step sequencer"),
                                 generator.Custom.StepItemCount, generator.Edited.StepValues, &generator);
}

std::int32_t YGeneratorSubWindows::OnEditButtonHelp(YHelpExportArgs& args) {
  // Mode 2 exports no sub-window pages, and without a help target there is nothing to write to.
  if (HelpExportMode() == 2 || args.help == nullptr) return 0;
  for (std::int32_t i = 0; i < kWindows; ++i) {
    if (args.control != editButtons[i]) continue;
    // The page never enters the windows array and gets no handlers, so it neither replaces an open
    // window nor runs the owner's edit step through OnWindowChanged.
    const std::unique_ptr<YControl> page(Make(static_cast<Window>(i)));
    page->ShowHelpPage(*args.help, YString(), -1);
  }
  return 0;
}

std::int32_t YGeneratorSubWindows::OnEditButton(YControlEventArgs& args) {
  for (std::int32_t i = 0; i < kWindows; ++i)
    if (args.control == editButtons[i]) Toggle(static_cast<Window>(i));
  return 0;
}

std::int32_t YGeneratorSubWindows::OnWindowChanged(YControlEventArgs&) {
  if (edited) edited();
  return 0;
}
