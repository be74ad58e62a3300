#pragma once

#include <cstdint>

#include "modulation/generator/YSignalGenerator.h"
#include "presets/manager/YPresetOwner.h"
#include "storage/tree/YXMLItem.h"

namespace generator_presets_support {

// A generator served by a manager of its own, with nothing of the editor around it.
struct PlainGeneratorOwner : YPresetOwner {
  bool StorePreset(YXMLItem& item) override { return generator.StorePreset(item); }
  bool RestorePreset(YXMLItem& tree, YControl*) override {
    generator.RestorePreset(tree);
    return true;
  }
  void PresetHook() override {
    generator.PresetHook();
    generator.UpdateTable();
  }
  YSignalGenerator generator;
};

// A preset of a generator with that shape (mode 0) or those harmonics (mode 1).
inline YXMLItem* AddGeneratorPreset(YXMLItem& folder, const char* name, std::int32_t mode, double shape) {
  YSignalGenerator source;
  source.Mode = mode;
  source.Edited.Shape = shape;
  source.Edited.StepDepth = shape / 15.0;
  source.Count = 4 + static_cast<std::int32_t>(shape);
  YXMLItem* item = folder.AddSubItem(YString::Literal("preset"));
  source.Store(YStoreContext{YStoreContext::kSaving, item});
  YVariant text;
  text.SetString(YString::FromLatin1(name));
  item->SetAttribute(YHashedName("name"), text);
  return item;
}

// The folder "Randomizer" in the collection, whose presets the randomizer mixes.
inline YXMLItem& AddRandomizerFolder(YXMLItem& collection) {
  YXMLItem* folder = collection.AddSubItem(YString::Literal("Directory"));
  YVariant name;
  name.SetString(YString::Literal("Randomizer"));
  folder->SetAttribute(YHashedName("Name"), name);
  return *folder;
}

}  // namespace generator_presets_support
