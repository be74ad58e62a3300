/*
 * Connects a signal generator's preset manager with the editor that shows it. The constructor
 * lends the manager this object as preset owner, listens for applied presets and hangs the bar on
 * the holder; the destructor undoes this. Storing and restoring are forwarded to the owner
 * control, and the loaded callback runs once a preset has been applied.
 */
#include "gui/editors/modulators/YGeneratorPresets.h"

#include <utility>

#include "foundation/text/Vocabularies.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/base/YButtonInfo.h"
#include "modulation/generator/YSignalGenerator.h"
#include "presets/manager/YObjectPresetManager.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetsButtonInfo.h"

namespace {

struct PresetsIconButton {
  const char* name;
  const char* icon;
  const char* help;
};
constexpr PresetsIconButton kPresetsIconButtons[2] = {
    {"Presets", "presets",
     "<name><img icon=presets> Presets</name> button shows the window of the signal generator's presets. Hold "
     "<control>Ctrl</control> when clicking to load a random preset instead."},
    {"Randomize", "randomize",
     "<name><img icon=randomize> Randomize</name> button makes new signal generator settings by mixing presets "
     "chosen at random."},
};

}  // namespace

YGeneratorPresets::YGeneratorPresets(YControl& owner, YControl& barHolder, YSignalGenerator& generator,
                                     std::function<void()> loaded)
    : owner(owner), barHolder(barHolder), loaded(std::move(loaded)) {
  // The cast gives null for an empty pointer as well as for another kind of manager. Both served
  // and manager then stay null, which the other methods test for.
  served = dynamic_cast<YObjectPresetManager*>(generator.Presets.get());
  if (served == nullptr) return;
  manager = &served->GetManager();
  served->LendTo(this, &barHolder);
  manager->presetApplied.AddHandler(this, &YGeneratorPresets::OnApplied);
  // The manager's calls append to the holder's attached objects, so whatever lies beyond this
  // count afterwards belongs to the bar and is what the destructor detaches.
  const std::size_t before = barHolder.GetAttachedObjects().size();
  manager->AddRandomButton(barHolder);
  manager->AddPresetsBar(barHolder, true)->destroyed.AddHandler(this, &YGeneratorPresets::OnBarDestroyed);
  manager->AddCopyPasteButtons(barHolder);
  for (std::size_t i = before; i < barHolder.GetAttachedObjects().size(); ++i)
    barObjects.push_back(barHolder.GetAttachedObjects()[i].get());
}

YGeneratorPresets::~YGeneratorPresets() {
  if (served == nullptr) return;
  // The handlers go first, so no applied preset can reach this object while it is being taken
  // apart. The loop below walks a list moved out of barObjects, so OnBarDestroyed clearing the
  // member cannot disturb it.
  manager->presetApplied.RemoveHandlersOf(this);
  // A holder that lives on loses the bar; one that destroyed the bar's records is not reached.
  for (const YAttachedObject* object : std::exchange(barObjects, {})) barHolder.DetachObject(object);
  served->LendTo(nullptr, nullptr);
}

void YGeneratorPresets::UpdateBar() {
  if (manager != nullptr) manager->UpdatePresetsBar();
}

YControl* YGeneratorPresets::MakeButtonPanel(YControl* parent) {
  auto* panel = new YPanel(parent, YString(), false);
  panel->SetLayoutRatio(panel->GetLayoutRatioX(), 0);
  AddButtons(panel, *new YSideLayout(panel, YSideLayout::kTop));
  return panel;
}

void YGeneratorPresets::AddButtons(YControl* parent, YLayout& layout) {
  for (std::int32_t i = 0; i < 2; ++i) {
    // The index ties the table to the handlers below: entry 0 opens the presets and entry 1
    // randomizes, so reordering the table would swap captions and actions.
    const PresetsIconButton& kind = kPresetsIconButtons[i];
    // The name beside the icon: a style without icons still shows what the button does.
    auto* button = new YButton(
        parent, YString::Literal(kind.name),
        YCaption::FromTextAndIcon(kind.name, static_cast<std::uint32_t>(Vocabularies::Icon.Lookup(YString::Literal(kind.icon))),
                                  YCaption::kIconLeft));
    if (i == 0) {
      button->AddActionHandler(this, &YGeneratorPresets::OnPresetsButton);
    } else {
      button->AddActionHandler(this, &YGeneratorPresets::Randomize);
    }
    button->SetHelpText(YString::Literal(kind.help));
    button->SetLayoutBorder({2, 2});
    layout.AddControl(*button);
  }
}

bool YGeneratorPresets::OpenPresets(YControl* pressed) {
  YPresetManager* manager = GetManager();
  return manager != nullptr && manager->OnPresetsClicked(pressed);
}

bool YGeneratorPresets::Randomize() {
  YPresetManager* manager = GetManager();
  // The order matters: the pointer is tested before it is used, and the randomizer runs only on a
  // bound manager.
  return manager != nullptr && manager->IsBound() && manager->RunRandomizer();
}

// The owner returns a number here, and any value but 0 counts as stored.
bool YGeneratorPresets::StorePreset(YXMLItem& item) { return owner.StorePreset(item) != 0; }

bool YGeneratorPresets::RestorePreset(YXMLItem& tree, YControl*) { return owner.RestorePreset(tree); }

void YGeneratorPresets::PresetHook() { owner.PresetHook(); }

std::int32_t YGeneratorPresets::OnApplied(YControlEventArgs&) {
  // Calling an empty std::function would throw, so an editor may pass none.
  if (loaded) loaded();
  return 0;
}

std::int32_t YGeneratorPresets::OnBarDestroyed(YPresetsButtonEventArgs&) {
  // The holder has dropped the records by itself, so the pointers must be forgotten before the
  // destructor could hand them to DetachObject.
  barObjects.clear();
  return 0;
}

std::int32_t YGeneratorPresets::OnPresetsButton(YControlEventArgs& args) {
  // The pressed button goes along to the manager, and the result is dropped because a click
  // without a manager simply does nothing.
  OpenPresets(args.GetControl());
  return 0;
}

