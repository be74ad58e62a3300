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

void Finish(YControl* parent, YControl& control, YXMLItem& node) {
  control.ReadDefinition(node);
  if (parent == nullptr || parent->GetClientControl() == &control || parent->GetLayouts().empty()) return;
  parent->GetLayouts().back()->AddControl(control);
}

void Switcher(YControl* parent, YXMLItem& node, bool) {
  Finish(parent, *new YSwitcher(parent, YString(), nullptr, false, true), node);
}

void Tracker(YControl* parent, YXMLItem& node, bool) {
  Finish(parent, *new YTracker(parent, YString(), nullptr, false), node);
}

void VerticalTracker(YControl* parent, YXMLItem& node, bool) {
  Finish(parent, *new YVerticalTracker(parent, YString(), nullptr, false), node);
}

void Knob(YControl* parent, YXMLItem& node, bool) { Finish(parent, *new YKnob(parent, YString(), nullptr, false), node); }

void Rotator(YControl* parent, YXMLItem& node, bool) {
  auto* knob = new YKnob(parent, YString(), nullptr, false);
  knob->SetControlType(style::kLookRotator);
  knob->SetFont(kFontLarge1);
  Finish(parent, *knob, node);
}

void ValueButton(YControl* parent, YXMLItem& node, bool) {
  Finish(parent, *new YValueButton(parent, YString(), nullptr, false), node);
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

void Install() { InstallAll(true); }

void Uninstall() { InstallAll(false); }

}  // namespace ValueControlElements
