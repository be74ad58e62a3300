#include "gui/editors/plugin/YEditorGUIModule.h"

#include <memory>

#include "gui/controls/base/YDesktopControl.h"
#include "gui/controls/colors/ColorElements.h"
#include "gui/controls/description/DescribedValueCreators.h"
#include "gui/controls/elements/GUIElementCreators.h"
#include "gui/windows/YWindows.h"

namespace {

struct ModuleState {
  std::unique_ptr<YWindowsModule> module;
  std::int32_t users = 0;
  bool creatorsInstalled = false;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

// The description language's element and value creators, once per process: nothing else at
// start-up puts them into the registry before a description is read.
void InstallCreators(ModuleState& state) {
  if (state.creatorsInstalled) return;
  GUIElementCreators::Install();
  ColorElements::Install();
  DescribedValueCreators::Install();
  state.creatorsInstalled = true;
}

}  // namespace

void YEditorGUIModule::Acquire() {
  ModuleState& state = State();
  if (state.users == 0) {
    auto made = std::make_unique<YWindowsModule>();
    YDesktopControl::InstallAsRootControlFactory();
    made->InitializeGUI();
    InstallCreators(state);
    state.module = std::move(made);
  }
  ++state.users;
}

void YEditorGUIModule::Release() {
  ModuleState& state = State();
  if (state.users <= 0) return;
  if (--state.users == 0) state.module.reset();
}

YControl* YEditorGUIModule::GetDesktop() { return YDesktopControl::Of(State().module.get()); }

std::int32_t YEditorGUIModule::GetUserCount() { return State().users; }
