#pragma once

#include <map>
#include <memory>
#include <vector>

#include "foundation/events/YTrackedObject.h"
#include "gui/controls/presets/YPresetsBar.h"
#include "gui/styles/YStylePresetSource.h"
#include "plugin/base/YObjectPresets.h"
#include "plugin/base/YPresetServices.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetOwner.h"

// A control's presets as the presets-bar service hands them out: a manager bound to the control
// and the kind it asked for, with the presets bar (and the copy and paste buttons when asked for)
// on the control's caption row.
class YAttachedObject;
struct YPresetsButtonEventArgs;

class YControlPresets final : public YPresetsBar, public YTrackedObject, private YPresetOwner {
 public:
  YControlPresets(YControl& control, YPresetNameSource& names, YPresetsBarRequest request);
  ~YControlPresets() override;

  YPresetManager& GetManager() { return manager; }
  // The presets a control asked for, null when it has none.
  static YControlPresets* Of(const YControl& control);

 private:
  bool StorePreset(YXMLItem& item) override;
  bool RestorePreset(YXMLItem& tree, YControl* parent) override;
  void ReadPresetName(YXMLItem& item, YCaptionRef& caption) override;
  void PresetHook() override;
  std::int32_t OnApplied(YControlEventArgs& args);
  std::int32_t OnBarDestroyed(YPresetsButtonEventArgs& args);

  YControl& control;
  YPresetNameSource& names;
  YPresetsBarRequest request;
  YPresetManager manager;
  // The bar's records on the control, while the control keeps them.
  std::vector<const YAttachedObject*> barObjects;
};

// The preset manager behind the seams of the layers below: the header step of every store (it
// asks for the name and information unless the store is quiet), preset names, the presets of
// controls, the collections of objects that keep presets of their own, and the style settings'
// colour-scheme collections. Installed for its lifetime, then
// the previous services come back. GUI thread only.
class YPresetManagerServices final : private YPresetServices, private YPresetsBarService, private YStylePresetSource {
 public:
  YPresetManagerServices();
  ~YPresetManagerServices() override;
  YPresetManagerServices(const YPresetManagerServices&) = delete;
  YPresetManagerServices& operator=(const YPresetManagerServices&) = delete;

 private:
  bool StorePresetHeader(YXMLItem& item, bool quiet) override;
  std::unique_ptr<YPresetsBar> Attach(YControl& owner, YPresetNameSource& names, YPresetsBarRequest request) override;
  void GetPresetSettings(const YString& kind, std::int32_t n, YXMLItem& settings) override;

  YPresetServices* previousServices;
  YStylePresetSource* previousSource;
  YObjectPresetsMaker previousMaker;
  std::map<std::u16string, std::unique_ptr<YPresetManager>> styleCollections;
};

// The header step of the store in progress: the manager's request when one runs, else a store
// asked for from the parent without a proposed name.
bool RunPresetHeaderStep(YXMLItem& item, YControl* parent, bool quiet);
