// The editors' preset collections in one run, each against a fair reference:
// - a load that finds the cached collection current, against the two plain stat calls of its test;
// - the first load of an unpacked collection of 2,000 presets (read, pack every preset, rewrite the
//   file), against LoadFromStream of the same bytes alone; both sides first write the unpacked
//   file (ours loads it);
// - the preset list and a preset ID looked up in 5,000 presets in 200 folders, against a plain
//   recursive walk collecting the same items.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/Comparison.h"
#include "foundation/streams/YMemoryStream.h"
#include "presets/manager/PresetCollection.h"
#include "presets/manager/PresetItems.h"
#include "presets/manager/YPresetManager.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLItem.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  Folder() {
    char pattern[] = "/tmp/kelvory-manager-bench-XXXXXX";
    base = mkdtemp(pattern);
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    setenv("XDG_DATA_DIRS", "/nonexistent", 1);
    YFile::ForgetSystemPaths();
    fs::create_directories(base + "/Tessvane");
    file = base + "/Tessvane/ybench.presets";
  }
  ~Folder() {
    fs::remove_all(base);
    YFile::ForgetSystemPaths();
  }
  std::string base;
  std::string file;
};

YVariant Text(const std::string& text) {
  YVariant value;
  value.SetString(YString::FromLatin1(text.c_str()));
  return value;
}

// An owner's preset as the editors write them: a name, an info and some settings.
void AddUnpackedPreset(YXMLItem& folder, std::int32_t n) {
  YXMLItem* preset = folder.AddSubItem(YString("preset"));
  preset->SetAttribute(YHashedName("name"), Text("Preset " + std::to_string(n)));
  preset->SetAttribute(YHashedName("info"), Text("made for the benchmark"));
  YXMLItem* state = preset->AddSubItem(YString("state"));
  for (std::int32_t i = 0; i < 8; ++i) {
    YVariant value;
    value.SetDouble(double(n * 8 + i) / 7.0);
    state->SetAttribute(YHashedName(YString::FromLatin1(("Value" + std::to_string(i)).c_str())), value);
  }
}

std::string Bytes(const YXMLItem& tree) {
  YMemoryStream stream;
  tree.SaveToStream(stream, false);
  return std::string(reinterpret_cast<const char*>(stream.GetData()), std::size_t(stream.GetSize()));
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void CollectPlainly(YXMLItem& folder, YPresetList& list) {
  for (YXMLItem* child = folder.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName() == YString("preset")) list.push_back(child);
    else CollectPlainly(*child, list);
  }
}

void CacheHit(benchmark::State& state) {
  Folder folder;
  YXMLItem tree(YString("ybenchpresets"));
  for (std::int32_t n = 0; n < 100; ++n) AddUnpackedPreset(tree, n);
  WriteFile(folder.file, Bytes(tree));
  YPresetManager manager;
  manager.SetKind(nullptr, YString("ybench"), nullptr, YString());
  manager.LoadPresets();
  CompareWithReference(
      state, [&](int) { manager.LoadPresets(); },
      [&](int) {
        struct stat first, second;
        benchmark::DoNotOptimize(stat(folder.file.c_str(), &first));
        benchmark::DoNotOptimize(stat(folder.file.c_str(), &second));
      });
}
BENCHMARK(CacheHit)->Unit(benchmark::kMicrosecond);

void LoadPackAndRewrite(benchmark::State& state) {
  Folder folder;
  YXMLItem tree(YString("ybenchpresets"));
  for (std::int32_t n = 0; n < 2000; ++n) AddUnpackedPreset(tree, n);
  const std::string unpacked = Bytes(tree);
  CompareWithReference(
      state,
      [&](int) {
        WriteFile(folder.file, unpacked);
        YPresetManager manager;
        manager.SetKind(nullptr, YString("ybench"), nullptr, YString());
        manager.LoadPresets();
        benchmark::DoNotOptimize(manager.GetCollection().GetSubItemCount());
      },
      [&](int) {
        // The same file put back, so that both sides pay for it.
        WriteFile(folder.file + ".reference", unpacked);
        YMemoryStream stream;
        stream.Attach(unpacked.data(), std::int64_t(unpacked.size()));
        YXMLItem read;
        read.LoadFromStream(stream);
        benchmark::DoNotOptimize(read.GetSubItemCount());
      },
      1.0, 2);
}
BENCHMARK(LoadPackAndRewrite)->Unit(benchmark::kMillisecond);

void ListAndFind(benchmark::State& state) {
  YXMLItem root(YString("ybenchpresets"));
  for (std::int32_t f = 0; f < 200; ++f) {
    YXMLItem* folder = root.AddSubItem(YString("Directory"));
    // Folder names out of order, so the list sorts them.
    folder->SetAttribute(YHashedName("Name"), Text("Folder " + std::to_string((f * 37) % 200)));
    for (std::int32_t p = 0; p < 25; ++p) AddUnpackedPreset(*folder, p);
  }
  PackPresetCollection(root);
  const YString id("Folder 199~Preset 24");
  CompareWithReference(
      state,
      [&](int) {
        YPresetList list;
        CollectPresetItems(root, list, true);
        benchmark::DoNotOptimize(FindPresetByID(root, list, id));
      },
      [&](int) {
        YPresetList list;
        CollectPlainly(root, list);
        benchmark::DoNotOptimize(list.size());
      },
      1.0, 16);
}
BENCHMARK(ListAndFind)->Unit(benchmark::kMicrosecond);

}  // namespace
