#pragma once

class YControl;

// The exports a right click on a caption starts: with Ctrl and Shift the help pages, with Ctrl,
// Shift and Alt the control structure. The editor installs who runs them; until then nothing runs.
enum class YCaptionExport { kHelpPages, kControlStructure };

using YCaptionExportHandler = void (*)(YControl& captioned, YCaptionExport kind);
void SetCaptionExportHandler(YCaptionExportHandler handler);
void RunCaptionExport(YControl& captioned, YCaptionExport kind);
