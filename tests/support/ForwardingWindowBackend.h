/*
 * Wraps one window back end in another that passes each call, with its arguments and result,
 * straight through. A test derives from it, overrides the few calls it cares about and calls the
 * base version to let them continue. The wrapper keeps no state besides the inner back end, so
 * window and cursor ids, events and clipboard results are the inner one's own.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/windows/NativeWindows.h"

namespace platform {

// Hands every call to an inner back end; a test overrides the calls it watches or changes.
template <class Inner>
class ForwardingWindowBackend : public NativeWindowBackend {
 public:
  // Takes ownership, so the inner back end dies with the wrapper. It must not be null, since the
  // calls below use it unchecked. Calls the inner back end makes on itself stay inside it and
  // don't reach a test's overrides.
  explicit ForwardingWindowBackend(std::unique_ptr<Inner> backend) : inner(std::move(backend)) {}
  // The id returned is the inner back end's. An override that hands out ids of its own has to
  // translate them in every other call that takes or returns a window.
  NativeWindowId CreateWindow(const NativeWindowAttributes& attributes) override { return inner->CreateWindow(attributes); }
  void DestroyWindow(NativeWindowId window) override { inner->DestroyWindow(window); }
  void ShowWindow(NativeWindowId window, bool visible) override { inner->ShowWindow(window, visible); }
  bool IsWindowVisible(NativeWindowId window) const override { return inner->IsWindowVisible(window); }
  void MoveWindow(NativeWindowId window, const NativeRect& rect) override { inner->MoveWindow(window, rect); }
  NativeRect GetWindowRect(NativeWindowId window) const override { return inner->GetWindowRect(window); }
  void SetTitle(NativeWindowId window, const std::string& title) override { inner->SetTitle(window, title); }
  void SetAcceptsDrops(NativeWindowId window, bool accepts) override { inner->SetAcceptsDrops(window, accepts); }
  bool SetParent(NativeWindowId window, NativeWindowId parent) override { return inner->SetParent(window, parent); }
  void Present(NativeWindowId window, const NativeRect& rect, const std::uint32_t* pixels, std::int32_t width,
               std::int32_t height, std::int32_t stride) override {
    // The pixel pointer is passed on without a copy, so an override that wants to look at the
    // picture after the call must copy it first, row by row with the stride.
    inner->Present(window, rect, pixels, width, height, stride);
  }
  bool ReadWindowPixels(NativeWindowId window, std::uint32_t* pixels, std::int32_t width,
                        std::int32_t height) override {
    return inner->ReadWindowPixels(window, pixels, width, height);
  }
  NativeRect GetWorkArea() const override { return inner->GetWorkArea(); }
  double GetSystemDpi() const override { return inner->GetSystemDpi(); }
  NativeRect GetWorkAreaAt(const NativePoint& point) const override { return inner->GetWorkAreaAt(point); }
  double GetDpiAt(const NativePoint& point) const override { return inner->GetDpiAt(point); }
  void MinimizeWindow(NativeWindowId window) override { inner->MinimizeWindow(window); }
  void RestoreMinimizedWindow(NativeWindowId window) override { inner->RestoreMinimizedWindow(window); }
  bool IsWindowMinimized(NativeWindowId window) const override { return inner->IsWindowMinimized(window); }
  NativeWindowId GetForegroundWindow() const override { return inner->GetForegroundWindow(); }
  // The inner back end fills the caller's event directly. An override that watches events calls
  // this first and reads event only when the result is true; one that drops an event should go on
  // to the next, as false would tell the caller that none came.
  bool NextEvent(NativeEvent& event) override { return inner->NextEvent(event); }
  void WaitForEvents(std::int32_t milliseconds) override { inner->WaitForEvents(milliseconds); }
  // No lock is added here, so a call from another thread is only as sound as the inner back end
  // makes it.
  void PostWakeUp() override { inner->PostWakeUp(); }
  void ActivateWindow(NativeWindowId foreground, NativeWindowId focus) override {
    inner->ActivateWindow(foreground, focus);
  }
  void SetCapture(NativeWindowId window) override { inner->SetCapture(window); }
  void SetCursor(NativeWindowId window, NativeCursorShape shape) override { inner->SetCursor(window, shape); }
  NativeCursorId CreateImageCursor(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                                   std::int32_t x, std::int32_t y) override {
    // The id goes back unchanged through SetImageCursor and DestroyCursor, so a test that counts
    // cursors can match creations with destructions by id.
    return inner->CreateImageCursor(pixels, width, height, x, y);
  }
  void SetImageCursor(NativeWindowId window, NativeCursorId cursor) override { inner->SetImageCursor(window, cursor); }
  void DestroyCursor(NativeCursorId cursor) override { inner->DestroyCursor(cursor); }
  NativePoint GetPointerPosition() override { return inner->GetPointerPosition(); }
  NativePoint ScreenToWindow(NativeWindowId window, const NativePoint& point) override {
    return inner->ScreenToWindow(window, point);
  }
  NativePoint WindowToScreen(NativeWindowId window, const NativePoint& point) override {
    return inner->WindowToScreen(window, point);
  }
  void WarpPointer(const NativePoint& point) override { inner->WarpPointer(point); }
  void TrackMouseLeave(NativeWindowId window) override { inner->TrackMouseLeave(window); }
  std::uint8_t GetModifiers() override { return inner->GetModifiers(); }
  std::vector<NativeTopLevelWindow> ListTopLevelWindows() override { return inner->ListTopLevelWindows(); }
  void ForwardKey(NativeWindowId target, const NativeEvent& key) override { inner->ForwardKey(target, key); }
  ClipboardStatus SetClipboardText(const std::string& utf8) override { return inner->SetClipboardText(utf8); }
  ClipboardStatus GetClipboardText(ClipboardForm form, std::string& bytes) override {
    return inner->GetClipboardText(form, bytes);
  }

  // Public and of the concrete type, so a test can reach functions that NativeWindowBackend
  // doesn't have. In a derived class that is itself a template over Inner, it must be written
  // this->inner. Moving it out leaves every forwarded call without a target.
  std::unique_ptr<Inner> inner;
};

}  // namespace platform
