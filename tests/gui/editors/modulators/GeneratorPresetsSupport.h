#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/math/SharedRandomState.h"
#include "modulation/generator/YSignalGenerator.h"
#include "presets/manager/YPresetManager.h"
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

// The folder "Randomizer" with four presets of the mode, after what the collection holds.
inline void AddRandomizerPresets(YXMLItem& collection, std::int32_t mode) {
  YXMLItem& folder = AddRandomizerFolder(collection);
  for (const double shape : {2.0, 7.5, 10.0, 14.0}) AddGeneratorPreset(folder, "r", mode, shape);
}

// What the randomizer alone makes for a bare generator from the saved presets and the seed; the
// shared random state as the run left it.
inline std::uint64_t RunReferenceRandomizer(PlainGeneratorOwner& plain, std::uint64_t seed) {
  YPresetManager reference;
  reference.SetKind(&plain, YString::Literal("YSignalGenerator"), nullptr, YString());
  SharedRandomState = seed;
  EXPECT_TRUE(reference.RunRandomizer());
  return SharedRandomState.load();
}

}  // namespace generator_presets_support
