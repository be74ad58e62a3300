/*
 * Carries the host's calls on its view to the plug-in's editor root, and the editor's own size
 * changes back to the host's frame. setFrame has to come before attached if the frame is to supply
 * the run loop; attached opens the editor and settles which loop drives it, and removed undoes
 * both. Calls in between look the root up anew through the adapter, since either may be gone. The
 * adapter's editorResizeGuard, sizeReports and viewResizing together keep one size change from
 * bouncing between host and plug-in.
 */
#include "host/vst3/YVST3Editor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/system/Guard.h"
#include "foundation/system/YGUIRunLoop.h"
#include "foundation/threads/YBusyScope.h"
#include "host/common/EditorKeys.h"
#include "host/vst3/YVST3RunLoopTimers.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YFrameworkGUIThread.h"
#include "values/editing/YPluginEditorRoot.h"

namespace {

// Rounds to the nearest whole number, halves away from zero: a side of 101 at a scale of 1.5 is
// 151.5 and gives 152.
std::int32_t Scaled(std::int32_t side, double scale) { return static_cast<std::int32_t>(std::lround(side * scale)); }

}  // namespace

YAudioPluginVST3Adapter::YEditor::~YEditor() {
  // A host that lets its view go attached: nothing of ours stays on its loop.
  if (isAttached) removed();
  // A newer view of the adapter keeps its place and its frame.
  if (adapter != nullptr && adapter->view == this) {
    // Both go together: with hostFrame null, ChangeEditorSize refuses instead of calling
    // resizeView with a view that no longer exists.
    adapter->view = nullptr;
    adapter->hostFrame = nullptr;
  }
}

vst3::tresult YAudioPluginVST3Adapter::YEditor::queryInterface(const char* iid, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  *object = nullptr;
  if (iid == nullptr) return vst3::kNoInterface;
  // Each cast selects its own base before the pointer becomes void*, because the three interface
  // bases lie at different addresses. FUnknown is answered with the IPlugView base, so the
  // object's identity stays the same for each query.
  if (vst3::kIParameterFinderID.Matches(iid)) {
    *object = static_cast<vst3::IParameterFinder*>(this);
  } else if (vst3::kIPlugViewContentScaleSupportID.Matches(iid)) {
    *object = static_cast<vst3::IPlugViewContentScaleSupport*>(this);
  } else if (vst3::kIPlugViewID.Matches(iid) || vst3::kFUnknownID.Matches(iid)) {
    *object = static_cast<vst3::IPlugView*>(this);
  } else {
    return vst3::kNoInterface;
  }
  addRef();
  return vst3::kResultOk;
}

std::uint32_t YAudioPluginVST3Adapter::YEditor::addRef() { return references.fetch_add(1, std::memory_order_relaxed) + 1; }

std::uint32_t YAudioPluginVST3Adapter::YEditor::release() {
  const std::uint32_t left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
  // The destructor closes an editor that is still attached, so the last release can run the whole
  // of removed.
  if (left == 0) delete this;
  return left;
}

YPluginEditorRoot* YAudioPluginVST3Adapter::YEditor::Root() const {
  if (adapter == nullptr) return nullptr;
  YAudioPlugin* plugin = adapter->GetPlugin();
  return plugin != nullptr ? plugin_calls::GetEditorRoot(*plugin) : nullptr;
}

vst3::tresult YAudioPluginVST3Adapter::YEditor::isPlatformTypeSupported(vst3::FIDString type) {
  // The null test has to come first, as strcmp may not be given null; attached relies on it for
  // its own type argument.
  return type != nullptr && std::strcmp(type, vst3::kPlatformTypeX11EmbedWindowID) == 0 ? vst3::kResultTrue
                                                                                         : vst3::kResultFalse;
}

