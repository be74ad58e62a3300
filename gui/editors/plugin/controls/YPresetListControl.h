#pragma once

#include <vector>

#include "foundation/text/YString.h"
#include "gui/controls/base/YControl.h"

// The list of the preset browser window: the preset names shown and the paths they stand for,
// with the folder listed and the filter typed. It paints and acts as a plain control; the browser
// fills it. Everything it holds is its own and goes with it.
class YPresetListControl : public YControl {
 public:
  YPresetListControl(YControl* parent, const YString& name);

  // Replaces both lists; a name without a path (or a path without a name) is dropped.
  void SetEntries(std::vector<YString> names, std::vector<YString> paths);
  const std::vector<YString>& GetNames() const { return names; }
  const std::vector<YString>& GetPaths() const { return paths; }
  // The path of the entry, empty outside the list.
  YString GetPath(std::int32_t index) const;

  void SetFolder(const YString& text) { folder = text; }
  const YString& GetFolder() const { return folder; }
  void SetFilter(const YString& text) { filter = text; }
  const YString& GetFilter() const { return filter; }

 private:
  std::vector<YString> names;
  std::vector<YString> paths;
  YString folder;
  YString filter;
};
