#pragma once

#include <cstdint>
#include <memory>

#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YSectionPresets.h"

// A switch that opens a section of parameters in an editor: besides its value (stored only with
// StoresValue) it may keep whether the section is collapsed and the section's current preset.
// In the plug-in's parameter list it marks where a section begins.
class YSectionSwitchParameter : public YBoolParameter {
 public:
  enum SectionFlagBits : std::uint8_t { HasCollapsedState = 1 << 2, CollapsedByDefault = 1 << 3 };
  enum SwitchFlagBits : std::uint8_t {
    // The section goes on past this switch (YAudioPluginCore::StoreParameterSection).
    ContinuesSection = 1 << 2,
    // The switch has a value of its own that is stored.
    StoresValue = 1 << 4,
  };

  using YBoolParameter::YBoolParameter;

  std::int32_t GetKind() const override { return SectionSwitch; }
  // Under the key K of the boolean store: the value (StoresValue; as the boolean store does),
  // K + "Collapsed" (HasCollapsedState; written when collapsed or when collapsed by default, never
  // loaded from a preset) and the sub-item K + "PresetManager" with the current preset (removed
  // again when it stays empty).
  void Store(const YStoreContext& context, bool generic) override;
  // A setting drawn from the section's randomizer presets; nothing without presets.
  void Randomize() override;
  // UpdateControl, then the presets bar.
  bool Refresh() override;
  // The control's switched state (with StoresValue), its enabled flag and, last, its visibility;
  // the answer of SetVisible, false without a control.
  bool UpdateControl() override;
  void DetachControl() override {
    Control = nullptr;
    SecondControl = nullptr;
  }

  std::uint8_t SectionFlags = 0;
  std::uint8_t SwitchFlags = 0;
  bool Collapsed = false;
  std::unique_ptr<YSectionPresets> Presets;
  // Cleared together with Control; not owned.
  YParameterControl* SecondControl = nullptr;
};
