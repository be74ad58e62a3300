// The plug-in's preset files in one run, each against a fair reference:
// - a step to the next preset in a folder of 5,000 presets in 50 sub-folders (list, sort, find,
//   load) against std::filesystem::recursive_directory_iterator and std::stable_sort with the same
//   order, then the chosen file read into a tree;
// - the listing alone against the same reference without the read;
// - the save and load of a preset of the product's 29 values against SaveXMLFile and
//   LoadFromStream of the same tree.
// The product's own steps (its undo snapshot, the values applied and sent) are in ours only.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "foundation/text/YStringList.h"
#include "presets/plugin/PluginPresets.h"
#include "presets/plugin/PresetStepping.h"
#include "presets/plugin/YPluginDefinition.h"
#include "product/CustomPlugin.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/tree/YXMLItem.h"

namespace {

namespace fs = std::filesystem;

// Digit runs by value, other characters without ASCII case: the stepping order.
int CompareNaturally(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      std::size_t ei = i;
      std::size_t ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      if (ei - i != ej - j) return int(ei - i) - int(ej - j);
      for (; i < ei; ++i, ++j)
        if (a[i] != b[j]) return a[i] - b[j];
      continue;
    }
    const int x = std::toupper(static_cast<unsigned char>(a[i]));
    const int y = std::toupper(static_cast<unsigned char>(b[j]));
    if (x != y) return x - y;
    ++i;
    ++j;
  }
  return int(a.size() - i) - int(b.size() - j);
}

std::vector<std::string> ReferenceList(const fs::path& root) {
  std::vector<std::string> files;
  const std::size_t prefix = root.string().size() + 1;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".preset") continue;
    const std::string relative = entry.path().string().substr(prefix);
    if (relative.find('@') != std::string::npos) continue;
    files.push_back(relative);
  }
  std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    const bool an = a.find('/') != std::string::npos;
    const bool bn = b.find('/') != std::string::npos;
    if (an != bn) return !an;
    return CompareNaturally(a, b) < 0;
  });
  return files;
}

struct Fixture {
  explicit Fixture(std::int32_t folders, std::int32_t perFolder) {
    char pattern[] = "/tmp/kelvory-preset-bench-XXXXXX";
    base = mkdtemp(pattern);
    setenv("XDG_DOCUMENTS_DIR", base.c_str(), 1);
    setenv("XDG_DATA_DIRS", "/nonexistent", 1);
    YFile::ForgetSystemPaths();
    plugin = std::make_unique<CustomPlugin>(YPluginCreationInfo{nullptr, YString("Kelvory"), YString("Kelvory")});
    plugin->AfterCreate();
    presets = std::make_unique<YPluginPresets>(YPluginPresets{*plugin, *plugin->state, nullptr});
    root = base + "/Tessvane/Kelvory";
    fs::create_directories(root);
    // One preset written by the product, copied to every place.
    SavePresetFile(*presets, YString(), YString("Seed"), YString());
    const fs::path seed = fs::path(root) / "Seed.preset";
    for (std::int32_t f = 0; f < folders; ++f) {
      const fs::path folder = fs::path(root) / ("Folder " + std::to_string(f));
      fs::create_directories(folder);
      for (std::int32_t p = 0; p < perFolder; ++p) fs::copy_file(seed, folder / ("Preset " + std::to_string(p) + ".preset"));
    }
  }
  ~Fixture() {
    plugin.reset();
    fs::remove_all(base);
    YFile::ForgetSystemPaths();
  }
  std::string base;
  std::string root;
  std::unique_ptr<CustomPlugin> plugin;
  std::unique_ptr<YPluginPresets> presets;
};

void StepThroughPresets(benchmark::State& state) {
  Fixture fixture(50, 100);
  std::size_t next = 0;
  CompareWithReference(
      state, [&](int) { StepPreset(*fixture.presets, 1, YString()); },
      [&](int) {
        const std::vector<std::string> files = ReferenceList(fixture.root);
        next = (next + 1) % files.size();
        YXMLItem tree;
        tree.LoadFromFile(YString::FromLatin1((fixture.root + "/" + files[next]).c_str()));
        benchmark::DoNotOptimize(tree.GetAttributeCount());
      },
      1.0, 4);
}
BENCHMARK(StepThroughPresets)->Unit(benchmark::kMillisecond);

void ListPresets(benchmark::State& state) {
  Fixture fixture(50, 100);
  const YString root = YString::FromLatin1(fixture.root.c_str());
  CompareWithReference(
      state,
      [&](int) {
        YStringList paths;
        ListPresetFiles(root, true, paths);
        benchmark::DoNotOptimize(paths.GetCount());
      },
      [&](int) { benchmark::DoNotOptimize(ReferenceList(fixture.root).size()); }, 1.0, 4);
}
BENCHMARK(ListPresets)->Unit(benchmark::kMillisecond);

void SaveAndLoadPreset(benchmark::State& state) {
  Fixture fixture(0, 0);
  fixture.plugin->state->GetCurrentPresetName(YString()) = YString("Seed");
  YXMLItem tree{YString("preset")};
  tree.SetFlags(kPresetTreeMark);
  StoreSettingsTree(*fixture.presets, tree, YString());
  const YString plain = YString::FromLatin1((fixture.root + "/Plain.preset").c_str());
  CompareWithReference(
      state,
      [&](int) {
        SavePresetFile(*fixture.presets, YString(), YString("Seed"), YString());
        LoadPresetFile(*fixture.presets, YString());
      },
      [&](int) {
        tree.SaveXMLFile(plain, false);
        YXMLItem read;
        YFileStream file(plain, YFileStream::kRead);
        read.LoadFromStream(file);
        benchmark::DoNotOptimize(read.GetAttributeCount());
      },
      1.0, 16);
}
BENCHMARK(SaveAndLoadPreset)->Unit(benchmark::kMicrosecond);

}  // namespace
