/*
 * Plays a desktop in memory, so that window code can run without a display. Windows, foreign
 * parents, image cursors and the clipboard are plain members, and many calls describe themselves
 * through Record so that LogEntries can find them later. Events enter through PostEvent and leave
 * in order through NextEvent; the queue is guarded by queueLock, the other state here is not.
 * Failures are scripted by members that act once and then reset themselves.
 */
#include "platform/windows/HeadlessWindowBackend.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace platform {

namespace {

std::string Describe(const NativeRect& rect) {
  // Four int32 values fit: "(" + 4 × 11 characters + 4 separators.
  char text[64];
  std::snprintf(text, sizeof text, "(%d,%d,%dx%d)", static_cast<int>(rect.x), static_cast<int>(rect.y),
                static_cast<int>(rect.width), static_cast<int>(rect.height));
  return text;
}

}  // namespace

// Points into the table itself, so the result must not be used after DestroyWindow has erased that
// id.
HeadlessWindowBackend::Window* HeadlessWindowBackend::FindWindow(NativeWindowId window) {
  auto found = windows.find(window);
  return found != windows.end() ? &found->second : nullptr;
}

const HeadlessWindowBackend::Window* HeadlessWindowBackend::Find(NativeWindowId window) const {
  auto found = windows.find(window);
  return found != windows.end() ? &found->second : nullptr;
}

NativeWindowId HeadlessWindowBackend::CreateWindow(const NativeWindowAttributes& attributes) {
  // A negative size fails just like a scripted failure and uses up a pending one too. No id is
  // spent, and 0 stands for no window; a size of zero is accepted.
  if (failNextCreation || attributes.rect.width < 0 || attributes.rect.height < 0) {
    failNextCreation = false;
    Record("create failed");
    return 0;
  }
  NativeWindowId id = nextId++;
  Window& window = windows[id];
  window.attributes = attributes;
  // A child starts at the origin whatever position was asked for; MoveWindow places it afterwards.
  if (attributes.child) {
    window.attributes.rect.x = 0;
    window.attributes.rect.y = 0;
  }
  // Widened before multiplying, because an int32 product would already overflow at 65536 by 65536.
  window.screen = Screen(std::size_t(attributes.rect.width) * std::size_t(attributes.rect.height));
  Record("create " + std::to_string(id) + " " + Describe(window.attributes.rect) + (attributes.child ? " child" : "") +
         (attributes.toolWindow ? " tool" : "") + " hidden");
  return id;
}

void HeadlessWindowBackend::DestroyWindow(NativeWindowId window) {
  // Cleared first so that the foreground never names the window being destroyed. Destroying an
  // unknown id records nothing.
  if (foregroundWindow == window) foregroundWindow = 0;
  if (windows.erase(window) != 0) Record("destroy " + std::to_string(window));
}

void HeadlessWindowBackend::ShowWindow(NativeWindowId window, bool visible) {
  if (Window* found = FindWindow(window)) {
    found->visible = visible;
    // Showing ends the minimized state, while hiding leaves it as it was.
    if (visible) found->minimized = false;
    Record((visible ? "show " : "hide ") + std::to_string(window));
  }
}

bool HeadlessWindowBackend::IsWindowVisible(NativeWindowId window) const {
  const Window* found = Find(window);
  return found != nullptr && found->visible;
}

// True only for a window that is itself visible but lies under a hidden ancestor. The walk goes up
// the parents: a foreign window decides at once by its own visibility, a hidden own window gives
// true, and reaching the top or an unknown id gives false.
bool HeadlessWindowBackend::IsWindowUnviewable(NativeWindowId window) {
  const Window* found = Find(window);
  if (found == nullptr || !found->visible) return false;
  for (NativeWindowId at = found->parent; at != 0;) {
    if (const auto foreign = foreignWindows.find(at); foreign != foreignWindows.end()) return !foreign->second;
    const Window* parent = Find(at);
    if (parent == nullptr) return false;
    if (!parent->visible) return true;
    at = parent->parent;
  }
  return false;
}

