/*
 * Turns the "presetid" children of the plug-in's definition into preset IDs, each with its own
 * multiparameter indexes and modules. AddPresetId has to run first for each child, since the lists
 * are then filled through back(), the entries it has just added.
 */
#include "presets/plugin/PresetSections.h"

#include <algorithm>
#include <limits>

#include "foundation/text/YStringList.h"
#include "gui/styles/StyleReading.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"
#include "presets/plugin/YPluginDefinition.h"

namespace {

YString Trimmed(YString text) {
  text.TrimLeft();
  text.TrimRight();
  return text;
}

}  // namespace

void ReadPresetSections(YAudioPluginModular& plugin, YPluginDefinition& definition) {
  for (YXMLItem* child = definition.definition.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(YString("presetid")) != 0) continue;
    definition.AddPresetId(child->GetRequiredAttribute(YHashedName(YString("name"))).AsString());
    std::vector<std::int32_t>& multis = definition.presetMultiParameters.back();
    YStringList parts;
    child->GetValue().AsString().Split(u',', parts);
    for (std::int32_t i = 0; i < parts.GetCount(); ++i) {
      // Blanks and empty parts do no harm: "1, 3,,5" gives the indexes 0, 2 and 4.
      const YString part = Trimmed(parts[i]);
      // Counted from 1 in the text.
      if (!part.IsEmpty())
        multis.push_back(static_cast<std::int32_t>(std::max<std::int64_t>(std::numeric_limits<std::int32_t>::min(),
                                                                          std::int64_t{style::ParseSaturatedInt32(part)} - 1)));
    }
    YStringList modules;
    child->GetAttributeString(YHashedName(YString("Modules")), YString()).Split(u',', modules);
    for (std::int32_t i = 0; i < modules.GetCount(); ++i) {
      const YString id = Trimmed(modules[i]);
      if (id.IsEmpty()) continue;
      // An unknown id raises inside GetModuleById, so its result is used without a null test. The
      // preset IDs added up to then stay in the definition.
      definition.presetModules.back().push_back(YStoreModuleEntry{id, plugin.GetModuleById(id)->GetPlugin(), 1});
    }
  }
}
