/*
 * Carries the host's menu choice back to the plug-in: queryInterface and the reference count serve
 * the host, and executeMenuItem forwards the chosen tag together with the parameter fixed at
 * construction. The count starts at one for whoever creates the object, so that first reference
 * needs a release just as each addRef does.
 */
#include "host/vst3/YPluginContextMenuTarget.h"

#include "foundation/system/Guard.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YParameterMenu.h"

vst3::tresult YPluginContextMenuTarget::queryInterface(const char* iid, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  *object = nullptr;
  if (iid == nullptr) return vst3::kNoInterface;
  if (!vst3::kIContextMenuTargetID.Matches(iid) && !vst3::kFUnknownID.Matches(iid)) return vst3::kNoInterface;
  *object = static_cast<vst3::IContextMenuTarget*>(this);
  addRef();
  return vst3::kResultOk;
}

std::uint32_t YPluginContextMenuTarget::addRef() { return references.fetch_add(1, std::memory_order_relaxed) + 1; }

std::uint32_t YPluginContextMenuTarget::release() {
  // The acquire-release order makes other threads' last use of the object visible before the
  // delete. The count is kept in a local because the object may be gone when it is returned.
  const std::uint32_t left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

vst3::tresult YPluginContextMenuTarget::executeMenuItem(std::int32_t tag) {
  Guarded("YPluginContextMenuTarget::executeMenuItem", [&] {
    YAudioPlugin* plugin = adapter != nullptr ? adapter->GetPlugin() : nullptr;
    if (adapter != nullptr) adapter->NoteStateChange();
    if (YParameterMenu* menu = plugin != nullptr ? plugin_calls::GetParameterMenu(*plugin) : nullptr) {
      menu->ExecuteParameterMenuItem(static_cast<std::int32_t>(parameter), tag, 0);
    }
  });
  return vst3::kResultOk;
}
