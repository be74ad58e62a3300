#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/system/MessageBox.h"
#include "foundation/text/YString.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/windows/YWindowClient.h"
#include "gui/windows/YWindowDrawer.h"
#include "gui/windows/YWindowSystem.h"
#include "platform/windows/HeadlessWindowBackend.h"

// A root control that paints its whole back buffer in one colour and counts what it was asked.
class FakeWindowClient : public YWindowClient {
 public:
  YAttachmentSlots& GetAttachments() override { return slots; }
  std::int32_t GetSurfaceWidth() const override { return width; }
  std::int32_t GetSurfaceHeight() const override { return height; }
  void InvalidateAll() override { ++invalidateAllCount; }
  void Invalidate() override { ++invalidateCount; }
  void PerformPaintDispatch(YBitmap& backBuffer) override {
    ++paintCount;
    backBuffer.Fill(color);
    if (invalidateWhilePainting && system != nullptr) system->InvalidateNativeRect(*this, {0, 0, 0, 0});
  }
  void FlushInvalidation() override {
    if (system != nullptr) system->InvalidateNativeRect(*this, {0, 0, width - 1, height - 1});
  }
  void OnScaleChanged(double oldScale, double newScale) override { scaleChanges.push_back({oldScale, newScale}); }
  void OnCloseRequest() override { ++closeRequests; }
  void BindOpenGLWindow(bool repaintWhole) override { openGLBindings.push_back(repaintWhole); }
  std::int32_t GetModalResult() const override { return modalResult; }
  void SetModalResult(std::int32_t result) override { modalResult = result; }

  YAttachmentSlots slots{};
  std::int32_t width = 400;
  std::int32_t height = 300;
  std::uint32_t color = 0xFF102030;
  YWindowSystem* system = nullptr;
  bool invalidateWhilePainting = false;
  std::int32_t paintCount = 0;
  std::int32_t invalidateAllCount = 0;
  std::int32_t invalidateCount = 0;
  std::int32_t closeRequests = 0;
  std::int32_t modalResult = 0;
  // Whether each OpenGL binding left the window repainted whole.
  std::vector<bool> openGLBindings;
  std::vector<std::pair<double, double>> scaleChanges;
};

// Paints the whole window now: the desktop's expose of its mapping may come before or after the
// state a test means to show, or not at all. True when nothing is left to paint.
inline bool PaintWholeWindowNow(YWindowSystem& system, YWindowClient& client) {
  system.InvalidateNativeRect(client, {0, 0, client.GetSurfaceWidth() - 1, client.GetSurfaceHeight() - 1});
  system.PaintNow(client);
  const YWindowDrawer* record = system.GetWindowRecord(client);
  return record != nullptr && record->update.IsEmpty();
}

// The texts of the message boxes shown while it lives.
class MessageBoxRecorder {
 public:
  MessageBoxRecorder() : previous(SetMessageBoxPresenter(&Record)) { Texts().clear(); }
  ~MessageBoxRecorder() { SetMessageBoxPresenter(previous); }
  static std::vector<YString>& Texts() {
    static std::vector<YString> texts;
    return texts;
  }

 private:
  static void Record(const YString& text) { Texts().push_back(text); }
  YMessageBoxPresenter previous;
};

// A window system over records, with the records at hand.
struct HeadlessWindows {
  HeadlessWindows() {
    auto owned = std::make_unique<platform::HeadlessWindowBackend>();
    backend = owned.get();
    system = std::make_unique<YWindowSystem>(std::move(owned));
  }
  platform::HeadlessWindowBackend* backend;
  std::unique_ptr<YWindowSystem> system;
};
