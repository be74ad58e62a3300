// What the product does once the adapter has bound it.

#include "foundation/system/YException.h"
#include "gui/editors/plugin/YEditorGUIModule.h"
#include "gui/styles/StylePackageReadAhead.h"
#include "plugin/modular/YModularProcessor.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "presets/plugin/PresetSections.h"
#include "product/CustomPlugin.h"
#include "product/skin/RegisterSkinImages.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Sets or clears a flag of the plug-in's table when the scope ends, if due.
struct TableFlagAtEnd {
  CustomPlugin& plugin;
  YAudioPluginBase::ParameterFlagBits bit;
  bool on;
  bool due;
  ~TableFlagAtEnd() {
    if (due) plugin.SetParameterFlag(bit, on);
  }
};

}  // namespace

void CustomPlugin::AfterCreate() {
  // The editor's style package is read on an idle thread while the host sets the plug-in up; a
  // running GUI module has its style already. The thread then maps in the compiled-in pixels the
  // first paint reads.
  if (YEditorGUIModule::GetUserCount() == 0) StylePackageReadAhead::Start(GetShownSkinPixels());
  // A factory state's load builds the host table with its processors in it: a table of the
  // plug-in without them, built before, would only be cleared by that load.
  const bool tableWaits = factoryState.size > 0 && (GetParameterFlags() & KeepsHostTable) != 0;
  {
    if (tableWaits) SetParameterFlag(KeepsHostTable, false);
    const TableFlagAtEnd resume{*this, KeepsHostTable, true, tableWaits};
    YAudioPluginModularEffect::InitializePlugin();
  }
  const bool deferred = (parameterFlags & RebuildsDeferred) != 0;
  parameterFlags |= RebuildsDeferred;
  const TableFlagAtEnd restore{*this, RebuildsDeferred, false, !deferred};
  ApplyFactoryState();
  SetBypass(false);
  if (state->definition.HasAttribute("latencyreporting")) {
    enableLatencyReporting = state->definition.GetAttribute().AsInt32() != 0 ? 1 : 0;
  }
  ReadStoreModules();
  ReadPresetSections(*this, *state);
  if (!deferred) {
    parameterFlags &= static_cast<std::uint8_t>(~RebuildsDeferred);
    if (GetRowCount() == 0) {
      // The factory state's processors join the host table here, all at once.
      YAudioPlugin::RefreshParameters(*this, false);
    } else {
      // The factory state's store built the table with its processors in it: building it again
      // would make the same rows. What the rebuild adds to the store's is done here: the rows
      // take the values the rest of the store gave them (each band set its bands' once, at the
      // end), and the features find their targets.
      for (std::int32_t i = 0; i < GetRowCount(); ++i) {
        Parameter& row = *GetRow(i);
        row.SetSentValue(row.parameter->GetNormalized());
      }
      SyncRowsApplied();
      ResolveControllerTargets();
    }
  }
  // The names a host reads first are those of the table creation ends with: only names that
  // differ from them are news to it.
  if (tableWaits) KeepFingerprintedNames();
  // After the rebuild, so a processor's row can be the ceiling too.
  FindCeilingParameter();
  // Creation's name lookups end here.
  ReleaseNameIndex();
}

void CustomPlugin::ApplyFactoryState() {
  if (factoryState.size == 0) return;
  YXMLItem tree;
  ReadCompiledTree(tree, factoryState);
  StoreModules(YStoreContext{0, &tree});
}

void CustomPlugin::ReadStoreModules() {
  state->storeModules.clear();
  YXMLItem& root = state->definition;
  for (YXMLItem* child = root.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(YString("storemodule")) != 0) continue;
    YStoreModuleEntry entry;
    const YString text = child->GetValue().AsString();
    entry.name = child->GetAttributeString(YString("id"), text);
    // Raises "Module with id {0} has not been found." for a name no processor has.
    entry.module = GetModuleById(text)->GetPlugin();
    entry.presets = child->HasAttribute("presets") ? (child->GetAttribute().AsInt32() != 0 ? 1 : 0) : 1;
    state->storeModules.push_back(entry);
  }
}

void CustomPlugin::FindCeilingParameter() {
  ceilingParameter = nullptr;
  YXMLItem& root = state->definition;
  if (!root.HasAttribute("CeilingParam")) return;
  const YString name = root.GetAttribute().AsString();
  // An empty name would find the first row; only a decibel parameter gives a gain.
  const std::int32_t row = name.IsEmpty() ? -1 : FindParameter(name);
  auto* parameter = row >= 0 ? dynamic_cast<YFormattedParameter*>(GetRow(row)->parameter) : nullptr;
  if (parameter == nullptr) throw YException("Ceiling parameter has not been found.");
  ceilingParameter = parameter;
}