// Works in three stages: find a loop, create and show the editor on the GUI thread, then register
// with the host's loop. A failure in the second stage only has to give back the framework's
// thread; one in the third has an open editor to close and goes through removed.
vst3::tresult YAudioPluginVST3Adapter::YEditor::attached(void* parent, vst3::FIDString type) {
  if (parent == nullptr || isPlatformTypeSupported(type) != vst3::kResultTrue) return vst3::kResultFalse;
  if (isAttached) return vst3::kResultFalse;
  return Guarded("YAudioPluginVST3Adapter::YEditor::attached", vst3::tresult{vst3::kResultFalse}, [&] {
    YAudioPlugin* plugin = adapter != nullptr ? adapter->GetPlugin() : nullptr;
    if (plugin == nullptr) return vst3::tresult{vst3::kResultFalse};
    // Gives back the reference that came with the loop on each way out, exceptions included.
    // hostLoop.Attach takes a reference of its own, so the loop stays valid after this scope ends.
    struct LoopReference {
      vst3::IRunLoop* loop;
      ~LoopReference() {
        if (loop != nullptr) loop->release();
      }
    } hostRunLoop{FindRunLoop(frame, adapter->hostContext)};
    if (hostRunLoop.loop == nullptr) hostRunLoop.loop = YVST3RunLoopTimers::Get().AcquireLoop();
    // Without a host loop the framework's own GUI thread owns the window system; once it runs, every
    // editor of the process lives there, where the window system is.
    if (hostRunLoop.loop == nullptr || YFrameworkGUIThread::IsRunning()) {
      // Must precede the OnGUIThread call below, so that the editor is created on the thread that
      // will drive it. The flag records that one Release is owed.
      YFrameworkGUIThread::Acquire();
      onFrameworkThread = true;
    }
    bool shown = false;
    try {
      shown = YFrameworkGUIThread::OnGUIThread([&] {
        if (!plugin_calls::CreateEditor(*plugin)) return false;
        // Held, the size changes that the opening itself causes are not sent back to the host.
        const YBusyScope busy(adapter->editorResizeGuard);
        plugin_calls::ShowEditorIn(*plugin, parent);
        return true;
      });
    } catch (...) {
      // Needed here because isAttached is still false, so a later removed would return early and
      // leave the thread held. The exception then travels on to Guarded.
      ReleaseFrameworkThread();
      throw;
    }
    if (!shown) {
      ReleaseFrameworkThread();
      return vst3::tresult{vst3::kResultFalse};
    }
    // Set before the loop is registered, because removed does nothing while it is false and the
    // failure path below depends on it.
    isAttached = true;
    // A window system needs a loop to pump it: without one the editor would hang in the host.
    if (!onFrameworkThread && GetGUIRunLoop() != nullptr && !hostLoop.Attach(hostRunLoop.loop)) {
      removed();
      return vst3::tresult{vst3::kResultFalse};
    }
    return vst3::tresult{vst3::kResultOk};
  });
}

void YAudioPluginVST3Adapter::YEditor::ReleaseFrameworkThread() {
  if (!onFrameworkThread) return;
  // Cleared first, so a second call returns early and each Acquire is matched by one Release.
  onFrameworkThread = false;
  YFrameworkGUIThread::Release();
}

vst3::tresult YAudioPluginVST3Adapter::YEditor::removed() {
  if (!isAttached) return vst3::kResultFalse;
  // Cleared before the teardown, so that a second removed, or the destructor later, finds nothing
  // left to do.
  isAttached = false;
  // Off the host's loop first: no callback reaches an editor being closed.
  hostLoop.Detach();
  Guarded("YAudioPluginVST3Adapter::YEditor::removed", [&] {
    YAudioPlugin* plugin = adapter != nullptr ? adapter->GetPlugin() : nullptr;
    if (plugin != nullptr) YFrameworkGUIThread::OnGUIThread([&] { plugin_calls::CloseEditor(*plugin); });
  });
  // Comes after CloseEditor, which still has to run on that thread.
  ReleaseFrameworkThread();
  return vst3::kResultOk;
}

vst3::tresult YAudioPluginVST3Adapter::YEditor::OnKey(vst3::char16 key, std::int16_t keyCode, std::int16_t modifiers,
                                                      bool down, const char* label) {
  // Key down and key up share this path and differ in the down flag and the label. Guarded sits
  // inside the call, so a failure is dealt with on the thread that runs the editor. kResultFalse
  // tells the host that the key was not used.
  return YFrameworkGUIThread::OnGUIThread([&] {
    return Guarded(label, vst3::tresult{vst3::kResultFalse}, [&] {
      YPluginEditorRoot* root = Root();
      if (root == nullptr) return vst3::tresult{vst3::kResultFalse};
      return ProcessVSTKeyDown(key, keyCode, ModifiersFromVST3(modifiers), *root, down)
                 ? vst3::tresult{vst3::kResultOk}
                 : vst3::tresult{vst3::kResultFalse};
    });
  });
}

