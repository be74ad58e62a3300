#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/editors/plugin/YEditorGUIModule.h"
#include "gui/editors/plugin/YEditorOversampling.h"
#include "gui/editors/plugin/YEditorStateSlots.h"
#include "gui/editors/plugin/YProductAnalysisSlots.h"
#include "product/ProductModuleViews.h"
#include "product/YAudioPluginModularEffect.h"
#include "product/YPluginState.h"

class YFormattedParameter;
struct YStoreContext;

class YXMLItem;

// The compressed YBX bytes of a compiled-in tree (the definition, the factory state).
struct YDefinitionBytes {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// Reads the bytes into root, checked: what the loader does not know raises. The compiled-in
// definition and factory state are read once for the process and copied from then on.
void ReadCompiledTree(YXMLItem& root, YDefinitionBytes bytes);

// The product Kelvory: a modular effect whose counts, switches and look come from its definition.
class CustomPlugin : public YAudioPluginModularEffect, public YEditorOversampling, public YEditorStateSlots {
 public:
  // An editor size from a state beyond this per side is read as this.
  static constexpr std::int32_t kLargestEditorSide = 8192;
  // Counts from a definition are bounded by this, so no definition makes millions of parameters.
  static constexpr std::int32_t kLargestDefinitionCount = 4096;

  // Built from the compiled-in definition, with the compiled-in factory state.
  explicit CustomPlugin(const YPluginCreationInfo& info);
  ~CustomPlugin() override;
  // Built from other definition bytes, with the factory state given (none when empty); what the
  // loader refuses of the definition reaches the caller.
  CustomPlugin(const YPluginCreationInfo& info, YDefinitionBytes definition, YDefinitionBytes factory = {});

  // The framework's post-creation step is the product's AfterCreate.
  void InitializePlugin() override { AfterCreate(); }
  // Once the adapter has bound the plug-in: the framework's steps, then the factory state, bypass
  // off, the definition's latency reporting, store-module entries and ceiling parameter, and the
  // host table built once at the end.
  void AfterCreate();

  // The chain and the framework's settings (StoreModules), then the product's own settings: bypass,
  // oversampling, the comparison slots, the editor size, preset folders and names and the
  // store-module children. Nothing raised in the product's part leaves it.
  void Store(const YStoreContext& context) override;
  void StoreModules(const YStoreContext& context);

  // The counts, the side-chain input, the slot sizes, the oversampling limit, the resizable
  // switch and the smart-interpolation lengths from the definition.
  void ParameterListChanged() override;
  // The effect's parameters, then the multiparameters "ignoremultiparameters" names are kept out
  // of stored states; a number outside 1 ... the multiparameter count raises "Incorrect ignore
  // multiparameters settings.".
  void CreateExtraParameters() override;

  // The public multiparameters (1 ... "publicmulti") lead the host's list; every other row keeps
  // the framework's order, so the others come next, before the processors' rows.
  void MarkLeadingParameters();
  void CreateParameterGroups() override;
  bool AddHostParameter(YParameter* parameter, const YString& group, std::int32_t version, std::int32_t hide,
                        bool keepNewer) override;

  // The ceiling parameter's linear gain, or the framework's value without one.
  double GetOutputClipLevel() const override { return GetOutputCeiling(); }
  double GetOutputCeiling() const;

  // Makes a comparison slot current: the live public values go into the slot that was current,
  // the new slot's values become live (storable multiparameters only) and the switches follow.
  void SelectSlot(std::uint8_t slot);
  // The editor's A/B commands: the other slot made current; the current slot's live values, preset
  // folders and preset names into the other one as well.
  YPluginDefinition& GetPluginDefinition() override { return *state; }
  void ToggleAB() override;
  void CopyToOtherSlot() override;
  // The analyzers and tuners of the analysis slots whose displays lie within the control,
  // released under the slots' lock.
  void ReleaseDisplaySources(const YControl& within) override {
    if (analysisSlots) analysisSlots->ReleaseWithin(within);
  }

  // The editor: the GUI module started with the definition's main colours ("color0" to "color3"),
  // then the skin registered and the product editor built from the definition. A GUI that cannot
  // start opens no editor (the module has shown why).
  bool PrepareEditor() override;
  bool OffersEditor() const override { return true; }
  YPluginEditorRoot* CreateEditorRoot(void* parentWindow, const YString& title) override;
  // The colour tree "D": "MainColor<n>" for every "color<n>" (n = 0 to 3) the root has, as text.
  static std::unique_ptr<YXMLItem> MakeMainColorTree(YXMLItem& definitionRoot);
  // The state's oversampling exponent, which the editor's menu and "oversampling" control change.
  YIntParameter& GetOversamplingLevel() override { return state->oversampling; }

  // A decibel parameter whose gain bounds the output; null unless the definition names one.
  YFormattedParameter* ceilingParameter = nullptr;
  // The state block with the definition tree; it lives as long as the plug-in.
  std::unique_ptr<YPluginState> state;
  // The factory state AfterCreate loads into the chain; none while empty.
  YDefinitionBytes factoryState;
  // From the definition ("resizable", "resetonpreset").
  bool editorResizable = true;
  bool resetOnPreset = false;
  // 0-based indexes of the multiparameters the definition keeps out of stored states.
  std::vector<std::int32_t> ignoredMultiParameters;
  // The multiparameters from the first that lead the host's list.
  std::int32_t leadingMultiParameters = 0;

 private:
  void StoreSettings(const YStoreContext& context);
  void StoreEditorSize(const YStoreContext& context);
  void StorePresetFolders(const YStoreContext& context);
  void StoreModuleEntries(const YStoreContext& context);
  void StoreSlots(const YStoreContext& context);
  // The public multiparameters that exist: the slot size, limited to the multiparameters.
  std::int32_t GetSlotCount() const;
  // Every public storable multiparameter takes the slot's value, clamped. A switch of slots drives
  // their targets; a load does not, since the state holds each target as it was saved, moved
  // alone or not.
  void ApplySlot(std::uint8_t slot, bool driveTargets);
  // The live values into the current slot.
  void CaptureCurrentSlot();
  // The marks of "ignoremultiparameters" again: a load may have reset them.
  void MarkIgnoredMultiParameters();
  // The earlier module names, then the five module kinds of the chain, in table order.
  void RegisterModules();
  void ApplyFactoryState();
  void ReadStoreModules();
  void FindCeilingParameter();

  // The analysis slots the editor's "analyzer" and "tuner" items fill and the processing feeds:
  // made with the first editor, kept to the plug-in's end.
  std::unique_ptr<YProductAnalysisSlots> analysisSlots;
  // What makes the editor's band views of the chain's modules.
  ProductModuleViews moduleViews{*this};
  // The GUI module while the plug-in has started it; the main colours the editor's style takes.
  std::unique_ptr<YEditorGUIReference> guiReference;
  std::unique_ptr<YXMLItem> mainColors;
  // While the table is built: the parameters of the leading rows, sorted.
  std::vector<const YParameter*> leadingRows;
};
