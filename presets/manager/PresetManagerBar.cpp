/*
 * Puts the preset buttons on a window and turns their presses into manager actions. The window
 * owns each button record it is given, while the manager keeps bare pointers to them in barButtons
 * and presetsButton so it can update them later. Those pointers stay usable until the Presets
 * button reports its destruction, which empties both. Presses go through small handlers that pass
 * the pressed control on as the parent for whatever follows. Code that changes the current preset
 * calls UpdatePresetsBar afterwards, so that the caption keeps up with it.
 */
#include "foundation/system/YException.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/windows/YInputEvent.h"
#include "presets/manager/DesignerSwitch.h"
#include "presets/manager/RandomPresetNames.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetsButtonInfo.h"
#include "presets/manager/YPresetsWindowLink.h"

namespace {

constexpr std::uint32_t kPresetsIcon = 111;
// The buttons added after Presets count up from this value: Previous takes 157 and Create, the
// last, takes 161. That leaves them below the 165 shared by Copy and Paste, so a new bar button
// has 162 to 164 to use.
constexpr std::uint8_t kPresetsOrder = 156;
constexpr std::uint8_t kCopyPasteOrder = 165;
// The Presets button with the name takes the room left, up to this width.
constexpr std::int32_t kNameRatio = 100;
constexpr std::int32_t kNameMaxWidth = 320;

YCaptionRef IconOnly(std::uint32_t icon) { return YCaption::FromStdIcon(icon, 0); }

}  // namespace

// The raw pointer is taken before the record moves into the window, because info is empty after
// AttachObject. The caller may go on setting fields through the returned pointer, but must not
// delete it. A null help leaves the help text unset, as for Create.
YButtonInfo* YPresetManager::AddBarButton(YControl& window, const char* id, std::uint32_t icon, std::uint8_t order,
                                          const char* help,
                                          std::int32_t (YPresetManager::*handler)(YControlEventArgs&)) {
  std::unique_ptr<YButtonInfo> info = MakeButtonInfo(YString::Literal(id), IconOnly(icon), false);
  YButtonInfo* button = info.get();
  barButtons.push_back(button);
  button->Used.AddHandler(this, handler);
  button->order = order;
  if (help != nullptr) button->helpText = YString::Literal(help);
  window.AttachObject(std::move(info));
  return button;
}

// showNameOn decides more than the caption: it also lets the Presets button grow with the room
// left, and it is one of the two conditions for Save and Create. It is stored first because the
// code below and UpdatePresetsBar read showName.
YPresetsButtonInfo* YPresetManager::AddPresetsBar(YControl& window, bool showNameOn) {
  showName = showNameOn ? 1 : 0;
  auto info = std::make_unique<YPresetsButtonInfo>(*this, YString::Literal("Presets"), IconOnly(kPresetsIcon));
  YPresetsButtonInfo* presets = info.get();
  presetsButton = presets;
  barButtons.push_back(presets);
  presets->order = kPresetsOrder;
  // This subscription is what lets the manager drop its bare pointers in time; without it
  // UpdatePresetsBar would write to destroyed records.
  presets->destroyed.AddHandler(this, &YPresetManager::OnPresetsButtonDestroyed);
  if (showName != 0) {
    presets->layoutRatio = kNameRatio;
    presets->maximalWidth = kNameMaxWidth;
  }
  presets->Used.AddHandler(this, &YPresetManager::OnPresetsPressed);
  presets->helpText = YString::Literal(
      "<name><img icon=presets /> Presets</name> button displays a window where you can load and manage available "
      "presets. Hold <control>Ctrl</control> when clicking to load a random preset instead.");
  // The bar stands apart from the buttons before it.
  presets->styleFlags |= YButtonInfo::kSpacerBefore;
  window.AttachObject(std::move(info));

  AddBarButton(window, "Previous", 9, kPresetsOrder + 1,
               "<name><img icon=lefttriangle> Left arrow</name> button loads the previous preset.",
               &YPresetManager::OnPreviousPressed);
  AddBarButton(window, "Next", 8, kPresetsOrder + 2,
               "<name><img icon=righttriangle> Right arrow</name> button loads the next preset.",
               &YPresetManager::OnNextPressed);
  AddBarButton(window, "Random", 112, kPresetsOrder + 3,
               "<name><img icon=randomize> Randomize</name> button loads a random preset.",
               &YPresetManager::OnRandomPressed);
  if (IsDesignerMode() && showName != 0) {
    AddBarButton(window, "Save", 36, kPresetsOrder + 4,
                 "<name><img icon=save> Save</name> button replaces the current preset.",
                 &YPresetManager::OnSavePressed);
    AddBarButton(window, "Create", 12, kPresetsOrder + 5, nullptr, &YPresetManager::OnCreatePressed);
  }
  // Runs last so that the caption and the enabled flag reach every button just added.
  UpdatePresetsBar();
  return presets;
}