vst3::tresult YAudioPluginVST3Adapter::YEditor::onKeyDown(vst3::char16 key, std::int16_t keyCode,
                                                          std::int16_t modifiers) {
  return OnKey(key, keyCode, modifiers, true, "YAudioPluginVST3Adapter::YEditor::onKeyDown");
}

vst3::tresult YAudioPluginVST3Adapter::YEditor::onKeyUp(vst3::char16 key, std::int16_t keyCode,
                                                        std::int16_t modifiers) {
  return OnKey(key, keyCode, modifiers, false, "YAudioPluginVST3Adapter::YEditor::onKeyUp");
}

vst3::tresult YAudioPluginVST3Adapter::YEditor::getSize(vst3::ViewRect* size) {
  if (size == nullptr) return vst3::kInvalidArgument;
  return YFrameworkGUIThread::OnGUIThread([&] {
    return Guarded("YAudioPluginVST3Adapter::YEditor::getSize", vst3::tresult{vst3::kResultFalse}, [&] {
      YAudioPlugin* plugin = adapter != nullptr ? adapter->GetPlugin() : nullptr;
      // Without an editor root the host's rectangle stays as it passed it.
      if (plugin == nullptr || !plugin_calls::CreateEditor(*plugin)) return vst3::tresult{vst3::kResultOk};
      std::int32_t width = 0;
      std::int32_t height = 0;
      GetEditorSize(*plugin_calls::GetEditorRoot(*plugin), false, width, height);
      std::int32_t right = Scaled(width, kViewScale);
      std::int32_t bottom = Scaled(height, kViewScale);
      // After scaling, a side of 4 or less counts as no size: 4 by 300 is reported as 0 by 300,
      // while 5 stays 5.
      if (right <= 4) right = 0;
      if (bottom <= 4) bottom = 0;
      *size = vst3::ViewRect{0, 0, right, bottom};
      return vst3::tresult{vst3::kResultOk};
    });
  });
}

vst3::tresult YAudioPluginVST3Adapter::YEditor::onSize(vst3::ViewRect* newSize) {
  if (newSize == nullptr) return vst3::kResultFalse;
  YFrameworkGUIThread::OnGUIThread([&] {
    Guarded("YAudioPluginVST3Adapter::YEditor::onSize", [&] {
      YPluginEditorRoot* root = Root();
      // A root proves that adapter and plug-in exist, which is why GetPlugin may be dereferenced
      // without another test.
      if (root == nullptr || !plugin_calls::IsEditorOpen(*adapter->GetPlugin())) return;
      // The root's own size notice must not go back to the host as a resize request.
      adapter->sizeReports = false;
      // The destructor turns the reports on again even when SetSize or Invalidate throws;
      // otherwise the editor's later resize requests would no longer reach the host.
      struct Restore {
        bool& flag;
        ~Restore() { flag = true; }
      } restore{adapter->sizeReports};
      // Only the extent counts, not the position: left 10 and right 810 give a width of 800.
      root->SetSize(newSize->right - newSize->left, newSize->bottom - newSize->top);
      root->Invalidate();
    });
  });
  return vst3::kResultFalse;
}

vst3::tresult YAudioPluginVST3Adapter::YEditor::setFrame(vst3::IPlugFrame* newFrame) {
  // Not counted: the host keeps its frame alive while the view lives.
  frame = newFrame;
  // An older view that is still alive keeps the frame for its own run loop search, but must not
  // replace the frame of the adapter's current view.
  if (adapter != nullptr && adapter->view == this) adapter->hostFrame = newFrame;
  return vst3::kResultOk;
}

