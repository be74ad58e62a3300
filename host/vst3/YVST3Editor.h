#pragma once

#include <atomic>
#include <cstdint>

#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "host/vst3/YVST3EditorRunLoop.h"
#include "platform/vst3/VST3View.h"

class YPluginEditorRoot;

// The editor view a VST 3 host asks for with createView("editor"): sizes the plug-in's editor root
// with the host, passes key strokes, follows the content scale and tells the host which parameter
// lies under a point. One object with one count behind its three interfaces; the host owns it.
//
// The adapter and the view may end in either order: the adapter detaches a view that is still
// alive (the view then answers as one without editor), and a view clears the adapter's view
// pointer only when it still is the adapter's view. The host calls come on its GUI thread.
//
// attached and removed do what VST 2.4's editor open and close do; while attached, the framework's
// GUI loop is pumped from the host's run loop (the frame's, else the host context's). A host that
// lends no loop gets the framework's GUI thread: the calls that reach the editor root run there,
// the host's thread waiting for each.
class YAudioPluginVST3Adapter::YEditor final : public vst3::IPlugView,
                                                public vst3::IParameterFinder,
                                                public vst3::IPlugViewContentScaleSupport {
 public:
  explicit YEditor(YAudioPluginVST3Adapter* adapter) : adapter(adapter) {}
  YEditor(const YEditor&) = delete;
  YEditor& operator=(const YEditor&) = delete;

  vst3::tresult queryInterface(const char* iid, void** object) override;
  std::uint32_t addRef() override;
  std::uint32_t release() override;

  // IPlugView
  vst3::tresult isPlatformTypeSupported(vst3::FIDString type) override;
  vst3::tresult attached(void* parent, vst3::FIDString type) override;
  vst3::tresult removed() override;
  vst3::tresult onWheel(float) override { return vst3::kResultFalse; }
  vst3::tresult onKeyDown(vst3::char16 key, std::int16_t keyCode, std::int16_t modifiers) override;
  vst3::tresult onKeyUp(vst3::char16 key, std::int16_t keyCode, std::int16_t modifiers) override;
  vst3::tresult getSize(vst3::ViewRect* size) override;
  vst3::tresult onSize(vst3::ViewRect* newSize) override;
  vst3::tresult onFocus(vst3::TBool) override { return vst3::kResultFalse; }
  vst3::tresult setFrame(vst3::IPlugFrame* frame) override;
  vst3::tresult canResize() override { return vst3::kResultTrue; }
  vst3::tresult checkSizeConstraint(vst3::ViewRect* rect) override;

  // IParameterFinder
  vst3::tresult findParameter(std::int32_t x, std::int32_t y, vst3::ParamID* resultTag) override;

  // IPlugViewContentScaleSupport
  vst3::tresult setContentScaleFactor(float factor) override;

  // Called by the adapter that goes first: the view answers from then on as one without editor.
  void Detach() { adapter = nullptr; }

 private:
  ~YEditor();
  // The plug-in's editor root; null without adapter, plug-in or root.
  YPluginEditorRoot* Root() const;
  vst3::tresult OnKey(vst3::char16 key, std::int16_t keyCode, std::int16_t modifiers, bool down, const char* label);
  // Lets go of the framework's GUI thread when this view holds it.
  void ReleaseFrameworkThread();

  std::atomic<std::uint32_t> references{1};
  YAudioPluginVST3Adapter* adapter;
  // The frame as the host set it; its run loop comes first.
  vst3::IPlugFrame* frame = nullptr;
  // Registered while attached.
  YVST3EditorRunLoop hostLoop;
  bool isAttached = false;
  // Attached through the framework's GUI thread (no host loop), which it holds until removed.
  bool onFrameworkThread = false;
};
