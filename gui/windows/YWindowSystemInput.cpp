// The window system's cursors, capture, pointer and modifier state, and the host window that
// unhandled keys go to.
#include <algorithm>
#include <vector>

#include "foundation/events/YInputStateScope.h"
#include "foundation/system/YException.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YCursorImage.h"
#include "gui/windows/YSystemCursor.h"
#include "gui/windows/YWindowProc.h"
#include "gui/windows/YWindowSystem.h"

namespace {

using platform::NativeCursorShape;

// The desktop shape of each framework cursor kind 0 to 15.
constexpr NativeCursorShape kKindShapes[16] = {
    NativeCursorShape::kArrow,   NativeCursorShape::kWait,     NativeCursorShape::kCross,  NativeCursorShape::kIBeam,
    NativeCursorShape::kHand,    NativeCursorShape::kNo,       NativeCursorShape::kPencil, NativeCursorShape::kArrow,
    NativeCursorShape::kArrow,   NativeCursorShape::kSizeAll,  NativeCursorShape::kSizeNWSE, NativeCursorShape::kSizeNS,
    NativeCursorShape::kSizeWE,  NativeCursorShape::kHidden,   NativeCursorShape::kPin,    NativeCursorShape::kHand,
};

constexpr std::size_t kCursorHomeSlot = 3;

}  // namespace

void YWindowSystem::ActivateNativeWindow(YWindowClient& client) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr) return;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  backend->SetCapture(0);
  const bool focus = GetGPUSettings().enablePluginKeyboardInput || !record->child;
  backend->ActivateWindow(record->host != 0 ? record->host : record->window.id, focus ? record->window.id : 0);
}

void YWindowSystem::SetMouseCapture(YWindowClient& client, bool on) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr) return;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  backend->SetCapture(on ? record->window.id : 0);
}

void YWindowSystem::SetCursorShape(YWindowClient& client, YCursorImage* image, std::int32_t kind) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr) return;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  platform::NativeWindowId window = record->window.id;
  if (systemCursors && kind >= 0 && kind < 16) {
    backend->SetCursor(window, kKindShapes[kind]);
    return;
  }
  if (image == nullptr) return;
  auto& slots = image->attachments;
  // The home slot first, then on round the table: each slot is looked at once.
  for (std::size_t step = 0; step < slots.size(); ++step) {
    YOwnedAttachmentSlot& slot = slots[(kCursorHomeSlot + step) % slots.size()];
    if (slot.tag != YSystemCursor::kTag) continue;
    platform::NativeCursorId cached = static_cast<YSystemCursor*>(slot.object.get())->GetCursor();
    if (cached != 0) {
      backend->SetImageCursor(window, cached);
      return;
    }
    // Made by a window system that is gone.
    slot = {};
    break;
  }
  std::unique_ptr<YSystemCursor> cursor = CreateCursorFromImage(*image);
  backend->SetImageCursor(window, cursor->GetCursor());
  for (std::size_t step = 0; step < slots.size(); ++step) {
    YOwnedAttachmentSlot& slot = slots[(kCursorHomeSlot + step) % slots.size()];
    if (slot.tag != 0) continue;
    slot.tag = YSystemCursor::kTag;
    slot.object = std::move(cursor);
    return;
  }
  // No room on the image: shown until the next one takes its place.
  temporaryCursor = std::move(cursor);
}

std::unique_ptr<YSystemCursor> YWindowSystem::CreateCursorFromImage(const YCursorImage& image) {
  const YBitmap& picture = image.picture;
  const std::int32_t width = picture.GetWidth();
  const std::int32_t height = picture.GetHeight();
  const std::uint32_t* pixels = picture.GetPixels();
  platform::NativeCursorId cursor = 0;
  if (pixels != nullptr && width > 0 && height > 0) {
    std::vector<std::uint32_t> shape(std::size_t(std::int64_t{width} * height));
    for (std::size_t index = 0; index < shape.size(); ++index) {
      std::uint32_t pixel = pixels[index];
      shape[index] = (pixel >> 24) < image.alphaThreshold ? 0 : (pixel | 0xFF000000u);
    }
    cursor = backend->CreateImageCursor(shape.data(), width, height, image.hotSpotX, image.hotSpotY);
  }
  if (cursor == 0) throw YException("Could not create system cursor.");
  return std::make_unique<YSystemCursor>(*this, cursor);
}

void YWindowSystem::RemoveImageCursor(YSystemCursor* cursor) {
  imageCursors.erase(std::remove(imageCursors.begin(), imageCursors.end(), cursor), imageCursors.end());
}

YPoint YWindowSystem::GetCursorScreenPosition() {
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  platform::NativePoint point = backend->GetPointerPosition();
  return {point.x, point.y};
}

YPoint YWindowSystem::GetCursorWindowPosition(YWindowClient& client) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr) return {};
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  platform::NativePoint point = backend->ScreenToWindow(record->window.id, backend->GetPointerPosition());
  return {point.x, point.y};
}

bool YWindowSystem::WarpCursor(YWindowClient& client, const YPoint& point) {
  if (!pointerWarping) return false;
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr) return true;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  platform::NativePoint target = backend->WindowToScreen(record->window.id, {point.x, point.y});
  if (target == backend->GetPointerPosition()) return true;
  backend->WarpPointer(target);
  // The move the warp made is no user's move.
  std::lock_guard<std::recursive_mutex> hold(lock);
  posted.erase(std::remove_if(posted.begin(), posted.end(),
                              [](const Message& message) { return message.kind == Message::kMouseMove; }),
               posted.end());
  return true;
}

void YWindowSystem::TrackMouseLeave(YWindowClient& client, bool on) {
  YWindowDrawer* record = GetWindowRecord(client);
  if (record == nullptr || !on) return;
  MessageLoopCounter counter(loopState, MessageLoopCounter::kCounting);
  backend->TrackMouseLeave(record->window.id);
}

std::uint8_t YWindowSystem::GetKeyModifiers() {
  const std::int32_t handled = YInputStateScope::Current();
  return handled != YInputStateScope::kNone ? std::uint8_t(handled) : backend->GetModifiers();
}

platform::NativeWindowId YWindowSystem::FindHostMainWindow() {
  if (hostMainWindowKnown) return hostMainWindow;
  YTallestWindowSearch search;
  for (const platform::NativeTopLevelWindow& window : backend->ListTopLevelWindows())
    if (!FindTallestTopLevelWindow(window, search)) break;
  hostMainWindow = search.window;
  hostMainWindowKnown = hostMainWindow != 0;
  return hostMainWindow;
}
