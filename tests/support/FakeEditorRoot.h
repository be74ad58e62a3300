/*
 * Stands in for an editor root without opening a window: sizes, flags and answers are public
 * fields that a test sets beforehand, and calls that change something leave text in one log, in
 * call order. Input events are kept separately, each with the input state current at that moment.
 * Two optional hooks let a test run code in the middle of a resize or a window creation.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/events/YInputStateScope.h"
#include "values/editing/YPluginEditorRoot.h"

// An editor root of a chosen size that records what the adapters ask of it; its parameter finder
// sees the bound parameter left of x = 100.
class FakeEditorRoot final : public YPluginEditorRoot {
 public:
  void Invalidate() override { log.push_back("invalidate"); }
  void RefreshLayout() override {}
  void ComputeMinimalSizes() override {}
  std::int32_t GetWidth() const override { return width; }
  std::int32_t GetHeight() const override { return height; }
  std::int32_t GetMinimumWidth() const override { return minimumWidth; }
  std::int32_t GetMinimumHeight() const override { return minimumHeight; }
  bool UsesAlternateSize() const override { return alternate; }
  std::int32_t GetAlternateWidth() const override { return alternateWidth; }
  std::int32_t GetAlternateHeight() const override { return alternateHeight; }
  // Takes the size as given, without ConstrainResize. The fields and the log are updated before
  // the hook runs, so the hook already reads the new size.
  void SetSize(std::int32_t w, std::int32_t h) override {
    width = w;
    height = h;
    log.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
    if (onSetSize) onSetSize();
  }
  // Rounds down to whole tens: 805 x 599 becomes 800 x 590. The minimum size is not applied here.
  void ConstrainResize(std::int32_t& w, std::int32_t& h) override {
    w = (w / 10) * 10;
    h = (h / 10) * 10;
  }
  bool InjectEvent(const YEditorInputEvent& event) override {
    // events and heldWhenInjected grow together, so one index fits both.
    events.push_back(event);
    heldWhenInjected.push_back(YInputStateScope::Current());
    return event.type == YEditorInputEvent::Character ? handlesCharacters : handlesKeys;
  }
  std::uint8_t GetKeyModifiers() const override { return modifiers; }
  void GetCursorPosition(std::int32_t& x, std::int32_t& y) const override {
    x = 7;
    y = 9;
  }
  // x = 99 finds the bound parameter and x = 100 finds nothing; y plays no part. The fixed cursor
  // position, x = 7, lies on the finding side.
  YParameterBase* GetParameterAt(std::int32_t x, std::int32_t) const override { return x < 100 ? bound : nullptr; }
  void CreateNativeWindow(bool topLevel) override {
    // Set before the hook, so HasNativeWindow is already true inside it.
    window = true;
    log.push_back(topLevel ? "window top" : "window child");
    if (onCreateWindow) onCreateWindow();
  }
  bool HasNativeWindow() const override { return window; }
  void SetHostWindow(void* parent, std::int32_t) override {
    log.push_back(parent != nullptr ? "embed" : "detach");
  }
  void ShowWindow() override { log.push_back("show"); }
  void RescaleNativeWindow() override { log.push_back("rescale"); }
  void DestroyNativeWindow() override {
    window = false;
    log.push_back("destroy");
  }

  std::int32_t width = 800;
  std::int32_t height = 600;
  std::int32_t minimumWidth = 300;
  std::int32_t minimumHeight = 200;
  bool alternate = false;
  std::int32_t alternateWidth = 0;
  std::int32_t alternateHeight = 0;
  // The keys the desktop holds.
  std::uint8_t modifiers = 0;
  bool handlesCharacters = true;
  bool handlesKeys = true;
  bool window = false;
  YParameterBase* bound = nullptr;
  std::vector<YEditorInputEvent> events;
  // The input state its handlers read, for each event.
  std::vector<std::int32_t> heldWhenInjected;
  std::vector<std::string> log;
  std::function<void()> onSetSize;
  std::function<void()> onCreateWindow;
};