void HeadlessWindowBackend::MoveWindow(NativeWindowId window, const NativeRect& rect) {
  Window* found = FindWindow(window);
  if (found == nullptr || rect.width < 0 || rect.height < 0) return;
  // Compared before the rect is overwritten. A pure move keeps the pixels, while a new size
  // replaces the screen and drops them.
  if (rect.width != found->attributes.rect.width || rect.height != found->attributes.rect.height)
    found->screen = Screen(std::size_t(rect.width) * std::size_t(rect.height));
  found->attributes.rect = rect;
  Record("move " + std::to_string(window) + " " + Describe(rect));
}

NativeRect HeadlessWindowBackend::GetWindowRect(NativeWindowId window) const {
  const Window* found = Find(window);
  // An unknown window yields an empty rect, not an error.
  return found != nullptr ? found->attributes.rect : NativeRect{};
}

void HeadlessWindowBackend::SetAcceptsDrops(NativeWindowId window, bool accepts) {
  if (Window* found = FindWindow(window)) found->acceptsDrops = accepts;
}

void HeadlessWindowBackend::SetTitle(NativeWindowId window, const std::string& utf8Title) {
  if (Window* found = FindWindow(window)) {
    found->title = utf8Title;
    Record("title " + std::to_string(window) + " " + utf8Title);
  }
}

bool HeadlessWindowBackend::SetParent(NativeWindowId window, NativeWindowId parent) {
  Window* found = FindWindow(window);
  // Parent 0 detaches the window; any other parent has to be a known foreign or own window, or
  // nothing changes.
  if (found == nullptr || (parent != 0 && foreignWindows.count(parent) == 0 && windows.count(parent) == 0))
    return false;
  found->parent = parent;
  Record("parent " + std::to_string(window) + " " + std::to_string(parent));
  return true;
}

// Copies part of an image to the same coordinates in the window. stride counts pixels, not bytes,
// since it is added to a 32-bit pixel pointer.
void HeadlessWindowBackend::Present(NativeWindowId window, const NativeRect& rect, const std::uint32_t* pixels,
                                    std::int32_t width, std::int32_t height, std::int32_t stride) {
  Window* found = FindWindow(window);
  if (found == nullptr) return;
  // Kept before clipping, so the list shows the rect as requested, even when nothing of it gets
  // copied.
  if (recording) presented.push_back({window, rect});
  const NativeRect& bounds = found->attributes.rect;
  std::int32_t left = std::max(rect.x, 0);
  std::int32_t top = std::max(rect.y, 0);
  // With window and image both 100 by 80, the rect (-10,70,50x20) is clipped to columns 0 to 39
  // and rows 70 to 79: ten rows of 160 bytes.
  std::int32_t right = std::min({rect.x + rect.width, width, bounds.width});
  std::int32_t bottom = std::min({rect.y + rect.height, height, bounds.height});
  // Needed before the copy: a negative width turned into std::size_t would become a huge byte
  // count.
  if (right <= left || bottom <= top) return;
  // Row by row, because the image's stride may differ from the window's width.
  for (std::int32_t y = top; y < bottom; ++y)
    std::memcpy(&found->screen[std::size_t(y) * std::size_t(bounds.width) + std::size_t(left)],
                pixels + std::int64_t{y} * stride + left, std::size_t(right - left) * 4);
}

bool HeadlessWindowBackend::ReadWindowPixels(NativeWindowId window, std::uint32_t* pixels, std::int32_t width,
                                             std::int32_t height) {
  const Window* found = Find(window);
  // The size must match exactly. The caller's buffer needs room for width times height pixels,
  // written without gaps between rows.
  if (found == nullptr || width != found->attributes.rect.width || height != found->attributes.rect.height)
    return false;
  std::copy(found->screen.begin(), found->screen.end(), pixels);
  return true;
}

void HeadlessWindowBackend::FillScreen(NativeWindowId window, std::uint32_t color) {
  if (Window* found = FindWindow(window)) std::fill(found->screen.begin(), found->screen.end(), color);
}

