/*
 * Creates, shows and closes the plug-in's editor. CreateEditor makes the root once and keeps it in
 * editorRoot, then shows it and sets its size. SetEditorOpen(false) destroys only the native
 * window, so the same root stays for the next opening.
 */
#include "foundation/system/Guard.h"
#include "foundation/system/YGlobalOptions.h"
#include "foundation/system/YPluginModule.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/YAudioPlugin.h"
#include "values/editing/YPluginEditorRoot.h"

void YAudioPlugin::SetEditorRoot(std::unique_ptr<YPluginEditorRoot> root) { editorRoot = std::move(root); }

bool YAudioPlugin::CreateEditor() {
  return Guarded("YAudioPlugin::CreateEditor", false, [&] {
    if (editorRoot) return true;
    if (!PrepareEditor()) return false;
    const YString name = nameTexts[Folder];
    void* parentWindow = module != nullptr ? module->GetParentWindow() : nullptr;
    editorRoot.reset(CreateEditorRoot(parentWindow, name));
    if (!editorRoot) return false;
    ShowEditorWindow();
    UpdateEditorSize(*this, true);
    return true;
  });
}

void YAudioPlugin::ShowEditorWindow() {
  YLocker locker(&coreLock);
  if (!editorRoot) return;
  // Only a plug-in without a parent can be fitted, and both the module's switch and the global
  // option, which is 1 when the configuration file does not set it, must allow it.
  const bool fit = parent == nullptr && module != nullptr && module->GetWindowPlacementSwitch() &&
                   GetGlobalOptions().allowStyleChangeToFit.load(std::memory_order_acquire) != 0;
  editorRoot->PrepareForDisplay(fit);
}

void YAudioPlugin::DestroyEditorContents() {
  YLocker locker(&coreLock);
  Guarded("YAudioPlugin::DestroyEditorContents", [&] { OnEditorClosing(); });
}

void YAudioPlugin::PrepareEditorWindow(bool topLevel) {
  if (editorRoot) editorRoot->CreateNativeWindow(topLevel);
}

void YAudioPlugin::SetEditorOpen(bool open) {
  // Marked before the early return, so the flag changes even when there is no window to take down.
  MarkEditorOpen(open);
  if (open || !editorRoot || !editorRoot->HasNativeWindow()) return;
  YLocker locker(&coreLock);
  OnEditorClosing();
  editorRoot->SetHostWindow(nullptr, 0);
  editorRoot->DestroyNativeWindow();
}
