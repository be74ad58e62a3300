#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/windows/NativeWindows.h"

namespace platform {

// Windows as records, for machines without a display and for tests: what the window system asks
// for is written to a log, and each window shows its pixels in a block of its own that tests read.
class HeadlessWindowBackend final : public NativeWindowBackend {
 public:
  struct Window {
    NativeWindowAttributes attributes;
    NativeWindowId parent = 0;
    bool visible = false;
    std::string title;
    std::vector<std::uint32_t> screen;
  };

  NativeWindowId CreateWindow(const NativeWindowAttributes& attributes) override;
  void DestroyWindow(NativeWindowId window) override;
  void ShowWindow(NativeWindowId window, bool visible) override;
  bool IsWindowVisible(NativeWindowId window) const override;
  void MoveWindow(NativeWindowId window, const NativeRect& rect) override;
  NativeRect GetWindowRect(NativeWindowId window) const override;
  void SetTitle(NativeWindowId window, const std::string& utf8Title) override;
  bool SetParent(NativeWindowId window, NativeWindowId parent) override;
  void Present(NativeWindowId window, const NativeRect& rect, const std::uint32_t* pixels, std::int32_t width,
               std::int32_t height, std::int32_t stride) override;
  bool ReadWindowPixels(NativeWindowId window, std::uint32_t* pixels, std::int32_t width,
                        std::int32_t height) override;
  NativeRect GetWorkArea() const override { return workArea; }
  double GetSystemDpi() const override { return systemDpi; }
  bool NextEvent(NativeEvent& event) override;
  void WaitForEvents(std::int32_t timeoutMilliseconds) override;
  void PostWakeUp() override;

  // The test side.
  void PostEvent(const NativeEvent& event);
  // A foreign window to embed into; removing it sends kParentGone to the windows inside.
  NativeWindowId AddForeignWindow();
  void RemoveForeignWindow(NativeWindowId window);
  // Fills every pixel the window shows.
  void FillScreen(NativeWindowId window, std::uint32_t color);
  const Window* Find(NativeWindowId window) const;
  void SetSystemDpi(double dpi) { systemDpi = dpi; }
  void FailNextCreation() { failNextCreation = true; }
  const std::vector<std::string>& GetLog() const { return log; }
  void ClearLog() { log.clear(); }

 private:
  Window* FindWindow(NativeWindowId window);
  void Record(std::string entry) { log.push_back(std::move(entry)); }

  std::map<NativeWindowId, Window> windows;
  std::map<NativeWindowId, bool> foreignWindows;
  NativeWindowId nextId = 1;
  NativeRect workArea{0, 0, 1920, 1080};
  double systemDpi = 96.0;
  bool failNextCreation = false;
  std::vector<std::string> log;
  std::mutex queueLock;
  std::deque<NativeEvent> queue;
};

}  // namespace platform
