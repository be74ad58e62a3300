#pragma once

struct YStoreContext;

// The presets of one section of parameters, as a section switch reaches them; the presets layer
// implements it over its preset manager.
class YSectionPresets {
 public:
  virtual ~YSectionPresets() = default;
  // Two-way: which preset of the section is the current one, in the context's item.
  virtual void StoreCurrentPreset(const YStoreContext& context) = 0;
  // Loads a setting drawn from the randomizer folders of the section's presets.
  virtual void Randomize() = 0;
  // Brings the section's presets bar up to date.
  virtual void UpdatePresetsBar() = 0;
};