bool HeadlessWindowBackend::NextEvent(NativeEvent& event) {
  std::lock_guard<std::mutex> hold(queueLock);
  // An empty queue leaves event untouched, so its contents count only after true.
  if (queue.empty()) return false;
  event = queue.front();
  queue.pop_front();
  return true;
}

void HeadlessWindowBackend::WaitForEvents(std::int32_t timeoutMilliseconds) {
  // Scripted events are there before the wait, so a wait only lets time pass.
  std::unique_lock<std::mutex> hold(queueLock);
  if (queue.empty() && timeoutMilliseconds > 0) {
    // Released before sleeping so that another thread can post meanwhile.
    hold.unlock();
    // A wait of 1000 ms sleeps for only about 5, so callers must expect to return without an event
    // and wait again.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMilliseconds, 5)));
  }
}

void HeadlessWindowBackend::PostWakeUp() { PostEvent(NativeEvent{NativeEvent::kWakeUp, 0, {}}); }

void HeadlessWindowBackend::PostEvent(const NativeEvent& event) {
  // The mutex is not recursive: a method that already holds queueLock must not call this.
  std::lock_guard<std::mutex> hold(queueLock);
  queue.push_back(event);
}

NativeWindowId HeadlessWindowBackend::AddForeignWindow() {
  // Drawn from the same counter as CreateWindow, so an id is never in both tables. The stored
  // value is the visibility, and it starts as shown.
  NativeWindowId id = nextId++;
  foreignWindows[id] = true;
  return id;
}

void HeadlessWindowBackend::ShowForeignWindow(NativeWindowId window, bool visible) {
  auto found = foreignWindows.find(window);
  // Showing what is already shown returns here, so no second expose is posted.
  if (found == foreignWindows.end() || found->second == visible) return;
  found->second = visible;
  if (!visible) return;
  // As a desktop without backing store: what shows again is exposed.
  for (auto& [id, record] : windows) {
    if (record.parent != window) continue;
    NativeEvent expose{NativeEvent::kExpose, id, {}};
    // The whole window in its own coordinates, hence the origin 0,0 and not its position.
    expose.rect = {0, 0, record.attributes.rect.width, record.attributes.rect.height};
    PostEvent(expose);
  }
}

void HeadlessWindowBackend::RemoveForeignWindow(NativeWindowId window) {
  foreignWindows.erase(window);
  for (auto& [id, record] : windows) {
    if (record.parent != window) continue;
    // Detached before the event is posted, so whoever handles it finds the window already without
    // a parent. The window itself lives on.
    record.parent = 0;
    PostEvent(NativeEvent{NativeEvent::kParentGone, id, {}});
  }
}

NativeRect HeadlessWindowBackend::GetWorkAreaAt(const NativePoint& point) const {
  // A negative index means that no monitor was found; the single workArea then answers. GetDpiAt
  // falls back on systemDpi in the same way.
  const std::int32_t index = FindNearestMonitor(monitors, point);
  return index >= 0 ? monitors[std::size_t(index)].workArea : workArea;
}

double HeadlessWindowBackend::GetDpiAt(const NativePoint& point) const {
  const std::int32_t index = FindNearestMonitor(monitors, point);
  return index >= 0 ? monitors[std::size_t(index)].dpi : systemDpi;
}

void HeadlessWindowBackend::MinimizeWindow(NativeWindowId window) {
  if (Window* found = FindWindow(window)) {
    // visible is left alone, so a minimized window still counts as visible in IsWindowVisible.
    found->minimized = true;
    Record("minimize " + std::to_string(window));
  }
}

void HeadlessWindowBackend::RestoreMinimizedWindow(NativeWindowId window) {
  if (Window* found = FindWindow(window)) {
    found->minimized = false;
    found->visible = true;
    Record("restore " + std::to_string(window));
  }
}

bool HeadlessWindowBackend::IsWindowMinimized(NativeWindowId window) const {
  const Window* found = Find(window);
  return found != nullptr && found->minimized;
}

