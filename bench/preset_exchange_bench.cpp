// The preset exchange in one run. Backup: 200 collections of about 250 KB each (50 MB) written as
// one library, compressed on the worker pool, against zlib alone deflating the same bytes one file
// after another on one thread at the same level 9; the ratio falls with the cores. Merge: 2,000
// incoming presets replacing or joining 2,000, matched through the name tables, against a loop
// that looks for every incoming name among all presets of the folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/Comparison.h"
#include "bench/ZlibReference.h"
#include "foundation/text/YStringList.h"
#include "presets/manager/PresetMerge.h"
#include "presets/window/PresetBackup.h"
#include "storage/files/FileNames.h"
#include "storage/tree/YSubItemIterator.h"
#include "storage/tree/YXMLItem.h"

namespace {

namespace fs = std::filesystem;

// A collection file of presets whose information is varied text: it packs about as real ones do.
std::string CollectionText(int file, std::size_t bytes, std::uint32_t& seed) {
  static const char* const kWords[] = {"warm", "bright", "pad", "bass", "lead", "soft", "deep", "wide", "air",
                                       "punch", "glue", "tape", "room", "hall", "plate", "crisp"};
  std::string text = "<presets>";
  for (int preset = 0; text.size() < bytes; ++preset) {
    text += "<preset name=\"P" + std::to_string(file) + "_" + std::to_string(preset) + "\" info=\"";
    for (int word = 0; word < 24; ++word) {
      seed = seed * 1664525u + 1013904223u;
      text += kWords[seed >> 28];
      text += ' ';
      text += std::to_string(seed & 0xFFF);
      text += ' ';
    }
    text += "\"/>";
  }
  return text + "</presets>";
}

class BackupFixture {
 public:
  BackupFixture() : base(fs::temp_directory_path() / ("preset_exchange_bench." + std::to_string(getpid()))) {
    fs::create_directories(base / "data");
    std::uint32_t seed = 7;
    for (int i = 0; i < 200; ++i) {
      const fs::path file = base / "data" / ("Product" + std::to_string(i % 20)) / ("kind" + std::to_string(i) + ".presets");
      fs::create_directories(file.parent_path());
      std::string text = CollectionText(i, 250 * 1024, seed);
      std::ofstream(file, std::ios::binary) << text;
      files.push_back(std::move(text));
    }
  }
  ~BackupFixture() {
    std::error_code ignored;
    fs::remove_all(base, ignored);
  }
  YString Root() const { return DecodeSystemName((base / "data").c_str()); }
  YString Target() const { return DecodeSystemName((base / "all.presetbackup").c_str()); }

  fs::path base;
  std::vector<std::string> files;
};

void PresetBackup(benchmark::State& state) {
  BackupFixture fixture;
  std::vector<ZlibDeflate> deflates;
  std::size_t total = 0;
  for (const std::string& file : fixture.files) {
    deflates.emplace_back(file, 9);
    total += file.size();
  }
  state.SetLabel(std::to_string(fixture.files.size()) + " collections, " + std::to_string(total >> 20) + " MB, " +
                 std::to_string(std::thread::hardware_concurrency()) + " cores");
  CompareWithReference(
      state,
      [&](int) {
        YStringList paths;
        BackupPresetFiles(fixture.Root(), fixture.Target(), paths);
        benchmark::DoNotOptimize(paths.GetCount());
      },
      [&](int) {
        for (ZlibDeflate& deflate : deflates) benchmark::DoNotOptimize(deflate.PackedSize());
      },
      1, 1);
  state.counters["cores"] = std::thread::hardware_concurrency();
}

void AddPresets(YXMLItem& folder, int count, int firstNumber) {
  for (int i = 0; i < count; ++i) {
    YXMLItem* preset = folder.AddSubItem(YString("preset"));
    YVariant name;
    name.SetString(YString::FromLatin1(("Preset " + std::to_string(firstNumber + i)).c_str()));
    preset->SetAttribute(YHashedName("name"), name);
    YVariant one;
    one.SetInt8(1);
    preset->SetAttribute(YHashedName("compressed"), one);
    const std::string bytes = "settings " + std::to_string(i);
    preset->SetValueBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()), false);
  }
}

// Every incoming preset looked for among all presets of the folder by name, case folded; the same
// replacement or append as the merge makes.
void NaiveReplace(YXMLItem& destination, YXMLItem& source) {
  const YHashedName nameKey("name");
  YSubItemIterator incoming;
  for (incoming.Begin(&source, YString("preset")); incoming.Next();) {
    const YXMLItem& preset = *incoming.GetCurrent();
    const YString name = preset.GetAttributeString(nameKey, YString());
    YXMLItem* matched = nullptr;
    YSubItemIterator existing;
    for (existing.Begin(&destination, YString("preset")); matched == nullptr && existing.Next();) {
      if (existing.GetCurrent()->GetAttributeString(nameKey, YString()).CompareNoCase(name) == 0) {
        matched = existing.GetCurrent();
      }
    }
    if (matched != nullptr) {
      matched->GetValue() = preset.GetValue();
    } else {
      YXMLItem* copy = YXMLItem::AllocateXMLItem(preset.GetName());
      destination.AppendSubItem(copy);
      copy->Assign(preset);
    }
  }
}

void PresetMergeReplace(benchmark::State& state) {
  // Half of the incoming names are new; after the first round every one matches.
  YXMLItem ours, reference, source;
  AddPresets(ours, 2000, 0);
  AddPresets(reference, 2000, 0);
  AddPresets(source, 2000, 1000);
  state.SetLabel("2,000 presets into 2,000, name tables vs a scan per preset");
  CompareWithReference(
      state, [&](int) { benchmark::DoNotOptimize(MergePresetFolder(ours, source, -1, PresetMergeMode::Replace, false)); },
      [&](int) { NaiveReplace(reference, source); }, 2000, 1);
}

BENCHMARK(PresetBackup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PresetMergeReplace)->Unit(benchmark::kMillisecond);

}  // namespace
