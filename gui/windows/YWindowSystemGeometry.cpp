// Work areas, scales, placement and the show states the framework keeps itself.
#include <algorithm>
#include <cmath>

#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowSystem.h"

namespace {

YRect FromNative(const platform::NativeRect& rect) {
  return {rect.x, rect.y, rect.x + rect.width - 1, rect.y + rect.height - 1};
}

platform::NativeRect NativeRectOf(const YRect& rect) {
  return {rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1};
}

// The window's centre on the screen: what picks its monitor.
platform::NativePoint WindowCentre(platform::NativeWindowBackend& backend, platform::NativeWindowId window) {
  const platform::NativeRect rect = backend.GetWindowRect(window);
  return backend.WindowToScreen(window, {(rect.width - 1) / 2, (rect.height - 1) / 2});
}

}  // namespace

YWindowSystem::Description YWindowSystem::GetDescription() const {
  Description description;
  description.name = YString::FromLatin1(backend->GetSystemName());
  description.name.Append(YString::FromLatin1(" native window-system"));
  description.attribution = YString::FromLatin1("YLibrary windows over the desktop's own calls");
  return description;
}

void YWindowSystem::AdoptGUIThread() {
  backend->AdoptCallingThread();
  guiThread.store(std::this_thread::get_id());
  guiMarker->store(ThreadMarker());
}

std::uint32_t YWindowSystem::RegisterWindowClass(YWindows* manager) {
  owner = manager;
  guiThread.store(std::this_thread::get_id());
  guiMarker->store(ThreadMarker());
  systemCursors = true;
  // The class is this object: its name carries the address, so any non-zero number will do.
  return 1;
}

YRect YWindowSystem::GetWorkAreaAt(const YPoint* point) const {
  if (point == nullptr) return FromNative(backend->GetWorkArea());
  return FromNative(backend->GetWorkAreaAt({point->x, point->y}));
}

YRect YWindowSystem::GetWindowWorkArea(const YWindowClient& client) const {
  const YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr || record->window.id == 0) return GetWorkAreaAt(nullptr);
  const platform::NativePoint centre = WindowCentre(*backend, record->window.id);
  const YPoint at{centre.x, centre.y};
  return GetWorkAreaAt(&at);
}

double YWindowSystem::GetWindowScale(const YWindowClient& client, bool highDpi) const {
  const YWindowDrawer* record = GetWindowRecord(client);
  return highDpi && record != nullptr ? record->scale : GetSystemScale(highDpi);
}

void YWindowSystem::UpdateWindowScale(YWindowClient& client, bool highDpi) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (!highDpi || record == nullptr) return;
  double scale = GetSystemScale(highDpi);
  if (record->window.id != 0)
    scale = std::max(backend->GetDpiAt(WindowCentre(*backend, record->window.id)) / 96.0, 1.0);
  const double old = record->scale;
  if (std::abs(scale - old) < 1e-10) return;
  record->scale = scale;
  client.OnScaleChanged(old, scale);
}

void YWindowSystem::SetWindowPosition(YWindowClient& client, const YPoint& point) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr || !IsGUIThread()) return;
  {
    MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
    platform::NativeRect rect = backend->GetWindowRect(record->window.id);
    rect.x = point.x;
    rect.y = point.y;
    PlaceNativeWindow(*record, rect);
    client.SetWindowPosition(point.x, point.y);
  }
  UpdateWindowScale(client, GetGPUSettings().highDpi);
}

void YWindowSystem::MaximizeWindow(YWindowClient& client) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr || record->maximized || !IsGUIThread()) return;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  record->maximized = true;
  record->restoreRect = FromNative(backend->GetWindowRect(record->window.id));
  PlaceNativeWindow(*record, NativeRectOf(GetWindowWorkArea(client)));
}

void YWindowSystem::RestoreWindow(YWindowClient& client) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr || !IsGUIThread()) return;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  if (backend->IsWindowMinimized(record->window.id)) {
    backend->RestoreMinimizedWindow(record->window.id);
    record->maximized = false;
  } else if (record->maximized) {
    record->maximized = false;
    if (!record->restoreRect.IsEmpty()) PlaceNativeWindow(*record, NativeRectOf(record->restoreRect));
  }
}

void YWindowSystem::MinimizeWindow(YWindowClient& client) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr || !IsGUIThread()) return;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  backend->MinimizeWindow(record->window.id);
}

bool YWindowSystem::IsWindowMaximized(YWindowClient& client) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr || record->window.id == 0) return false;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  return record->maximized;
}

bool YWindowSystem::IsWindowMinimized(YWindowClient& client) {
  YWindowDrawer* record = GetWindowRecord(client);
  return record != nullptr && record->window.id != 0 && backend->IsWindowMinimized(record->window.id);
}

YWindowClient* YWindowSystem::GetForegroundControl() {
  const platform::NativeWindowId foreground = backend->GetForegroundWindow();
  if (foreground == 0) return nullptr;
  YWindowDrawer* record = FindWindowRecord(foreground);
  return record != nullptr ? record->client : nullptr;
}

void YWindowSystem::SetParentWindow(YWindowClient& client, YWindowClient* parent, bool apply) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (!apply || record == nullptr || !IsGUIThread()) return;
  const platform::NativeWindowId parentWindow = parent != nullptr ? GetNativeHandle(*parent) : 0;
  backend->SetParent(record->window.id, parentWindow);
  UpdateWindowScale(client, GetGPUSettings().highDpi);
}

platform::NativeWindowId YWindowSystem::GetNativeHandle(const YWindowClient& client) {
  const YWindowDrawer* record = GetWindowRecord(client);
  return record != nullptr ? record->window.id : 0;
}
