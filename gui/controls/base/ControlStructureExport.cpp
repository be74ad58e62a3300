/*
 * Writes a control and everything below it as an XML tree and saves it to disk, and decides from
 * the held modifier keys whether a caption-bar click starts that or a screenshot.
 * ExportControlStructure builds the path, has WriteControlStructure fill the root node
 * recursively, and saves only once the whole tree is in memory. The screenshot goes through a
 * function pointer that has to be installed beforehand.
 */
#include "gui/controls/base/ControlStructureExport.h"

#include <algorithm>

#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/controls/base/YLayout.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Null until a saver is installed and tested at each call, so installing null switches saving off
// again.
WindowScreenshotSaver screenshotSaver = nullptr;

YVariant Text(const YString& text) {
  YVariant value;
  value.SetString(text);
  return value;
}

YVariant Flag(bool on) {
  YVariant value;
  value.SetInt8(on ? 1 : 0);
  return value;
}

YVariant Number(std::int32_t number) {
  YVariant value;
  value.SetInt32(number);
  return value;
}

YVariant Pair(std::int32_t x, std::int32_t y) {
  return Text(StartFormat(YString::Literal("{0.6},{1.6}")).ArgInt(x).ArgInt(y).GetResult());
}

// A collapsed control shows its collapsed height, and at least its collapsed width.
YSize ShownSize(const YControl& control) {
  const YSize size = control.GetSize();
  if (!control.IsCollapsed()) return size;
  const YSize collapsed = control.GetCollapsedSize();
  return {std::max(size.width, collapsed.width), collapsed.height};
}

}  // namespace

void YControl::ExportHelp(YXMLItem& node) {
  if (!GetHelpText().IsEmpty()) node.SetAttribute("info", Text(GetHelpText()));
}

// Writes this control into a node the caller has already made and named. Most flags are written
// only when they differ from the usual state, so a missing attribute has a meaning: no "Enabled"
// means enabled, no "Plastic" means not plastic.
void YControl::WriteControlStructure(YXMLItem& node) {
  const YSize shown = ShownSize(*this);
  const std::uint8_t stretch = GetCustomGUIFlags();
  node.SetAttribute("ID", Text(GetName()));
  node.SetAttribute("SUBCONTROLS", Number(CountDescendants()));
  // The effective state, while "VisibleControl" below tells the control's own flag. A control with
  // its flag set inside a hidden parent gets only "Visible" = 0, and so does one whose shown width
  // or height is 0.
  if (shown.width <= 0 || shown.height <= 0 || !IsVisibleInTree()) node.SetAttribute("Visible", Flag(false));
  if (!HasFlag(flags::kVisible)) node.SetAttribute("VisibleControl", Flag(false));
  if (!IsEnabledInTree()) node.SetAttribute("Enabled", Flag(false));
  if (HasFlag(flags::kPlastic)) node.SetAttribute("Plastic", Flag(true));
  if (HasFlag(flags::kUseParentHelp)) node.SetAttribute("UseParentHelp", Flag(true));
  if (HasFlag(flags::kHelpRoot)) node.SetAttribute("HelpRoot", Flag(true));
  if (!HasFlag(flags::kShowSubControlHelp)) node.SetAttribute("ShowSubControlHelp", Flag(false));
  if (!HasFlag(flags::kChildrenInherit)) node.SetAttribute("EnabledSubControls", Flag(false));
  if (IsCollapsed()) node.SetAttribute("Collapsed", Flag(true));
  // An answer of 0x02 (height only) writes "ResizableX" = 0 and leaves "ResizableY" out.
  if ((stretch & kStretchesWidth) == 0) node.SetAttribute("ResizableX", Flag(false));
  if ((stretch & kStretchesHeight) == 0) node.SetAttribute("ResizableY", Flag(false));
  node.SetAttribute("Pos", Pair(GetPosition().x, GetPosition().y));
  node.SetAttribute("MinSize", Pair(GetMinimalSize().width, GetMinimalSize().height));
  node.SetAttribute("Size", Pair(shown.width, shown.height));
  node.SetAttribute("TotalPos", Pair(GetWindowPosition().x, GetWindowPosition().y));
  node.SetAttribute("LayoutRatio", Pair(GetLayoutRatioX(), GetLayoutRatioY()));
  if (GetClientControl() != nullptr) node.SetAttribute("ClientLayout", Text(GetClientControl()->GetName()));
  for (YLayout* layout : GetLayouts()) {
    YString names;
    for (const YControl* control : layout->GetControls()) {
      // The separator follows every name, the last one too: controls A and B give "A, B, ". A
      // layout without controls still gets its item, with no names in it.
      names.Append(control->GetName());
      names.Append(YString::Literal(", "));
    }
    node.AddSubItem(YString::Literal("layout"))->GetValue() = Text(names);
  }
  for (YControl* child : GetChildren()) child->WriteControlStructure(*node.AddSubItem(YString::Literal("control")));
}

void YControl::ExportControlStructure() {
  YWindows* windows = YWindows::Get();
  if (windows != nullptr) windows->BeginBusyCursor();
  // The catch lies between the two busy-cursor calls, so a YException from building or saving
  // still reaches EndBusyCursor.
  try {
    YString fileName = YString::Literal("ControlStructure_");
    // "My Panel" gives ControlStructure_MyPanel.xml. Names that differ only in dropped characters
    // share one path.
    fileName.Append(FileNamePartOf(GetName()));
    fileName.Append(YString::Literal(".xml"));
    const YString path = GetControlStructurePath(fileName);
    YXMLItem root;
    root.SetName(YString::Literal("ControlStructure"));
    WriteControlStructure(root);
    root.SaveXMLFile(path, false);
  } catch (const YException& e) {
    ShowErrorBox(this, e.GetMessage());
  }
  if (windows != nullptr) windows->EndBusyCursor();
}

YString GetControlStructurePath(const YString& fileName) {
  return YFile::CombinePath(YFile::GetSystemPath(kSystemPathScratch), fileName);
}

YString FileNamePartOf(const YString& name) {
  YString part;
  for (std::int32_t i = 0; i < name.GetLength(); ++i) {
    const char16_t unit = name[i];
    const bool allowed = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                         (unit >= u'0' && unit <= u'9') || unit == u'_' || unit == u'-' || unit == u'.';
    // The dot test looks at what has been kept so far, not at the position in the name, so "/.x"
    // gives "x" while "a.b" stays whole. A name without allowed characters gives an empty part.
    if (!allowed || (unit == u'.' && part.IsEmpty())) continue;
    part.Append(unit);
  }
  return part;
}

void OnCaptionBarToolClick(YControl* window) {
  if (window == nullptr || !window->HasFlag(flags::kHasNativeWindow)) return;
  YWindows* windows = YWindows::Get();
  if (windows == nullptr || windows->GetWindowSystem() == nullptr) return;
  // Asked of the window system at the moment of the call, since the click brings no modifiers
  // along.
  const std::uint8_t held = windows->GetWindowSystem()->GetKeyModifiers();
  if ((held & YInputEvent::kControl) == 0 || (held & YInputEvent::kShift) == 0) return;
  if ((held & YInputEvent::kAlt) != 0) {
    window->ExportControlStructure();
  } else {
    SaveWindowScreenshot(window);
  }
}

void SetWindowScreenshotSaver(WindowScreenshotSaver saver) { screenshotSaver = saver; }

void SaveWindowScreenshot(YControl* window) {
  if (screenshotSaver != nullptr) screenshotSaver(window);
}
