/*
 * Exchanges the owner's settings with the system clipboard and adds the button that generates
 * random settings. Copying has the owner store into a temporary tree, and pasting hands a
 * temporary tree back to it, so neither touches the collection or the current preset. Both need a
 * bound manager with an owner and return false otherwise.
 */
#include "foundation/system/Guard.h"
#include "foundation/system/YException.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/windows/Clipboard.h"
#include "gui/windows/YInputEvent.h"
#include "presets/manager/PresetCollection.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetOwner.h"

namespace {

constexpr std::uint8_t kRandomButtonOrder = 166;

// A null control counts as having no modifier held, so copying without a parent takes the path
// without Alt.
bool HasModifier(const YControl* control, std::uint8_t modifier) {
  return control != nullptr && (control->GetKeyModifiers() & modifier) != 0;
}

}  // namespace

bool YPresetManager::ClipboardCopy(YControl* parent) {
  if (!IsBound() || owner == nullptr) return false;
  return Guarded("YPresetManager::ClipboardCopy", false, [&] {
    YXMLItem tree(kind);
    StoreOwnerPreset(tree, 0, parent, true, YString());
    CopySettingsToClipboard(tree, HasModifier(parent, YInputEvent::kAlt));
    return true;
  });
}

bool YPresetManager::ClipboardPaste(YControl* parent) {
  if (!IsBound() || owner == nullptr) return false;
  return Guarded("YPresetManager::ClipboardPaste", false, [&] {
    // Pasted settings are no preset: everything they hold is applied.
    YXMLItem tree;
    PasteSettingsFromClipboard(tree);
    if (!owner->RestorePreset(tree, parent)) return false;
    // Reached only when the owner accepted the tree, so listeners are not told about settings that
    // were refused.
    AnnounceApplied();
    return true;
  });
}

YButtonInfo* YPresetManager::AddRandomButton(YControl& window) {
  std::unique_ptr<YButtonInfo> info =
      MakeButtonInfo(YString::Literal("Random"), YCaptionRef("Random", YCaption::kSingleLineCentred), false);
  YButtonInfo* button = info.get();
  // The record joins the same list as the preset bar, so UpdatePresetsBar switches it on and off
  // too and the list is emptied with the bar. Its order of 166 lies just past Copy and Paste.
  barButtons.push_back(button);
  button->Used.AddHandler(this, &YPresetManager::OnRandomButton);
  button->order = kRandomButtonOrder;
  button->helpText = YString::Literal(
      "<name><img icon=randomize> Random</name> button generates random settings using the existing presets.");
  button->styleFlags |= YButtonInfo::kSpacerBefore;
  window.AttachObject(std::move(info));
  return button;
}

std::int32_t YPresetManager::OnRandomButton(YControlEventArgs& args) {
  // A collection that cannot be read or a preset that cannot be unpacked is told, not dropped.
  try {
    RunRandomizer();
  } catch (const YException& failure) {
    ShowErrorBox(args.GetControl(), failure.GetMessage());
  }
  return 0;
}

bool YPresetManager::RunRandomizer() { return Randomize() != 0; }
