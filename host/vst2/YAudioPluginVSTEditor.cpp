/*
 * Runs the plug-in's editor inside the host's window and carries resize requests the other way,
 * from the plug-in to the host. Either getRect or open may come first, as both have the editor
 * created before using it; a key stroke does not create it. The adapter's editorResizeGuard is
 * shared by open and ChangeEditorSize, so the two cannot feed each other.
 */
#include "host/vst2/YAudioPluginVSTEditor.h"

#include <algorithm>

#include "foundation/system/Guard.h"
#include "foundation/system/YGUIRunLoop.h"
#include "foundation/threads/YBusyScope.h"
#include "host/common/EditorKeys.h"
#include "plugin/base/PluginBaseCalls.h"
#include "values/editing/YPluginEditorRoot.h"

namespace {

// The host's rectangle has 16-bit sides: 40000 becomes 32767 here, where a bare cast would wrap it
// to -25536, and a negative size becomes 0.
std::int16_t ToRectSide(std::int32_t value) { return static_cast<std::int16_t>(std::clamp(value, 0, 32767)); }

}  // namespace

bool YAudioPluginVSTAdapter::YEditor::getRect(vst2::Rect** rect) {
  *rect = nullptr;
  return Guarded("YAudioPluginVSTAdapter::YEditor::getRect", false, [&] {
    YAudioPlugin* plugin = adapter->GetPlugin();
    if (plugin == nullptr || !plugin_calls::CreateEditor(*plugin)) return false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    GetEditorSize(*plugin_calls::GetEditorRoot(*plugin), true, width, height);
    // The order is top, left, bottom, right, so height comes before width: an editor 800 wide and
    // 600 high gives {0, 0, 600, 800}.
    rectangle = vst2::Rect{0, 0, ToRectSide(height), ToRectSide(width)};
    *rect = &rectangle;
    return true;
  });
}

bool YAudioPluginVSTAdapter::YEditor::open(void* parent) {
  systemWindow = parent;
  return Guarded("YAudioPluginVSTAdapter::YEditor::open", false, [&] {
    YAudioPlugin* plugin = adapter->GetPlugin();
    if (plugin == nullptr || !plugin_calls::CreateEditor(*plugin)) return false;
    // Held, the size changes that the opening itself causes are not sent back to the host.
    const YBusyScope busy(adapter->editorResizeGuard);
    plugin_calls::ShowEditorIn(*plugin, parent);
    return true;
  });
}

void YAudioPluginVSTAdapter::YEditor::close() {
  systemWindow = nullptr;
  Guarded("YAudioPluginVSTAdapter::YEditor::close", [&] {
    // Comes before the plug-in check, so idle driving ends even when there is no editor to close.
    adapter->EndHostIdle();
    YAudioPlugin* plugin = adapter->GetPlugin();
    if (plugin != nullptr) plugin_calls::CloseEditor(*plugin);
  });
}

void YAudioPluginVSTAdapter::YEditor::idle() {
  Guarded("YAudioPluginVSTAdapter::YEditor::idle", [&] {
    adapter->OnHostIdle();
    if (YAudioPlugin* plugin = adapter->GetPlugin()) plugin_calls::RunUpdateStep(*plugin);
    // VST 2.4 lends no loop: the host's idle call is the framework's GUI pump.
    PumpGUIRunLoop();
  });
}

bool YAudioPluginVSTAdapter::YEditor::OnKey(vst2::KeyCode& key, bool down, const char* label) {
  return Guarded(label, false, [&] {
    YAudioPlugin* plugin = adapter->GetPlugin();
    // False tells the host that the key was not used, which leaves it free to act on the key
    // itself.
    if (plugin == nullptr || plugin_calls::GetEditorRoot(*plugin) == nullptr) return false;
    return ProcessVSTKeyDown(key.character, key.virtualKey, ModifiersFromVST2(key.modifiers),
                             *plugin_calls::GetEditorRoot(*plugin), down);
  });
}

bool YAudioPluginVSTAdapter::YEditor::onKeyDown(vst2::KeyCode& key) {
  return OnKey(key, true, "YAudioPluginVSTAdapter::YEditor::onKeyDown");
}

bool YAudioPluginVSTAdapter::YEditor::onKeyUp(vst2::KeyCode& key) {
  return OnKey(key, false, "YAudioPluginVSTAdapter::YEditor::onKeyUp");
}

bool YAudioPluginVSTAdapter::ChangeEditorSize(std::int32_t width, std::int32_t height) {
  YAudioPlugin* plugin = GetPlugin();
  if (plugin == nullptr || plugin_calls::GetEditorRoot(*plugin) == nullptr || !plugin_calls::IsEditorOpen(*plugin)) return false;
  const YBusyScope busy(editorResizeGuard);
  // A request made while open holds the guard, or from within another resize, cannot claim it and
  // ends here without a call to the host.
  if (!busy.IsClaimed()) return false;
  // A host that does not resize its window is left as it is: there is no window of its to walk.
  return sizeWindow(width, height);
}
