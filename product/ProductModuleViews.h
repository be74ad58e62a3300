#pragma once

#include "gui/editors/plugin/YProductModuleViews.h"

class YAudioPluginModular;

// The product's module views over its chain: a "bandview" item names a dynamic equalizer of the
// chain by its id ("Pellary 1").
class ProductModuleViews final : public YProductModuleViews {
 public:
  explicit ProductModuleViews(YAudioPluginModular& owner) : chain(owner) {}
  // Raises the chain's "Module with id {0} has not been found." for an id it lacks, "Module with id
  // {0} is no dynamic equalizer." for another kind of module.
  YControl* CreateBandView(YControl& parent, const YString& moduleId) override;
  // The module's "CollapsedBandsPanel".
  bool IsBandViewCollapsed(YControl& view) const override;
  void SetBandViewCollapsed(YControl& view, bool collapsed) override;

 private:
  YAudioPluginModular& chain;
};
