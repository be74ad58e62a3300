/*
 * Lists the preset files of a folder in natural order, steps from the current preset to a
 * neighbour, and randomizes multiparameters. A step makes the chosen file's folder and name
 * current in the definition and then calls LoadPresetFile, which finds the file through them.
 * Randomizing touches no file and changes the running plug-in directly.
 */
#include "presets/plugin/PresetStepping.h"

#include <algorithm>
#include <vector>

#include "foundation/system/YFileFilter.h"
#include "foundation/text/YStringList.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "presets/plugin/PluginPresets.h"
#include "presets/plugin/YPluginDefinition.h"
#include "storage/files/YFile.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Natural order: digit runs by value (a longer run without its leading zeros is larger), other
// units by their case-folded value.
std::int32_t CompareNaturally(const YString& a, const YString& b) {
  // Each text needs its own position, since skipped zeros can move them apart: in "Pad 007" and
  // "Pad 7" the last digits stand at 6 and 4.
  std::int32_t i = 0;
  std::int32_t j = 0;
  while (i < a.GetLength() && j < b.GetLength()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      while (i < a.GetLength() && a[i] == u'0') ++i;
      while (j < b.GetLength() && b[j] == u'0') ++j;
      std::int32_t ei = i;
      std::int32_t ej = j;
      while (ei < a.GetLength() && IsDigit(a[ei])) ++ei;
      while (ej < b.GetLength() && IsDigit(b[ej])) ++ej;
      // With the zeros gone, the longer run is the larger number: "2" against "10" gives 1 - 2 =
      // -1. No number is ever parsed, so long runs cannot overflow.
      if (ei - i != ej - j) return (ei - i) - (ej - j);
      for (; i < ei; ++i, ++j)
        if (a[i] != b[j]) return a[i] - b[j];
      continue;
    }
    const std::int32_t difference = a.CompareNoCaseAt(i, b, j, 1);
    if (difference != 0) return difference;
    ++i;
    ++j;
  }
  // When one text ends first, the shorter comes first: "Pad" against "Pad 2" gives 0 - 2. "Pad 02"
  // and "Pad 2" come out equal, and the stable sort leaves them in the order listed.
  return (a.GetLength() - i) - (b.GetLength() - j);
}

}  // namespace

void ListPresetFiles(const YString& folder, bool mainPresetId, YStringList& paths) {
  YFileFilterList filter;
  filter.Add("Presets", "preset");
  YStringList listed;
  YFile::GetFileList(false, true, folder, folder, true, listed, &filter, nullptr);
  // Each path with whether it lies in a sub-folder, found once.
  std::vector<std::pair<bool, const YString*>> files;
  files.reserve(static_cast<std::size_t>(listed.GetCount()));
  for (std::int32_t i = 0; i < listed.GetCount(); ++i) {
    if (mainPresetId && listed[i].Find(YString("@")) >= 0) continue;
    files.emplace_back(listed[i].Find(YString("/")) >= 0, &listed[i]);
  }
  // Files at the top come before those in sub-folders, and within each group the whole path
  // decides. The pointers refer into listed, which must not change until the paths are copied out.
  std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return !a.first;
    return CompareNaturally(*a.second, *b.second) < 0;
  });
  for (const auto& file : files) paths.Add(*file.second);
}

void StepPreset(const YPluginPresets& presets, std::int32_t direction, const YString& presetId) {
  YPluginDefinition& definition = presets.definition;
  const YString& id = definition.presetIds[definition.FindPresetId(presetId)];
  const YString root = GetPresetFolder(presets.plugin, &definition.definition, presets.owner, id, false);
  YStringList paths;
  ListPresetFiles(root, presetId.IsEmpty(), paths);
  const std::int32_t count = paths.GetCount();
  if (count == 0) return;
  // References into the definition: the assignments below change the current preset itself, so the
  // old path has to be put together before them.
  YString& folder = definition.GetCurrentPresetFolder(presetId);
  YString& name = definition.GetCurrentPresetName(presetId);
  YString current = folder.IsEmpty() ? name : YFile::CombinePath(folder, name);
  current.Append(YString(".preset"));
  // Stays 0 when the current preset is not among the files, so a step in either direction then
  // loads the first one.
  std::int32_t next = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    if (paths[i].GetLength() == current.GetLength() && paths[i].CompareNoCase(current) == 0) {
      // The remainder of a negative number is negative in C++, hence the added count: with 5
      // files, back from 0 gives (-1 + 5) % 5 = 4, and forward from 4 gives 0. Only the sign of
      // direction matters, and zero steps forward.
      next = ((i + (direction < 0 ? -1 : 1)) % count + count) % count;
      break;
    }
  }
  const YString& chosen = paths[next];
  // For "Bass/Lead.preset" the slash is at 4, which gives folder "Bass" and name "Lead".
  const std::int32_t slash = chosen.FindLast(YString("/"), chosen.GetLength());
  folder = slash < 0 ? YString() : chosen.Mid(0, slash);
  name = YFile::GetFileNameWithoutExtension(chosen);
  // Folder and name are already changed here, so when loading raises, the next step goes on from
  // the file that failed.
  LoadPresetFile(presets, presetId);
}

void RandomizePreset(const YPluginPresets& presets, const YString& presetId, bool smallStep) {
  YPluginDefinition& definition = presets.definition;
  const std::int32_t index = definition.FindPresetId(presetId);
  // Taken before the first value changes, so that one undo brings back the settings from before.
  presets.plugin.UndoStoreSettings(false);
  const std::vector<std::int32_t>& listed = definition.presetMultiParameters[static_cast<std::size_t>(index)];
  // The same choice as in StoreSettingsTree, so the values randomized belong to the preset ID's
  // own part. Modules are left alone.
  if (index > 0 && !listed.empty()) {
    for (const std::int32_t multi : listed)
      if (YMultiParameter* target = presets.plugin.GetMultiParameter(multi)) target->Randomize(smallStep);
    return;
  }
  for (std::int32_t i = 0; i < definition.GetPublicCount(); ++i)
    if (YMultiParameter* target = presets.plugin.GetMultiParameter(i)) target->Randomize(smallStep);
}
