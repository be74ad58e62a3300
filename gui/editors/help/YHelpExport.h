#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/text/YString.h"

class YBitmap;
class YButtonInfo;
class YControl;
class YStream;

// One run of the HTML help export: where the page text and the pictures go, and what the run has
// done so far. The run walks the windows on the GUI thread inside the command that starts it.
struct YHelpExport {
  // The topics exported in this run, sorted without case: each window is written once.
  std::vector<YString> ExportedWindows;
  // Receives the page's fragments (not owned).
  YStream* Output = nullptr;
  // The capture of the window being exported (not owned); null between windows.
  YBitmap* ScreenShot = nullptr;
  // The folder the pictures go to; the page names them "images/" + file name.
  YString ImagesPath;
  // One description per control type, by type name, in the order met; the first control of a type
  // gives its picture.
  std::vector<std::pair<YString, YString>> ControlTypes;
  // Control exports in progress.
  std::int32_t Depth = 0;
  // The section level; headings and containers are numbered with at most 5.
  std::int32_t Level = 0;
  // Set while the top control of a sub-window is written inside its "subwindow" division.
  bool InSubWindow = false;
  // Windows captured in this run so far: a control's export changes what its window shows only
  // through a hook that shows a window of its own, so the capture is taken again only when this
  // has grown.
  std::int32_t WindowsShown = 0;

  // Notes the topic; false when it was exported before in this run (letters compared without case).
  bool MarkWindowExported(const YString& topic);
  const YString* FindControlType(const YString& name) const;
};

// The process-wide export mode the per-control hooks read: 0 none, else an export runs; 2 leaves
// the sub-windows out.
std::int32_t& HelpExportMode();
// The window being exported, null when none.
YControl*& HelpExportWindow();

// Exports one window in place, at the present level (placement 0, or below 0 with nothing else in
// progress: the main window, or a part of a window shown only for its pictures), or a sub-window
// opened by a control (placement above 0, or below 0 during another export). Raises
// YException "Window has been unexpectedly closed." when the window is not on screen when it is to
// be captured; the capture and the exported window are put back however it ends.
void ShowHelpSubWindow(YControl& window, YHelpExport& help, const YString& topic, std::int32_t placement,
                       bool bareContainers);

// The sections of one control and its subtree. Depth, Level, InSubWindow and an opened division are
// put back however it ends.
void ExportControl(YControl& control, YHelpExport& help, const YString& topic, bool bareContainers);

// The picture of the control cut from the capture into the images folder, as the attributes of an
// "<img" tag; empty when there is nothing to cut (no capture, an empty rectangle).
YString SaveControlImage(const YControl& control, YHelpExport& help, const YString& prefix);

// The picture of a caption button: the style's button when it made one, else the caption drawn on
// white; as the attributes of an "<img" tag, without a width.
YString SaveObjectImage(const YControl& control, const YButtonInfo& object, YHelpExport& help, const YString& prefix);

// Whether any control below has help of its own.
bool HasDescendantHelp(const YControl& control);
// Whether the control is on screen: a size, and it and every control above it visible.
bool IsDisplayed(const YControl& control);