// The foreground is stored without looking it up, whereas focus goes only into the record, as in
// "activate 3 focus 4".
void HeadlessWindowBackend::ActivateWindow(NativeWindowId foreground, NativeWindowId focus) {
  foregroundWindow = foreground;
  Record("activate " + std::to_string(foreground) + (focus != 0 ? " focus " + std::to_string(focus) : ""));
}

void HeadlessWindowBackend::SetCapture(NativeWindowId window) {
  // Repeating the current capture neither records nor posts anything.
  if (window == capture) return;
  NativeWindowId previous = capture;
  capture = window;
  Record(window != 0 ? "capture " + std::to_string(window) : "release capture");
  // Going from 3 to 4 tells window 3 that it lost the capture; a later release with 0 tells window
  // 4. The new holder is stored before the event goes out.
  if (previous != 0) PostEvent(NativeEvent{NativeEvent::kCaptureLost, previous, {}});
}

namespace {

const char* ShapeName(NativeCursorShape shape) {
  // Indexed by the enum's value, so the names must follow its order, and a shape added there needs
  // a name here.
  static const char* const names[] = {"arrow",   "wait",    "cross",   "ibeam",  "hand", "no",
                                      "sizeall", "sizenwse", "sizens", "sizewe", "pin",  "pencil", "hidden"};
  return names[static_cast<std::int32_t>(shape)];
}

}  // namespace

void HeadlessWindowBackend::SetCursor(NativeWindowId window, NativeCursorShape shape) {
  Record("cursor " + std::to_string(window) + " " + ShapeName(shape));
}

NativeCursorId HeadlessWindowBackend::CreateImageCursor(const std::uint32_t* pixels, std::int32_t width,
                                                        std::int32_t height, std::int32_t hotSpotX,
                                                        std::int32_t hotSpotY) {
  // Unlike a window, a cursor of zero width or height is refused. As in CreateWindow, the scripted
  // failure is spent by whichever reason applies.
  if (failNextCursor || width <= 0 || height <= 0) {
    failNextCursor = false;
    Record("create cursor failed");
    return 0;
  }
  NativeCursorId id = nextCursor++;
  ImageCursor& cursor = imageCursors[id];
  // Takes a copy, so the caller may free its pixels afterwards. Rows are read without a stride,
  // and the product is widened to avoid int32 overflow.
  cursor.pixels.assign(pixels, pixels + std::int64_t{width} * height);
  cursor.width = width;
  cursor.height = height;
  cursor.hotSpot = {hotSpotX, hotSpotY};
  Record("create cursor " + std::to_string(id));
  return id;
}

void HeadlessWindowBackend::SetImageCursor(NativeWindowId window, NativeCursorId cursor) {
  Record("cursor " + std::to_string(window) + " image " + std::to_string(cursor));
}

void HeadlessWindowBackend::DestroyCursor(NativeCursorId cursor) {
  // A second destroy of the same id is silent.
  if (imageCursors.erase(cursor) != 0) Record("destroy cursor " + std::to_string(cursor));
}

const HeadlessWindowBackend::ImageCursor* HeadlessWindowBackend::FindImageCursor(NativeCursorId cursor) const {
  auto found = imageCursors.find(cursor);
  // Valid until DestroyCursor removes the id.
  return found != imageCursors.end() ? &found->second : nullptr;
}

NativePoint HeadlessWindowBackend::ScreenToWindow(NativeWindowId window, const NativePoint& point) {
  const Window* found = Find(window);
  if (found == nullptr) return point;
  // Subtracts the window's stored origin: with the window at (100,50), screen point (130,70)
  // becomes (30,20). WindowToScreen is the exact inverse, and both return the point unchanged for
  // an unknown window.
  return {point.x - found->attributes.rect.x, point.y - found->attributes.rect.y};
}

