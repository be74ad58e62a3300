// Monitors of the X display: their areas from RandR, their DPI from their size in millimetres.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/x11/X11WindowBackend.h"

namespace platform {

namespace {

// Readings outside these two limits count as nonsense, both for the user's setting and for a
// monitor's measured size.
constexpr double kLowestDpi = 24.0;
constexpr double kHighestDpi = 960.0;

// Areas that don't meet give a width or height of 0, never a negative one: x from 0 to 1920
// against x from 1920 on leaves width 0.
NativeRect Intersect(const NativeRect& a, const NativeRect& b) {
  const std::int32_t left = std::max(a.x, b.x);
  const std::int32_t top = std::max(a.y, b.y);
  const std::int32_t right = std::min(a.x + a.width, b.x + b.width);
  const std::int32_t bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

}  // namespace

// Returns 0.0 for no usable setting: no display, no resources, no such entry, or a value out of
// range.
double X11WindowBackend::ReadResourceDpi() const {
  const char* resources = display != nullptr ? XResourceManagerString(display) : nullptr;
  if (resources == nullptr) return 0.0;
  const char* found = std::strstr(resources, "Xft.dpi:");
  if (found == nullptr) return 0.0;
  // The 8 skips the name with its colon, and strtod skips the blanks that follow.
  const double dpi = std::strtod(found + 8, nullptr);
  return dpi >= kLowestDpi && dpi <= kHighestDpi ? dpi : 0.0;
}

std::vector<NativeMonitor> X11WindowBackend::ReadMonitors() const {
  std::vector<NativeMonitor> monitors;
  if (display == nullptr || !OnOwnThread()) return monitors;
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  // XRRGetMonitors needs RandR 1.5. Below that the list stays empty, and the callers fall back on
  // the whole work area and the system DPI.
  if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
      major < 1 || (major == 1 && minor < 5))
    return monitors;
  int count = 0;
  XRRMonitorInfo* list = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  if (list == nullptr) return monitors;
  const NativeRect desktopArea = GetWorkArea();
  const double systemDpi = GetSystemDpi();
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& info = list[i];
    if (info.width <= 0 || info.height <= 0) continue;
    NativeMonitor monitor;
    monitor.bounds = {info.x, info.y, info.width, info.height};
    // The desktop's work area is one rectangle over all monitors: each monitor keeps its share.
    monitor.workArea = Intersect(monitor.bounds, desktopArea);
    // A monitor outside the work area would be left with nothing, so it counts as wholly usable.
    if (monitor.workArea.IsEmpty()) monitor.workArea = monitor.bounds;
    // A monitor that gives no size, or an absurd one, counts at the system DPI.
    const double dpi = info.mwidth > 0 ? info.width * 25.4 / info.mwidth : 0.0;
    // 1920 pixels across 508 mm make 1920 * 25.4 / 508 = 96 DPI. A width of 0 mm gives 0.0, which
    // falls below the lowest limit.
    monitor.dpi = dpi >= kLowestDpi && dpi <= kHighestDpi ? dpi : systemDpi;
    monitors.push_back(monitor);
  }
  XRRFreeMonitors(list);
  return monitors;
}

// A negative index means that no monitor was found.
NativeRect X11WindowBackend::GetWorkAreaAt(const NativePoint& point) const {
  const std::vector<NativeMonitor> monitors = ReadMonitors();
  const std::int32_t index = FindNearestMonitor(monitors, point);
  return index >= 0 ? monitors[std::size_t(index)].workArea : GetWorkArea();
}

// The order is the user's setting, then the nearest monitor's DPI, then the system's.
double X11WindowBackend::GetDpiAt(const NativePoint& point) const {
  // The user's own setting holds on every monitor.
  if (ReadResourceDpi() > 0.0) return ReadResourceDpi();
  const std::vector<NativeMonitor> monitors = ReadMonitors();
  const std::int32_t index = FindNearestMonitor(monitors, point);
  return index >= 0 ? monitors[std::size_t(index)].dpi : GetSystemDpi();
}

}  // namespace platform
