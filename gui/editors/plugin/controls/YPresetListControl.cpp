/*
 * Holds preset names and paths as two lists of equal length, so that one index serves both.
 */
#include "gui/editors/plugin/controls/YPresetListControl.h"

YPresetListControl::YPresetListControl(YControl* parent, const YString& name) : YControl(parent, name) {}

void YPresetListControl::SetEntries(std::vector<YString> newNames, std::vector<YString> newPaths) {
  // The shorter list decides: three names with two paths keep the first two of each.
  const std::size_t count = newNames.size() < newPaths.size() ? newNames.size() : newPaths.size();
  newNames.resize(count);
  newPaths.resize(count);
  names = std::move(newNames);
  paths = std::move(newPaths);
}

YString YPresetListControl::GetPath(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= paths.size()) return YString();
  return paths[static_cast<std::size_t>(index)];
}
