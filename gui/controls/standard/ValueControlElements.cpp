#include "gui/controls/standard/ValueControlElements.h"

#include "gui/controls/description/YGUITypeRegistry.h"
#include "gui/controls/layouts/YLayout.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YSwitcher.h"
#include "gui/controls/standard/YTracker.h"
#include "gui/controls/standard/YValueButton.h"
#include "gui/controls/standard/YVerticalTracker.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

// "large1" among the style's fonts.
constexpr std::int32_t kFontLarge1 = 4;

void Switcher(YControl* parent, YXMLItem& node, bool inLayout) {
  ValueControlElements::ReadAndPlace(parent, *new YSwitcher(parent, YString(), nullptr, false, true), node, inLayout);
}

void Tracker(YControl* parent, YXMLItem& node, bool inLayout) {
  ValueControlElements::ReadAndPlace(parent, *new YTracker(parent, YString(), nullptr, false), node, inLayout);
}

void VerticalTracker(YControl* parent, YXMLItem& node, bool inLayout) {
  ValueControlElements::ReadAndPlace(parent, *new YVerticalTracker(parent, YString(), nullptr, false), node, inLayout);
}

void Knob(YControl* parent, YXMLItem& node, bool inLayout) {
  ValueControlElements::ReadAndPlace(parent, *new YKnob(parent, YString(), nullptr, false), node, inLayout);
}

void Rotator(YControl* parent, YXMLItem& node, bool inLayout) {
  auto* knob = new YKnob(parent, YString(), nullptr, false);
  knob->SetControlType(style::kLookRotator);
  knob->SetFont(kFontLarge1);
  ValueControlElements::ReadAndPlace(parent, *knob, node, inLayout);
}

void ValueButton(YControl* parent, YXMLItem& node, bool inLayout) {
  ValueControlElements::ReadAndPlace(parent, *new YValueButton(parent, YString(), nullptr, false), node, inLayout);
}

void InstallAll(bool on) {
  YGUITypeRegistry::InstallElementCreator("switcher", on ? &Switcher : nullptr);
  YGUITypeRegistry::InstallElementCreator("tracker", on ? &Tracker : nullptr);
  YGUITypeRegistry::InstallElementCreator("vtracker", on ? &VerticalTracker : nullptr);
  YGUITypeRegistry::InstallElementCreator("knob", on ? &Knob : nullptr);
  YGUITypeRegistry::InstallElementCreator("rotator", on ? &Rotator : nullptr);
  YGUITypeRegistry::InstallElementCreator("valuebutton", on ? &ValueButton : nullptr);
}

}  // namespace

namespace ValueControlElements {

void ReadAndPlace(YControl* parent, YControl& control, YXMLItem& node, bool inLayout) {
  control.ReadDefinition(node);
  if (!inLayout || parent == nullptr || parent->GetClientControl() == &control || parent->GetLayouts().empty())
    return;
  YLayout* layout = parent->GetLayouts().back();
  layout->AddControl(control);
  layout->ReadControlDefinition(control, node);
}

void Install() { InstallAll(true); }

void Uninstall() { InstallAll(false); }

}  // namespace ValueControlElements
