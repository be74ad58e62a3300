/*
 * Writes a control tree's state into XML nodes and reads it back, for window state files and for
 * presets. SaveState and LoadState walk the tree in parallel, matching children to sub-nodes by
 * name, and a window adds its placement. Presets use the same two methods under a "state" node,
 * but restoring one leaves the window's place and the control's own collapsed state alone.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/system/Guard.h"
#include "foundation/text/ScanNumberPair.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/base/PresetHeader.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YScopedFlag.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "storage/files/YDataPaths.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Returns a reference to the one hook shared by all controls, so the setter can assign through it.
YControl::PresetHeaderHook& PresetHeader() {
  static YControl::PresetHeaderHook hook = nullptr;
  return hook;
}

YString FormatPair(std::int32_t first, std::int32_t second) {
  return StartFormat("{0.6},{1.6}").ArgInt(first).ArgInt(second).GetResult();
}

// A length times the scale, rounded and held inside int32.
std::int32_t ScaledLength(std::int32_t length, double scale) {
  // The product is formed in double, so a large length is clamped instead of overflowing. 101 at
  // 1.5 gives 151.5, rounded to 152.
  const double scaled = std::round(double(length) * scale);
  return std::int32_t(std::clamp(scaled, double(std::numeric_limits<std::int32_t>::min()),
                                 double(std::numeric_limits<std::int32_t>::max())));
}

// Moves [first, first + length - 1] inside [low, high]: the far edge first, then the near one.
std::int64_t PullInside(std::int64_t first, std::int64_t length, std::int64_t low, std::int64_t high) {
  // The near edge is handled last and so wins when the length does not fit. With a range of 0 to
  // 1919, first 1800 and length 400 end at 2199 and move to 1520; length 2500 ends up at 0.
  const std::int64_t last = first + length - 1;
  if (last > high) first -= last - high;
  if (first < low) first = low;
  return first;
}

// The name is the key of the child's node, so a child without one can be neither stored nor found.
bool TakesPartInState(const YControl& child) {
  return child.HasFlag(flags::kEnableSaveState) && !child.GetName().IsEmpty();
}

}  // namespace

void YControl::SetPresetHeaderHook(PresetHeaderHook hook) { PresetHeader() = hook; }

// Without a hook every control passes.
bool PassesPresetHeader(YControl& control, YXMLItem& node) {
  const YControl::PresetHeaderHook hook = PresetHeader();
  return hook == nullptr || hook(control, node);
}

// The result tells the parent's call whether this control's node is worth keeping.
bool YControl::SaveState(YXMLItem& node) {
  bool written = false;
  YVariant value;
  if (HasFlag(flags::kCollapsable)) {
    value.SetInt8(IsCollapsed() ? 1 : 0);
    node.SetAttribute("collapsed", value);
    written = true;
  }
  if (IsWindow()) {
    if (HasFlag(flags::kSaveWindowPosition)) {
      value.SetString(FormatPair(screenPosition.x, screenPosition.y));
      node.SetAttribute("WindowPos", value);
      written = true;
    }
    if (HasFlag(flags::kSaveWindowSize)) {
      // Design pixels: a window saved on a high-DPI monitor opens as large on any other.
      YStyle* scaled = GetStyle();
      double scale = scaled != nullptr ? scaled->GetScaleFactor() : 1.0;
      // Also catches NaN, and keeps the division below from meeting zero. An outer width of 900 at
      // scale 1.5 is stored as 600 and opens as 1200 at scale 2.
      if (!(scale > 0)) scale = 1.0;
      const YSize outer = GetEffectiveSize();
      value.SetString(FormatPair(ScaledLength(outer.width, 1.0 / scale), ScaledLength(outer.height, 1.0 / scale)));
      node.SetAttribute("WindowSize", value);
      if (IsWindowMaximized()) {
        value.SetInt32(1);
        node.SetAttribute("maximized", value);
      } else {
        // The node may be one filled by an earlier save, so an old mark has to be taken out.
        node.RemoveAttribute("maximized");
      }
      written = true;
    }
  }
  if (!HasFlag(flags::kSaveSubControlState)) return written;
  for (const std::unique_ptr<YAttachedObject>& object : attachedObjects) {
    if (!object->AllowsSavingState()) continue;
    value.SetInt8(object->GetStateValue() ? 1 : 0);
    node.SetAttribute(object->GetStateName(), value);
  }
  for (YControl* child : children) {
    if (!TakesPartInState(*child)) continue;
    YXMLItem* childNode = node.FindSubItem(child->GetName());
    if (childNode == nullptr) childNode = node.AddSubItem(child->GetName());
    if (child->SaveState(*childNode)) {
      written = true;
    } else {
      // The node may also stem from an earlier save. Once it is gone, LoadState sends the child to
      // ResetSavedState instead.
      node.RemoveSubItem(childNode, false);
    }
  }
  return written;
}

void YControl::LoadState(YXMLItem& node) {
  if (HasFlag(flags::kCollapsable)) {
    // HasAttribute comes first because GetAttribute, which takes no name, reads the attribute just
    // looked up. A missing attribute means expanded. This runs before the placement is loaded,
    // which depends on IsCollapsed.
    const bool collapsed = node.HasAttribute("collapsed") && node.GetAttribute().AsInt32() != 0;
    SetCollapsed(YCollapseRef::Value(collapsed));
  }
  const bool subControls = HasFlag(flags::kSaveSubControlState);
  if (subControls) {
    for (const std::unique_ptr<YAttachedObject>& object : attachedObjects) {
      if (!object->AllowsSavingState() || !node.HasAttribute(object->GetStateName())) continue;
      const bool on = node.GetAttribute().AsInt32() != 0;
      if (on != object->GetStateValue()) object->SetStateValue(on);
    }
  }
  if (IsWindow() && (HasFlag(flags::kSaveWindowPosition) || HasFlag(flags::kSaveWindowSize)))
    LoadWindowPlacement(node);
  if (!subControls) return;
  // By index: a child's handlers may change the list.
  for (std::size_t i = 0; i < children.size(); ++i) {
    YControl* child = children[i];
    if (!TakesPartInState(*child)) continue;
    if (YXMLItem* childNode = node.FindSubItem(child->GetName())) {
      child->LoadState(*childNode);
    } else {
      child->ResetSavedState();
    }
  }
}

// Restores either the maximized state or a position with a size, never both. kStateLoaded is set
// only when one of them was applied.
void YControl::LoadWindowPlacement(YXMLItem& node) {
  const bool canMaximize = (captionBarButtons & 0x02) != 0 && !IsCollapsed() && HasFlag(flags::kResizableX) &&
                           HasFlag(flags::kResizableY);
  if (canMaximize && node.HasAttribute("maximized") && node.GetAttribute().AsInt32() != 0) {
    ReleaseCaptureChain();
    ApplyMaximized(true);
    SetFlag(flags::kStateLoaded, true);
    return;
  }
  std::int32_t x = 0;
  std::int32_t y = 0;
  // A position that does not scan leaves the window where it is.
  if (!node.HasAttribute("WindowPos") || !ScanNumberPair(node.GetAttribute().AsString(), x, y)) return;
  // minimalSize stands in below for a width or height of zero or less, so it must be current by
  // then.
  if (!HasFlag(flags::kMinimalSizesValid)) ComputeMinimalSizes();

  // Without a readable saved size the window keeps its present one.
  YSize wanted = size;
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (node.HasAttribute("WindowSize") && ScanNumberPair(node.GetAttribute().AsString(), width, height)) {
    YStyle* scaled = GetStyle();
    double scale = scaled != nullptr ? scaled->GetScaleFactor() : 1.0;
    if (!(scale > 0)) scale = 1.0;
    wanted = {ScaledLength(width, scale), ScaledLength(height, scale)};
  }
  // A size of nothing takes the least the content needs.
  if (wanted.width <= 0) wanted.width = minimalSize.width;
  if (wanted.height <= 0) wanted.height = minimalSize.height;

  YRect area;
  if (YWindowSystem* system = GetWindowSystem()) {
    // The saved position chooses the monitor whose work area limits the window.
    const YPoint at{x, y};
    area = system->GetWorkAreaAt(&at);
  }
  if (area.IsEmpty()) area = GetLayoutWorkArea(nullptr);
  // The position is settled with the uncut size and the size is cut afterwards. On an area from 0
  // to 1919, x 100 with width 2500 moves to 0, and the width then becomes 1920.
  const std::int64_t left = PullInside(x, wanted.width, area.left, area.right);
  const std::int64_t top = PullInside(y, wanted.height, area.top, area.bottom);
  wanted.width = std::min(wanted.width, area.right - area.left + 1);
  wanted.height = std::min(wanted.height, area.bottom - area.top + 1);
  screenPosition = {std::int32_t(left), std::int32_t(top)};
  // A collapsed window takes its height from the collapsed size and uses the saved width only
  // where it is the larger.
  if (IsCollapsed()) {
    if (YStyle* scaled = GetStyle()) Store(collapsedSize, scaled->GetCollapsedSize(*this));
    ResizeWindow({std::max(wanted.width, collapsedSize.width), collapsedSize.height});
  } else {
    ResizeWindow(wanted);
  }
  ApplyWindowRect();
  SetFlag(flags::kStateLoaded, true);
}

void YControl::ResetSavedState() {
  for (std::size_t i = 0; i < children.size(); ++i)
    if (TakesPartInState(*children[i])) children[i]->ResetSavedState();
}

// Returns 1 when stored and 0 when the header hook refuses. The scoped flag makes children take
// part even if the control does not normally save them.
std::int32_t YControl::StorePreset(YXMLItem& node) {
  if (!PassesPresetHeader(*this, node)) return 0;
  YScopedFlag subControls(*this, flags::kSaveSubControlState, true);
  SaveState(*node.GetOrAddSubItem("state"));
  return 1;
}

bool YControl::RestorePreset(YXMLItem& node) {
  YControl& root = *window;
  const bool wasCollapsed = IsCollapsed();
  {
    // Nothing relays out while the state goes in, and nothing of the window's place is read.
    YScopedFlag laidOut(root, flags::kLaidOut, false);
    {
      YScopedFlag position(*this, flags::kSaveWindowPosition, false);
      YScopedFlag windowSize(*this, flags::kSaveWindowSize, false);
      YScopedFlag subControls(*this, flags::kSaveSubControlState, true);
      LoadState(*node.GetOrAddSubItem("state"));
    }
    // LoadState has set the collapsed state from the node, or to expanded if the node has none;
    // this puts the former one back. It must happen while kLaidOut is off, so that SetCollapsed
    // returns before its layout steps.
    SetCollapsed(YCollapseRef::Value(wasCollapsed));
    Actualise();
  }
  // The scope above has ended, so the flag has its former value again and one layout covers all
  // the changes.
  if (!root.HasFlag(flags::kLaidOut)) return true;
  if (IsWindow()) {
    LayoutWindow();
  } else if (IsShown()) {
    Invalidate();
    UpdatePlacementTree();
  }
  return true;
}

// Units outside ASCII letters, digits, underscore, dot and hyphen become underscores, and leading
// dots are dropped. "..My Tool" gives "Window_My_Tool.winstate".
YString YControl::GetWindowStateFileName() const {
  YString safe;
  for (std::int32_t i = 0; i < name.GetLength(); ++i) {
    const char16_t unit = name[i];
    const bool kept = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
                      (unit >= u'0' && unit <= u'9') || unit == u'_' || unit == u'.' || unit == u'-';
    if (unit == u'.' && safe.IsEmpty()) continue;
    safe.Append(kept ? unit : u'_');
  }
  const YString file = StartFormat("Window_{0}.winstate").ArgString(safe).GetResult();
  return module != nullptr ? module->GetDataPath_File_User(file) : YDataPaths::GetDataPath_File_User(file);
}

// Returns 0 after a save; 1 is the value handed to Guarded for a failure.
std::int32_t YControl::SaveWindowStateFile() {
  return Guarded("YControl::SaveWindowStateFile", 1, [&] {
    YXMLItem tree("ControlState");
    SaveState(tree);
    tree.SaveToFile(GetWindowStateFileName(), true);
    return 0;
  });
}

std::int32_t YControl::LoadWindowStateFile() {
  return Guarded("YControl::LoadWindowStateFile", 1, [&] {
    const YString path = GetWindowStateFileName();
    // A missing file returns 1 before any control is touched.
    if (!YFile::Exists(path)) return 1;
    YXMLItem tree;
    {
      // The inner block closes the file before LoadState starts changing controls.
      YFileStream stream(path, YFileStream::kRead);
      // A file in no known form changes nothing.
      tree.LoadFromStreamChecked(stream);
    }
    LoadState(tree);
    return 0;
  });
}

void YControl::AutoSaveWindowState() {
  if (!IsWindow() || !HasNativeWindow() || !HasFlag(flags::kAutoSaveState)) return;
  // With kSaveOnlyOnResult, only modal results 0 and 1 let the state be saved.
  if (HasFlag(flags::kSaveOnlyOnResult) && modalResult != 0 && modalResult != 1) return;
  SaveWindowStateFile();
}
