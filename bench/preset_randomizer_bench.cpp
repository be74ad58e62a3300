// The "Randomize" button of a presets bar on a collection of 500 packed presets, 50 of them in a
// "Randomizer Multi" folder (one preset and 8 merged into it), against the Ctrl click of the
// Presets button on the same collection: one random preset recalled.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "foundation/math/SharedRandomState.h"
#include "presets/manager/PresetCollection.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetOwner.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLItem.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kPresets = 500;
constexpr std::int32_t kRandomizerPresets = 50;

struct Folder {
  Folder() {
    char pattern[] = "/tmp/kelvory-randomizer-bench-XXXXXX";
    base = mkdtemp(pattern);
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    setenv("XDG_DATA_DIRS", "/nonexistent", 1);
    YFile::ForgetSystemPaths();
    fs::create_directories(base + "/Tessvane");
  }
  ~Folder() {
    fs::remove_all(base);
    YFile::ForgetSystemPaths();
  }
  std::string base;
};

YVariant Text(const std::string& text) {
  YVariant value;
  value.SetString(YString::FromLatin1(text.c_str()));
  return value;
}

// A preset as a modulator's editor writes it: a name and 24 settings.
void AddPreset(YXMLItem& folder, std::int32_t n) {
  YXMLItem* preset = folder.AddSubItem(YString("preset"));
  preset->SetAttribute(YHashedName("name"), Text("Preset " + std::to_string(n)));
  for (std::int32_t i = 0; i < 24; ++i) {
    YVariant value;
    value.SetDouble(double(n * 24 + i) / 23.0);
    preset->SetAttribute(YHashedName(YString::FromLatin1(("Value" + std::to_string(i)).c_str())), value);
  }
}

// Reads back what it is given, as a settings load would.
class ReadingOwner final : public YPresetOwner {
 public:
  bool StorePreset(YXMLItem&) override { return true; }
  bool RestorePreset(YXMLItem& tree, YControl*) override {
    for (const YHashedName& key : keys) {
      if (const YXMLAttribute* found = tree.GetAttributes().Find(key)) sum += found->GetValue().AsDouble();
    }
    return true;
  }
  ReadingOwner() {
    for (std::int32_t i = 0; i < 24; ++i) keys.emplace_back(YString::FromLatin1(("Value" + std::to_string(i)).c_str()));
  }
  std::vector<YHashedName> keys;
  double sum = 0.0;
};

void RandomizeAgainstRandomPreset(benchmark::State& state) {
  Folder folder;
  ReadingOwner owner;
  YPresetManager manager;
  manager.SetKind(&owner, YString("ybenchrandom"), nullptr, YString());
  YXMLItem& root = manager.GetCollection();
  const std::int32_t folders = 9;
  std::int32_t n = 0;
  for (std::int32_t f = 0; f < folders; ++f) {
    YXMLItem* group = root.AddSubItem(YString("Directory"));
    group->SetAttribute(YHashedName("Name"), Text("Folder " + std::to_string(f)));
    for (std::int32_t p = 0; p < (kPresets - kRandomizerPresets) / folders; ++p) AddPreset(*group, n++);
  }
  YXMLItem* randomizer = root.AddSubItem(YString("Directory"));
  randomizer->SetAttribute(YHashedName("Name"), Text("Randomizer Multi"));
  for (std::int32_t p = 0; p < kRandomizerPresets; ++p) AddPreset(*randomizer, n++);
  PackPresetCollection(root);
  if (!manager.SavePresets()) {
    state.SkipWithError("the collection could not be written");
    return;
  }
  manager.LoadPresets();
  SharedRandomState.store(12345);
  CompareWithReference(
      state, [&](int) { benchmark::DoNotOptimize(manager.Randomize()); },
      [&](int) { benchmark::DoNotOptimize(manager.RandomPreset(nullptr)); }, 1.0, 16);
  state.counters["presets"] = n;
  benchmark::DoNotOptimize(owner.sum);
}
BENCHMARK(RandomizeAgainstRandomPreset)->Unit(benchmark::kMicrosecond);

}  // namespace
