#pragma once

#include <cstdint>

#include "foundation/graphics/YSize.h"
#include "foundation/text/YString.h"
#include "foundation/threads/YTimerService.h"
#include "gui/controls/base/YControl.h"
#include "gui/editors/plugin/YEditorGUIModule.h"
#include "values/editing/YPluginEditorRoot.h"

class YAudioPlugin;

// The root control of a plug-in's editor in its host: it ties the window to the plug-in, tells the
// host when the editor's size changes and runs the plug-in's GUI-side update step on every tick of
// the window manager while it exists. It holds the editor GUI module for its whole life (the
// reference is its first base, so the module outlives the control). GUI thread only.
class YPluginEditor : private YEditorGUIReference,
                      public YControl,
                      public YPluginEditorRoot,
                      private YTimerClient {
 public:
  // A null parent makes the editor a window under the editor GUI module's desktop.
  YPluginEditor(YControl* parent, const YString& name, YAudioPlugin& plugin);
  ~YPluginEditor() override;

  YAudioPlugin& GetPlugin() const { return plugin; }
  YSize GetLastReportedSize() const { return lastReportedSize; }

  // The plug-in's update step, while the host shows the editor.
  void OnGUITimer();
  // Reports a new size to the host once.
  void OnSizeChanged(YSize oldSize, YSize newSize) override;

  // A numbered screenshot of the editor's window in the module's "SCREENSHOTS" folder, filed
  // under the module's name; failures go to the error box.
  void SaveScreenShot();

  // True for a host whose name starts with the one host word (or is a beginning of it, empty
  // included): such a host takes the editor's key strokes itself.
  static bool TakesKeyboardInput(const YString& hostName);

  // YPluginEditorRoot over the control and its window.
  using YControl::ComputeMinimalSizes;
  using YControl::ConstrainResize;
  using YControl::CreateNativeWindow;
  using YControl::GetCursorPosition;
  using YControl::InjectEvent;
  using YControl::RefreshLayout;
  using YControl::SetHostWindow;
  using YControl::SetSize;
  void Invalidate() override { YControl::Invalidate(); }
  void RefreshLayout() override { YControl::RefreshLayout(); }
  void ComputeMinimalSizes() override { YControl::ComputeMinimalSizes(); }
  std::int32_t GetWidth() const override { return GetSize().width; }
  std::int32_t GetHeight() const override { return GetSize().height; }
  std::int32_t GetMinimumWidth() const override { return GetMinimalSize().width; }
  std::int32_t GetMinimumHeight() const override { return GetMinimalSize().height; }
  void SetSize(std::int32_t width, std::int32_t height) override;
  void ConstrainResize(std::int32_t& width, std::int32_t& height) override;
  bool InjectEvent(const YEditorInputEvent& event) override;
  std::uint8_t GetKeyModifiers() const override { return YControl::GetKeyModifiers(); }
  void GetCursorPosition(std::int32_t& x, std::int32_t& y) const override;
  // The parameter bound to the innermost control under the point (editor pixels) that takes the
  // mouse; null when that control is bound to none.
  YParameterBase* GetParameterAt(std::int32_t x, std::int32_t y) const override;
  void CreateNativeWindow(bool topLevel) override;
  bool HasNativeWindow() const override { return YControl::HasNativeWindow(); }
  void SetHostWindow(void* host, std::int32_t argument) override;
  void ShowWindow() override;
  void RescaleNativeWindow() override;
  void DestroyNativeWindow() override { YControl::DestroyNativeWindow(); }
  double GetStyleScale() const override;
  bool GetWorkAreaSize(std::int32_t& width, std::int32_t& height) const override;
  void RequestSize(std::int32_t width, std::int32_t height) override;
  void PrepareForDisplay(bool fitToScreen) override;

 private:
  void OnTimer() override { OnGUITimer(); }
  // The window module's fit of a window to its monitor's work area; the window keeps its place
  // until the module offers one.
  void FitWindowToScreen() {}

  YAudioPlugin& plugin;
  YSize lastReportedSize;
};
