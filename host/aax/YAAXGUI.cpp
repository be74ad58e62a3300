/*
 * Connects the host's view to the plug-in's editor through the adapter of the same instance.
 * Create takes a module reference that lasts until the destructor; CreateViewContents binds the
 * adapter and has the editor made, and CreateViewContainer puts that editor into the host's
 * window. While no adapter is bound, GetViewSize fails and DeleteViewContainer does nothing.
 */
#include "host/aax/YAAXGUI.h"

#include <algorithm>

#include "foundation/system/Guard.h"
#include "host/aax/YAudioPluginAAXAdapter.h"
#include "host/module/YModule.h"
#include "host/module/YModuleRegistry.h"
#include "plugin/base/PluginBaseCalls.h"
#include "values/editing/YPluginEditorRoot.h"

YAAXGUI* YAAXGUI::Create(const char* moduleName) {
  return Guarded("YAAXGUI::Create", static_cast<YAAXGUI*>(nullptr), [&] {
    YModule* module = nullptr;
    {
      const YModuleHold hold(YString::FromLatin1(moduleName != nullptr ? moduleName : ""));
      module = hold.Get();
      // The GUI's own reference, given back by its destructor.
      module->AddRef();
    }
    try {
      return new YAAXGUI(module);
    } catch (...) {
      // A constructor that throws leaves no object whose destructor could return the reference, so
      // it is returned here; the rethrow then makes Create give null.
      YModuleDecRef(module);
      throw;
    }
  });
}

YAAXGUI::~YAAXGUI() {
  if (adapter != nullptr) {
    // Unhooked first, so that the adapter can't reach this GUI while the editor window is
    // destroyed. The module reference goes last, after the plug-in has been called.
    adapter->gui = nullptr;
    Guarded("YAAXGUI::~YAAXGUI", [&] {
      if (YAudioPlugin* plugin = adapter->GetPlugin()) plugin_calls::DestroyEditorWindow(*plugin);
    });
    adapter = nullptr;
  }
  YModuleDecRef(module);
}

void YAAXGUI::CreateViewContents() {
  Guarded("YAAXGUI::CreateViewContents", [&] {
    // CreateViewContainer calls this too, so an existing binding is kept and the editor isn't
    // asked for twice.
    if (adapter != nullptr) return;
    auto* parameters = dynamic_cast<YAudioPluginAAXAdapter*>(GetEffectParameters());
    if (parameters == nullptr) return;
    adapter = parameters;
    adapter->gui = this;
    if (YAudioPlugin* plugin = adapter->GetPlugin()) plugin_calls::CreateEditor(*plugin);
  });
}

void YAAXGUI::CreateViewContainer() {
  Guarded("YAAXGUI::CreateViewContainer", [&] {
    CreateViewContents();
    YAudioPlugin* plugin = adapter != nullptr ? adapter->GetPlugin() : nullptr;
    void* window = GetViewContainerPtr();
    // Only a window of the one type the editor knows how to join.
    if (plugin == nullptr || plugin_calls::GetEditorRoot(*plugin) == nullptr || window == nullptr ||
        GetViewContainerType() != AAX_eViewContainer_Type_HWND) {
      return;
    }
    plugin_calls::ShowEditorIn(*plugin, window);
  });
}

void YAAXGUI::DeleteViewContainer() {
  Guarded("YAAXGUI::DeleteViewContainer", [&] {
    YAudioPlugin* plugin = adapter != nullptr ? adapter->GetPlugin() : nullptr;
    if (plugin != nullptr) plugin_calls::CloseEditor(*plugin);
  });
}

AAX_Result YAAXGUI::GetViewSize(AAX_Point* size) const {
  YAudioPlugin* plugin = adapter != nullptr ? adapter->GetPlugin() : nullptr;
  if (plugin == nullptr || plugin_calls::GetEditorRoot(*plugin) == nullptr || size == nullptr) return AAX_ERROR_NULL_OBJECT;
  const YPluginEditorRoot& root = *plugin_calls::GetEditorRoot(*plugin);
  std::int32_t width = root.GetWidth();
  std::int32_t height = root.GetHeight();
  if (root.UsesAlternateSize()) {
    // The width is the larger of the two, the height the alternate one: 800 by 600 with an
    // alternate 500 by 40 gives 800 by 40.
    width = std::max(width, root.GetAlternateWidth());
    height = root.GetAlternateHeight();
  }
  size->vert = static_cast<float>(height);
  size->horz = static_cast<float>(width);
  return AAX_SUCCESS;
}
