/*
 * Keeps the records of a help export: the windows already written, the control types described,
 * and the process-wide mode and window.
 */
#include "gui/editors/help/YHelpExport.h"

#include <algorithm>

bool YHelpExport::MarkWindowExported(const YString& topic) {
  const auto before = [](const YString& a, const YString& b) { return a.CompareNoCase(b) < 0; };
  const auto at = std::lower_bound(ExportedWindows.begin(), ExportedWindows.end(), topic, before);
  if (at != ExportedWindows.end() && at->CompareNoCase(topic) == 0) return false;
  // Inserting at the lower bound keeps the list sorted, which the next binary search relies on.
  ExportedWindows.insert(at, topic);
  return true;
}

// The pointer leads into ControlTypes, so adding an entry can invalidate it.
const YString* YHelpExport::FindControlType(const YString& name) const {
  for (const auto& [type, text] : ControlTypes) {
    if (type == name) return &text;
  }
  return nullptr;
}

std::int32_t& HelpExportMode() {
  static std::int32_t mode = 0;
  return mode;
}

YControl*& HelpExportWindow() {
  static YControl* window = nullptr;
  return window;
}