NativePoint HeadlessWindowBackend::WindowToScreen(NativeWindowId window, const NativePoint& point) {
  const Window* found = Find(window);
  if (found == nullptr) return point;
  return {point.x + found->attributes.rect.x, point.y + found->attributes.rect.y};
}

void HeadlessWindowBackend::WarpPointer(const NativePoint& screenPoint) {
  pointer = screenPoint;
  Record("warp " + std::to_string(screenPoint.x) + "," + std::to_string(screenPoint.y));
  std::lock_guard<std::mutex> hold(queueLock);
  // Motions queued before the warp carry old positions and would undo it when read later. Other
  // events keep their order.
  queue.erase(std::remove_if(queue.begin(), queue.end(),
                             [](const NativeEvent& event) { return event.kind == NativeEvent::kMotion; }),
              queue.end());
}

void HeadlessWindowBackend::TrackMouseLeave(NativeWindowId window) {
  leaveTracked.insert(window);
  Record("track leave " + std::to_string(window));
}

void HeadlessWindowBackend::LeaveWindow(NativeWindowId window) {
  // One TrackMouseLeave buys one leave event; the erase disarms it, so tracking has to be asked
  // for again. Asking twice beforehand still gives one event.
  if (leaveTracked.erase(window) != 0) PostEvent(NativeEvent{NativeEvent::kMouseLeave, window, {}});
}

std::vector<NativeTopLevelWindow> HeadlessWindowBackend::ListTopLevelWindows() {
  Record("list top-level windows");
  return topLevelWindows;
}

void HeadlessWindowBackend::ForwardKey(NativeWindowId target, const NativeEvent& key) {
  // Characters are recorded by their character value, keys by key code; any kind other than
  // kCharacter and kKeyUp is written as "down".
  if (key.kind == NativeEvent::kCharacter)
    Record("forward " + std::to_string(target) + " char " + std::to_string(key.character));
  else
    Record("forward " + std::to_string(target) + (key.kind == NativeEvent::kKeyUp ? " up " : " down ") +
           std::to_string(key.keyCode));
}

ClipboardStatus HeadlessWindowBackend::SetClipboardText(const std::string& utf8) {
  // errno is set on success as well, so a value left by an earlier call cannot be taken for this
  // one's.
  errno = clipboardWriteFailure == ClipboardStatus::kMemory ? ENOMEM : 0;
  ClipboardStatus status = clipboardWriteFailure;
  // Reset before returning, so a scripted failure hits one call and the next write succeeds.
  clipboardWriteFailure = ClipboardStatus::kOk;
  // Only a refusal after the clipboard was taken leaves it empty.
  if (status == ClipboardStatus::kAccessFailed) clipboard = {};
  if (status != ClipboardStatus::kOk) return status;
  clipboard.utf8 = utf8;
  // The new text exists only as UTF-8; keeping the old Latin-1 form would let a reader get
  // outdated text instead of kNoData.
  clipboard.latin1.reset();
  return status;
}

ClipboardStatus HeadlessWindowBackend::GetClipboardText(ClipboardForm form, std::string& bytes) {
  errno = clipboardReadFailure == ClipboardStatus::kMemory ? ENOMEM : 0;
  ClipboardStatus status = clipboardReadFailure;
  clipboardReadFailure = ClipboardStatus::kOk;
  if (status != ClipboardStatus::kOk) return status;
  const std::optional<std::string>& text = form == ClipboardForm::kUTF8 ? clipboard.utf8 : clipboard.latin1;
  // Tests for presence, not length: an empty string on the clipboard is read with kOk. bytes is
  // written only on success.
  if (!text) return ClipboardStatus::kNoData;
  if (text->size() > kClipboardReadLimit) return ClipboardStatus::kAccessFailed;
  bytes = *text;
  return ClipboardStatus::kOk;
}

std::vector<std::string> HeadlessWindowBackend::LogEntries(const std::string& start) const {
  std::vector<std::string> found;
  for (const std::string& entry : log)
    if (entry.compare(0, start.size(), start) == 0) found.push_back(entry);
  return found;
}

}  // namespace platform
