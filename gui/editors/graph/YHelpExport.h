#pragma once

#include <cstdint>

// The context of one run of the HTML help export as the controls see it: how deep in the windows
// the export is. Controls that open windows of their own export their help one level deeper.
struct YHelpExport {
  std::int32_t Level = 0;
};

// The process-wide export mode the per-control hooks read; 2 skips the sub-windows.
std::int32_t& HelpExportMode();