void YPresetManager::AddCopyPasteButtons(YControl& window) {
  YButtonInfo* copy = AddBarButton(
      window, "Copy", 63, kCopyPasteOrder,
      "<name><img icon=clipboardcopy> Copy</name> button copies the settings onto the system clipboard.",
      &YPresetManager::OnCopyPressed);
  copy->styleFlags |= YButtonInfo::kSpacerBefore;
  AddBarButton(window, "Paste", 64, kCopyPasteOrder,
               "<name><img icon=clipboardpaste> Paste</name> button loads the settings from the system clipboard.",
               &YPresetManager::OnPastePressed);
}

std::int32_t YPresetManager::OnPresetsButtonDestroyed(YPresetsButtonEventArgs& args) {
  // A notice about a button other than the current one must leave the records of the present bar
  // alone.
  if (args.button != presetsButton) return 0;
  // The window destroys its attached objects: none of the bar's records may be reached again.
  presetsButton = nullptr;
  barButtons.clear();
  barButtons.shrink_to_fit();
  return 0;
}

// The press handlers: a YException ends them quietly in the event guard, except Create's.
std::int32_t YPresetManager::OnPresetsPressed(YControlEventArgs& args) {
  OnPresetsClicked(args.GetControl());
  return 0;
}

std::int32_t YPresetManager::OnPreviousPressed(YControlEventArgs& args) {
  StepPreset(args.GetControl(), -1);
  return 0;
}

std::int32_t YPresetManager::OnNextPressed(YControlEventArgs& args) {
  StepPreset(args.GetControl(), 1);
  return 0;
}

std::int32_t YPresetManager::OnRandomPressed(YControlEventArgs& args) {
  RandomPreset(args.GetControl());
  return 0;
}

std::int32_t YPresetManager::OnSavePressed(YControlEventArgs& args) {
  ReplaceCurrentPreset(args.GetControl());
  return 0;
}

// The name is made inside the try as well, so a failure there is shown in the same box as one from
// storing or saving. The new preset is written to the collection file at once, but does not become
// the current one.
std::int32_t YPresetManager::OnCreatePressed(YControlEventArgs& args) {
  try {
    CreatePreset(args.GetControl(), MakeRandomPresetName(), true);
  } catch (const YException& failure) {
    ShowErrorBox(args.GetControl(), failure.GetMessage());
  }
  return 0;
}

std::int32_t YPresetManager::OnCopyPressed(YControlEventArgs& args) {
  ClipboardCopy(args.GetControl());
  return 0;
}

std::int32_t YPresetManager::OnPastePressed(YControlEventArgs& args) {
  ClipboardPaste(args.GetControl());
  return 0;
}

// Control turns the press into a random draw. A null control carries no modifiers and therefore
// toggles the window.
bool YPresetManager::OnPresetsClicked(YControl* pressed) {
  if (!IsBound()) return false;
  if (pressed != nullptr && (pressed->GetKeyModifiers() & YInputEvent::kControl) != 0) return RandomPreset(pressed);
  return TogglePresetsWindow(pressed);
}

bool YPresetManager::TogglePresetsWindow(YControl* parent) {
  if (!IsBound()) return false;
  // A second press closes a shown window; a hidden one gives way to a new window.
  if (presetsWindow != nullptr && presetsWindow->IsOpenOnScreen()) {
    ClosePresetsWindow();
    return true;
  }
  YPresetsWindowMaker* maker = GetPresetsWindowMaker();
  if (maker == nullptr) return false;
  // Loading comes before opening, so the new window starts from a collection that matches its
  // file.
  LoadPresets();
  // The new window is made while the old link is still held: if Open raises, presetsWindow keeps
  // its former value. If Open returns null, the old window is closed all the same and the result
  // is false.
  std::unique_ptr<YPresetsWindowLink> made = maker->Open(*this, parent);
  ClosePresetsWindow();
  presetsWindow = std::move(made);
  return presetsWindow != nullptr;
}

// Does nothing without a Presets button, so the manager's other methods can call it whether or not
// a bar exists. With names shown, the caption is the current preset's name, or the title while
// that name is empty.
void YPresetManager::UpdatePresetsBar() {
  if (presetsButton == nullptr) return;
  if (showName != 0) {
    YCaptionRef caption(currentPreset->name.IsEmpty() ? title : currentPreset->name, YCaption::kSingleLineCentred);
    caption.Edit().SetStdIcon(kPresetsIcon);
    caption.Edit().IconPlacement = YCaption::kIconLeft;
    presetsButton->SetCaption(caption);
  }
  // The buttons answer while the manager has a kind or a file.
  const bool active = IsBound();
  auto mark = [active](YButtonInfo& button) {
    // Just the enabled bit changes; the other state flags are kept. The Presets button is also in
    // barButtons and gets marked twice, which gives the same result.
    button.stateFlags = std::uint8_t(active ? button.stateFlags | YButtonInfo::kEnabled : button.stateFlags & ~YButtonInfo::kEnabled);
  };
  mark(*presetsButton);
  for (YButtonInfo* button : barButtons) mark(*button);
  if (presetsButton->button != nullptr) presetsButton->button->RefreshLayout();
}