vst3::tresult YAudioPluginVST3Adapter::YEditor::checkSizeConstraint(vst3::ViewRect* rect) {
  if (rect == nullptr) return vst3::kInvalidArgument;
  return YFrameworkGUIThread::OnGUIThread([&] {
    return Guarded("YAudioPluginVST3Adapter::YEditor::checkSizeConstraint", vst3::tresult{vst3::kResultFalse}, [&] {
      YPluginEditorRoot* root = Root();
      if (root == nullptr) return vst3::tresult{vst3::kResultFalse};
      // The scaled minimum is applied first, then the root may adjust both sides. Left and top
      // stay fixed: with left 100, right 400 and a scaled minimum of 500, right becomes 600 unless
      // ConstrainResize changes the width.
      std::int32_t width = std::max(rect->right - rect->left, Scaled(root->GetMinimumWidth(), kViewScale));
      std::int32_t height = std::max(rect->bottom - rect->top, Scaled(root->GetMinimumHeight(), kViewScale));
      root->ConstrainResize(width, height);
      rect->right = rect->left + width;
      rect->bottom = rect->top + height;
      return vst3::tresult{vst3::kResultOk};
    });
  });
}

vst3::tresult YAudioPluginVST3Adapter::YEditor::findParameter(std::int32_t x, std::int32_t y,
                                                              vst3::ParamID* resultTag) {
  if (resultTag == nullptr) return vst3::kInvalidArgument;
  return YFrameworkGUIThread::OnGUIThread([&] {
    return Guarded("YAudioPluginVST3Adapter::YEditor::findParameter", vst3::tresult{vst3::kResultFalse}, [&] {
      YPluginEditorRoot* root = Root();
      if (root == nullptr) return vst3::tresult{vst3::kResultFalse};
      const YParameterBase* parameter = root->GetParameterAt(x, y);
      // A negative index marks a parameter without a host row. With 10 rows, indices 0 to 9 pass
      // this test and the next; on failure resultTag is left unwritten.
      if (parameter == nullptr || parameter->HostIndex < 0) return vst3::tresult{vst3::kResultFalse};
      if (parameter->HostIndex >= plugin_calls::CountHostRows(*adapter->GetPlugin())) return vst3::tresult{vst3::kResultFalse};
      *resultTag = static_cast<vst3::ParamID>(parameter->HostIndex);
      return vst3::tresult{vst3::kResultOk};
    });
  });
}

vst3::tresult YAudioPluginVST3Adapter::YEditor::setContentScaleFactor(float factor) {
  YPluginEditorRoot* root = Root();
  // Root is tested first, as a root implies an adapter and makes the hostFrame access valid.
  if (root == nullptr || adapter->hostFrame == nullptr) return vst3::kResultFalse;
  // A scale no screen has would size the editor to nothing or to everything.
  if (!std::isfinite(factor) || factor <= 0.0f || factor > 16.0f) return vst3::kResultFalse;
  adapter->contentScale = factor;
  std::int32_t width = 0;
  std::int32_t height = 0;
  YFrameworkGUIThread::OnGUIThread([&] {
    root->RescaleNativeWindow();
    GetEditorSize(*root, false, width, height);
  });
  vst3::ViewRect size{0, 0, width, height};
  // While this is set, ChangeEditorSize returns true at once, so a size change made during
  // resizeView does not send the host a second request.
  adapter->viewResizing = true;
  adapter->hostFrame->resizeView(this, &size);
  adapter->viewResizing = false;
  return vst3::kResultOk;
}

// Passes a size the editor wants on to the host's frame, scaled by kViewScale. True does not mean
// that the host agreed, as the result of resizeView is not looked at.
bool YAudioPluginVST3Adapter::ChangeEditorSize(std::int32_t width, std::int32_t height) {
  // The host's answer to a resize this adapter asked for.
  if (viewResizing) return true;
  return Guarded("YAudioPluginVST3Adapter::ChangeEditorSize", false, [&] {
    YAudioPlugin* plugin = GetPlugin();
    if (plugin == nullptr || plugin_calls::GetEditorRoot(*plugin) == nullptr) return false;
    const YBusyScope busy(editorResizeGuard);
    // The claim fails when the guard is already held, for example by attached while the editor
    // opens; the change is then refused.
    if (!busy.IsClaimed() || hostFrame == nullptr) return false;
    vst3::ViewRect size{0, 0, static_cast<std::int32_t>(std::lround(width * kViewScale)),
                        static_cast<std::int32_t>(std::lround(height * kViewScale))};
    viewResizing = true;
    struct Restore {
      bool& flag;
      ~Restore() { flag = false; }
    } restore{viewResizing};
    // During onSize the reports are off: the size came from the host, so the caller gets true
    // without a request being sent.
    if (sizeReports) hostFrame->resizeView(view, &size);
    return true;
  });
}
