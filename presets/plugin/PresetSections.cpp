#include "presets/plugin/PresetSections.h"

#include "foundation/text/YStringList.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"
#include "presets/plugin/YPluginDefinition.h"

namespace {

YString Trimmed(YString text) {
  text.TrimLeft();
  text.TrimRight();
  return text;
}

// An optional "-" and the decimal digits after it; reading stops at any other unit, no digits
// give 0.
std::int32_t LeadingNumber(const YString& text) {
  std::int32_t i = 0;
  const bool negative = i < text.GetLength() && text[i] == u'-';
  if (negative) ++i;
  std::int64_t value = 0;
  for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > 1'000'000'000) break;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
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
      const YString part = Trimmed(parts[i]);
      if (!part.IsEmpty()) multis.push_back(LeadingNumber(part) - 1);
    }
    YStringList modules;
    child->GetAttributeString(YHashedName(YString("Modules")), YString()).Split(u',', modules);
    for (std::int32_t i = 0; i < modules.GetCount(); ++i) {
      const YString id = Trimmed(modules[i]);
      if (id.IsEmpty()) continue;
      definition.presetModules.back().push_back(YStoreModuleEntry{id, plugin.GetModuleById(id)->GetPlugin(), 1});
    }
  }
}
