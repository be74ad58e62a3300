/*
 * Offers the host's own context menu for a parameter when its control is clicked. TouchAutomation
 * passes a touch first to OpenHostParameterMenu, which asks the host for a menu, adds the
 * plug-in's items and pops it up. Once a menu exists the touch is marked consumed, and the base
 * class then receives it in that state.
 */
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/system/Guard.h"
#include "host/vst3/VST3Text.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "host/vst3/YPluginContextMenuTarget.h"
#include "host/vst3/YVST3Editor.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YParameterMenu.h"

namespace {

struct Releaser {
  void operator()(vst3::FUnknown* object) const { object->release(); }
};
// Owns one reference and gives it back on each return path. A null pointer is never released, so a
// failed create needs no extra care.
template <class Interface>
using Held = std::unique_ptr<Interface, Releaser>;

}  // namespace

void YAudioPluginVST3Adapter::TouchAutomation(std::int32_t parameterIndex, YParameterTouch& touch) {
  Guarded("YAudioPluginVST3Adapter::TouchAutomation", [&] { OpenHostParameterMenu(parameterIndex, touch); });
  // Gestures of left presses and releases.
  YAudioPluginInterface::TouchAutomation(parameterIndex, touch);
}

void YAudioPluginVST3Adapter::OpenHostParameterMenu(std::int32_t parameterIndex, YParameterTouch& touch) {
  YAudioPlugin* plugin = GetPlugin();
  if (plugin == nullptr || plugin_calls::GetEditorRoot(*plugin) == nullptr) return;
  const std::int32_t count = plugin_calls::CountHostRows(*plugin);
  // The index becomes the parameter id below, so a negative one must stop here: the cast to an
  // unsigned id would turn it into a huge number.
  if (parameterIndex < 0 || parameterIndex >= count) return;
  vst3::IComponentHandler* handler = GetComponentHandler();
  if (handler == nullptr || view == nullptr) return;
  // Bitwig shows its own menu for every parameter.
  if (hostInformation.hostName.FindNoCase(YString("Bitwig")) >= 0) return;
  const bool opens = touch.type == YParameterTouch::MiddleDown ||
                     (touch.type == YParameterTouch::RightDown && RightClickOpensParameterMenu(touch));
  if (!opens) return;

  void* asked = nullptr;
  if (handler->queryInterface(reinterpret_cast<const char*>(vst3::kIComponentHandler3ID.bytes), &asked) !=
          vst3::kResultOk ||
      asked == nullptr) {
    return;
  }
  // queryInterface hands over a counted reference, which Held takes on.
  Held<vst3::IComponentHandler3> handler3(static_cast<vst3::IComponentHandler3*>(asked));
  const auto id = static_cast<vst3::ParamID>(parameterIndex);
  Held<vst3::IContextMenu> menu(handler3->createContextMenu(static_cast<vst3::IPlugView*>(view), &id));
  if (!menu) return;
  // The host's menu takes the event; the control must not handle it too.
  touch.type = YParameterTouch::Consumed;

  Held<vst3::IContextMenuTarget> target(new YPluginContextMenuTarget(this, id));
  std::vector<YParameterMenuItem> items;
  if (YParameterMenu* source = plugin_calls::GetParameterMenu(*plugin)) source->GetParameterMenuItems(parameterIndex, items);
  for (const YParameterMenuItem& item : items) {
    vst3::ContextMenuItem record;
    // Zeroing leaves a separator with an empty name and tag 0.
    std::memset(&record, 0, sizeof(record));
    if (item.tag < 0) {
      record.flags = vst3::ContextMenuItem::kIsSeparator;
    } else {
      WriteVST3Text(record.name, 128, item.caption);
      record.tag = item.tag;
    }
    menu->addItem(&record, target.get());
  }
  // The menu holds the target from here on.
  target.reset();
  menu->popup(touch.x, touch.y);
}
