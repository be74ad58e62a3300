/*
 * Builds the band editor for a module looked up by id in the chain, and reads or sets its
 * collapsed flag. The flag is kept in the module, not in the view, so it outlasts the editor.
 */
#include "product/ProductModuleViews.h"

#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"
#include "product/pellary/PellaryModuleEditor.h"
#include "product/pellary/PellaryPlugin.h"

YControl* ProductModuleViews::CreateBandView(YControl& parent, const YString& moduleId) {
  // An id the chain lacks raises the chain's own message.
  YAudioPluginModular::Processor* processor = chain.GetModuleById(moduleId);
  // A null processor and a module of another type both end as null here, so one test covers both.
  auto* module = processor != nullptr ? dynamic_cast<PellaryPlugin*>(processor->GetPlugin()) : nullptr;
  if (module == nullptr) {
    throw YException(YFormatter(YString("Module with id {0} is no dynamic equalizer.")).ArgString(moduleId).GetResult());
  }
  return new PellaryModuleEditor(&parent, moduleId, *module);
}

bool ProductModuleViews::IsBandViewCollapsed(YControl& view) const {
  auto* shown = dynamic_cast<PellaryModuleEditor*>(&view);
  return shown != nullptr && shown->GetModule().bandsPanelCollapsed;
}

// A view of another type is ignored, just as the getter reports it as not collapsed.
void ProductModuleViews::SetBandViewCollapsed(YControl& view, bool collapsed) {
  if (auto* shown = dynamic_cast<PellaryModuleEditor*>(&view)) shown->GetModule().bandsPanelCollapsed = collapsed;
}
