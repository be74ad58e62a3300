// The presets window's two costly refreshes, each against a plain loop doing the visible part of
// the same job:
// - one keystroke in the search field with two words over 10,000 presets in 200 folders (the
//   list's rows and every folder's "(m of n)"), against one loop over the same presets that folds
//   name and information and finds both words;
// - the folder tree rebuilt from a collection of 2,000 folders with every folder open (the window's
//   RebuildFolderTree, which ends with its refresh, then the rows again), against a recursive walk
//   that reads each folder's name, orders its sub-folders by folded name and appends one row per
//   folder.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "bench/HeadlessGui.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/standard/YEdit.h"
#include "presets/manager/YPresetManager.h"
#include "presets/window/YPresetsWindow.h"
#include "storage/tree/YXMLItem.h"

namespace {

const char* const kWords[] = {"drum", "kick", "snare", "pad", "warm", "bright", "bass", "lead", "dark", "wide"};

YVariant Text(const std::string& text) {
  YVariant value;
  value.SetString(YString::FromLatin1(text.c_str()));
  return value;
}

YXMLItem* AddFolder(YXMLItem& parent, const std::string& name) {
  YXMLItem* folder = parent.AddSubItem(YString::Literal("Directory"));
  folder->SetAttribute(YHashedName("Name"), Text(name));
  return folder;
}

// Presets named from the word list, with two more words as information.
void AddPresets(YXMLItem& folder, std::int32_t count, std::int32_t& next) {
  for (std::int32_t i = 0; i < count; ++i, ++next) {
    YXMLItem* preset = folder.AddSubItem(YString::Literal("preset"));
    preset->SetAttribute(YHashedName("name"), Text(std::string(kWords[next % 10]) + " " + kWords[(next / 10) % 10] +
                                                   " " + std::to_string(next)));
    preset->SetAttribute(YHashedName("info"), Text(std::string(kWords[(next / 100) % 10]) + " " + kWords[(next / 7) % 10]));
    preset->SetAttribute(YHashedName("value"), Text(std::to_string(next)));
  }
}

// The top folders, each with its sub-folders; presetsEach in every folder.
void FillCollection(YXMLItem& root, std::int32_t top, std::int32_t inside, std::int32_t presetsEach) {
  std::int32_t next = 0;
  for (std::int32_t t = 0; t < top; ++t) {
    YXMLItem* folder = AddFolder(root, "Folder " + std::to_string(t));
    AddPresets(*folder, presetsEach, next);
    for (std::int32_t s = 0; s < inside; ++s)
      AddPresets(*AddFolder(*folder, "Sub " + std::to_string((s * 7) % inside)), presetsEach, next);
  }
}

void SetSwitch(YControl& on, const char* id, bool state) {
  YButtonInfo* info = FindButtonInfo(on, YString::FromLatin1(id));
  *info->GetSwitchedState() = state ? 1 : 0;
}

// What a search of two words shows, the plain way: name, a blank and the information, folded, with
// both words found.
std::int32_t PlainSearch(const std::vector<YXMLItem*>& presets, const YString& first, const YString& second) {
  std::int32_t matching = 0;
  for (const YXMLItem* preset : presets) {
    YString text = preset->GetAttributeString(YHashedName("name"), YString());
    text.Append(YString::Literal(" "));
    text.Append(preset->GetAttributeString(YHashedName("info"), YString()));
    if (text.FindNoCase(first) >= 0 && text.FindNoCase(second) >= 0) ++matching;
  }
  return matching;
}

void CollectPresets(YXMLItem& folder, std::vector<YXMLItem*>& presets) {
  for (YXMLItem* child = folder.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName() == YString::Literal("preset")) presets.push_back(child);
    CollectPresets(*child, presets);
  }
}

void PresetsWindowSearchKeystroke(benchmark::State& state) {
  HeadlessGui<> gui({400, 300});
  if (!gui.loaded) return state.SkipWithError("DejaVu Sans is missing");
  YPresetManager manager;
  // 10 top folders with 19 sub-folders each: 200 folders of 50 presets.
  FillCollection(manager.GetCollection(), 10, 19, 50);
  YPresetsWindow window(manager, gui.window.get());
  std::vector<YXMLItem*> presets;
  CollectPresets(manager.GetCollection(), presets);
  const YString texts[] = {YString::Literal("dru ki"), YString::Literal("dru kic")};
  const YString words[][2] = {{YString::Literal("dru"), YString::Literal("ki")},
                              {YString::Literal("dru"), YString::Literal("kic")}};
  benchmark::DoNotOptimize(presets.size());
  CompareWithReference(
      state,
      [&](int i) {
        window.GetSearch()->SetText(texts[i & 1]);
        window.Actualise();
      },
      [&](int i) { benchmark::DoNotOptimize(PlainSearch(presets, words[i & 1][0], words[i & 1][1])); }, 1.0, 8);
}
BENCHMARK(PresetsWindowSearchKeystroke)->Unit(benchmark::kMillisecond);

struct PlainRow {
  YString name;
  const YXMLItem* folder;
  std::int32_t level;
};

void PlainFolderRows(const YXMLItem& folder, std::int32_t level, std::vector<PlainRow>& rows) {
  std::vector<std::pair<YString, const YXMLItem*>> children;
  for (const YXMLItem* child = folder.GetFirstSubItem(); child != nullptr; child = child->GetNext())
    if (child->GetName() == YString::Literal("Directory"))
      children.emplace_back(child->GetAttributeString(YHashedName("Name"), YString()), child);
  std::stable_sort(children.begin(), children.end(),
                   [](const auto& a, const auto& b) { return a.first.CompareNoCase(b.first) < 0; });
  for (const auto& [name, child] : children) {
    rows.push_back({name, child, level});
    PlainFolderRows(*child, level + 1, rows);
  }
}

void PresetsWindowFolderTreeRebuild(benchmark::State& state) {
  HeadlessGui<> gui({400, 300});
  if (!gui.loaded) return state.SkipWithError("DejaVu Sans is missing");
  YPresetManager manager;
  // 20 top folders with 99 sub-folders each: 2,000 folders, no presets.
  FillCollection(manager.GetCollection(), 20, 99, 0);
  YPresetsWindow window(manager, gui.window.get());
  // Every folder open, so that every one has a row.
  SetSwitch(window.GetTree(), "AutoOpen", false);
  std::vector<PlainRow> rows;
  CompareWithReference(
      state,
      [&](int) {
        window.RebuildFolderTree();
        window.GetTree().RebuildRows();
        benchmark::DoNotOptimize(window.GetTree().GetRowCount());
      },
      [&](int) {
        rows.clear();
        rows.push_back({YString(), &manager.GetCollection(), 0});
        PlainFolderRows(manager.GetCollection(), 1, rows);
        benchmark::DoNotOptimize(rows.size());
      },
      1.0, 4);
  state.counters["rows"] = double(window.GetTree().GetRowCount());
}
BENCHMARK(PresetsWindowFolderTreeRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
