/*
 * Connects the preset manager to the controls, style settings and object presets of the layers
 * below. One services object installs itself and its hooks when built and takes them out when
 * destroyed; in between, Attach gives a control its presets and bar. The header step, whether it
 * comes from a control's hook or from the services, passes through RunPresetHeaderStep. Controls'
 * presets enter themselves in a shared list, where they are found by control, while style
 * collections are kept by kind and made at the first request.
 */
#include "presets/manager/YPresetManagerServices.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gui/controls/base/YControl.h"
#include "presets/manager/YObjectPresetManager.h"
#include "presets/manager/YPresetsButtonInfo.h"
#include "presets/manager/PresetHeader.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The list holds plain pointers and owns nothing: the YControlPresets constructor adds its object
// and the destructor takes it out. As a static inside the function it is built at the first call.
std::vector<YControlPresets*>& LivingControlPresets() {
  static std::vector<YControlPresets*> living;
  return living;
}

bool ControlHeaderStep(YControl& control, YXMLItem& node) { return RunPresetHeaderStep(node, &control, false); }

// Folds only A to Z, so "Bass" and "BASS" share the key "bass", while kinds that differ in the
// case of an accented letter get separate collections.
std::u16string KeyOf(const YString& kind) {
  std::u16string key;
  for (std::int32_t i = 0; i < kind.GetLength(); ++i) {
    const char16_t unit = kind[i];
    key.push_back(unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit);
  }
  return key;
}

}  // namespace

bool RunPresetHeaderStep(YXMLItem& item, YControl* parent, bool quiet) {
  // While a scope is current its request replaces both arguments, so a quiet request stays quiet
  // although ControlHeaderStep passes false.
  if (const YPresetHeaderRequest* request = YPresetHeaderScope::Current()) {
    return StorePresetHeader(item, request->count, request->parent, request->quiet, request->name);
  }
  return StorePresetHeader(item, 0, parent, quiet, YString());
}

YControlPresets::YControlPresets(YControl& control, YPresetNameSource& names, YPresetsBarRequest request)
    : control(control), names(names), request(std::move(request)) {
  // The parameter of the same name was moved from in the initialiser list, so the body has to read
  // the member through this->request.
  manager.SetKind(this, this->request.kind, &control, YString());
  manager.presetApplied.AddHandler(this, &YControlPresets::OnApplied);
  LivingControlPresets().push_back(this);
  // Marks where the bar's own records begin: with 3 objects attached before and 2 added, indexes 3
  // and 4 are remembered, and the destructor leaves the first 3 alone.
  const std::size_t before = control.GetAttachedObjects().size();
  manager.AddPresetsBar(control, this->request.options[0] > 0)->destroyed.AddHandler(this, &YControlPresets::OnBarDestroyed);
  if (this->request.copyPaste) manager.AddCopyPasteButtons(control);
  if (this->request.randomSettings) manager.AddRandomButton(control);
  for (std::size_t i = before; i < control.GetAttachedObjects().size(); ++i)
    barObjects.push_back(control.GetAttachedObjects()[i].get());
}

// The exchange empties barObjects before the first detach, so if a detach destroys the Presets
// button, OnBarDestroyed clears an empty list and not the one being walked.
YControlPresets::~YControlPresets() {
  // A control that lives on loses the bar; one that destroyed the bar's records is not reached.
  for (const YAttachedObject* object : std::exchange(barObjects, {})) control.DetachObject(object);
  std::vector<YControlPresets*>& living = LivingControlPresets();
  living.erase(std::remove(living.begin(), living.end(), this), living.end());
}

YControlPresets* YControlPresets::Of(const YControl& control) {
  for (YControlPresets* presets : LivingControlPresets())
    if (&presets->control == &control) return presets;
  return nullptr;
}

bool YControlPresets::StorePreset(YXMLItem& item) { return control.StorePreset(item) != 0; }

bool YControlPresets::RestorePreset(YXMLItem& tree, YControl*) { return control.RestorePreset(tree); }

// The base fills in the caption first, so that names receives it ready and can add to it or change
// it.
void YControlPresets::ReadPresetName(YXMLItem& item, YCaptionRef& caption) {
  YPresetOwner::ReadPresetName(item, caption);
  names.ReadPresetName(item, caption);
}

void YControlPresets::PresetHook() { control.PresetHook(); }

// Runs from the Presets button's destructor. The remembered pointers are dropped here, so the
// destructor has nothing left to detach.
std::int32_t YControlPresets::OnBarDestroyed(YPresetsButtonEventArgs&) {
  barObjects.clear();
  return 0;
}

std::int32_t YControlPresets::OnApplied(YControlEventArgs&) {
  if (request.loaded) request.loaded();
  return 0;
}

// The setters return what was installed before, and the initialisers keep it for the destructor.
YPresetManagerServices::YPresetManagerServices()
    : previousServices(SetPresetServices(this)),
      previousSource(YStylePresetSource::Install(this)),
      previousMaker(SetObjectPresetsMaker(&YObjectPresetManager::Make)) {
  YControl::SetPresetHeaderHook(&ControlHeaderStep);
  SetPresetsBarService(this);
}

// The bar service and the header hook go back to null, the other three to the values kept at
// construction. Nested instances must end in reverse order of creation, or a restored pointer
// could name one that is already gone.
YPresetManagerServices::~YPresetManagerServices() {
  SetPresetsBarService(nullptr);
  SetObjectPresetsMaker(previousMaker);
  YControl::SetPresetHeaderHook(nullptr);
  YStylePresetSource::Install(previousSource);
  SetPresetServices(previousServices);
}

bool YPresetManagerServices::StorePresetHeader(YXMLItem& item, bool quiet) {
  return RunPresetHeaderStep(item, nullptr, quiet);
}

std::unique_ptr<YPresetsBar> YPresetManagerServices::Attach(YControl& owner, YPresetNameSource& names,
                                                            YPresetsBarRequest request) {
  return std::make_unique<YControlPresets>(owner, names, std::move(request));
}

void YPresetManagerServices::GetPresetSettings(const YString& kind, std::int32_t n, YXMLItem& settings) {
  // A new kind gets an empty pointer from operator[], which the null test takes as the first
  // request; through the reference the new manager lands in the map itself.
  std::unique_ptr<YPresetManager>& manager = styleCollections[KeyOf(kind)];
  if (manager == nullptr) {
    manager = std::make_unique<YPresetManager>();
    manager->SetKind(nullptr, kind, nullptr, YString());
  }
  manager->LoadPresets();
  manager->UnpackTopLevelPreset(n, settings);
}
