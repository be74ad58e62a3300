#include "gui/editors/plugin/YEditorGUIModule.h"

#include <memory>

#include "files/selector/FileSelectionBody.h"
#include "files/selector/FileSelectorElements.h"
#include "foundation/system/Diagnostics.h"
#include "foundation/system/YException.h"
#include "gui/controls/colors/ColorElements.h"
#include "gui/controls/description/DescribedValueCreators.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/controls/dialogs/YFrameworkDialogs.h"
#include "gui/controls/elements/GUIElementCreators.h"
#include "gui/controls/help/YRichTextHelpService.h"
#include "gui/controls/richtext/YRichTextCaptionPainter.h"
#include "gui/controls/styling/YModuleStyles.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/editors/help/YHelpExport.h"
#include "gui/editors/modulators/YEnvelopeStepSequenceDialog.h"
#include "gui/editors/modulators/YSignalGeneratorPanels.h"
#include "gui/editors/plugin/YFileChoice.h"
#include "gui/styles/StylePackageReadAhead.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/YWindows.h"
#include "plugin/base/YParameterMenu.h"
#include "presets/manager/YPresetManagerServices.h"
#include "presets/window/YPresetsWindow.h"

namespace {

struct ModuleState {
  std::unique_ptr<YWindowsModule> module;
  // Made when the module started the window system itself, as in a host: a caller that installed
  // one (a test's headless back end) keeps its own presenters and styles.
  std::unique_ptr<YFrameworkDialogs> dialogs;
  bool ownsStyle = false;
  std::int32_t users = 0;
  bool creatorsInstalled = false;
  std::unique_ptr<YRichTextHelpService> help;
  // The editors' presets: the header step that asks for a name, the controls' collections.
  std::unique_ptr<YPresetManagerServices> presets;
  // The presets windows the Presets buttons open.
  std::unique_ptr<YPresetsWindowService> presetsWindows;
  // The file windows' body and the editor's file dialog, unless a caller had its own dialog.
  bool chooserInstalled = false;
  // The envelope menus' step sequencer, unless a caller had its own.
  std::unique_ptr<YEnvelopeStepSequenceDialog> stepSequencer;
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
  FileSelectorElements::Install();
  DescribedValueCreators::Install();
  YSignalGeneratorPanels::Install();
  state.creatorsInstalled = true;
}

// The module's style, when CreateStyle made it (a fit may have swapped it for a copy that took
// over the reference).
void ReleaseOwnStyle(ModuleState& state) {
  if (!state.ownsStyle) return;
  state.ownsStyle = false;
  YDesktopControl* desktop = YDesktopControl::Of(state.module.get());
  YStyle* style = desktop != nullptr ? desktop->GetDefaultStyle() : nullptr;
  if (style == nullptr) return;
  desktop->SetDefaultStyle(nullptr);
  YWindows::Get()->ReleaseStyle(style);
}

// Without a style the editors still open, at the scale of 1 they have without one: a host whose
// user data or fonts are broken keeps its plug-in usable, and the reason goes to the log.
void StartOwnStyle(ModuleState& state) {
  const bool hadStyle = YModuleStyles::GetModuleStyle(state.module.get()) != nullptr;
  try {
    YModuleStyles::CreateStyle(state.module.get(), nullptr);
    state.ownsStyle = !hadStyle;
  } catch (const YException& failure) {
    LogDiagnostic(failure.GetMessage());
  }
}

// Mark-up captions paint styled and F1 opens the help window while the module runs.
void InstallRichText(ModuleState& state) {
  // Bare containers off: a window a control shows has sections only where it has help.
  const auto exportPage = [](YControl& window, YHelpExport& help, const YString& topic, std::int32_t placement) {
    ShowHelpSubWindow(window, help, topic, placement, false);
  };
  state.help = std::make_unique<YRichTextHelpService>(HelpTagSetPrelude(), ShowHelpInformation, exportPage);
  YRichTextCaptionMaker::Install();
  SetControlHelpService(state.help.get());
}

void RemoveRichText(ModuleState& state) {
  if (GetControlHelpService() == state.help.get()) SetControlHelpService(nullptr);
  YRichTextCaptionMaker::Remove();
  state.help.reset();
}

// Files are chosen in the framework's own windows while the module runs.
void InstallFileWindows(ModuleState& state) {
  InstallFileSelectionBody();
  YFileChoice::Chooser previous = YFileChoice::SetChooser(&YFileChoice::ChooseInFrameworkWindow);
  state.chooserInstalled = !previous;
  if (previous) YFileChoice::SetChooser(std::move(previous));
}

void RemoveFileWindows(ModuleState& state) {
  if (state.chooserInstalled) YFileChoice::SetChooser({});
  state.chooserInstalled = false;
  RemoveFileSelectionBody();
}

void InstallStepSequencer(ModuleState& state) {
  if (GetStepSequenceDialog() != nullptr) return;
  state.stepSequencer = std::make_unique<YEnvelopeStepSequenceDialog>();
  SetStepSequenceDialog(state.stepSequencer.get());
}

void RemoveStepSequencer(ModuleState& state) {
  if (state.stepSequencer != nullptr && GetStepSequenceDialog() == state.stepSequencer.get())
    SetStepSequenceDialog(nullptr);
  state.stepSequencer.reset();
}

void CloseModule(ModuleState& state) {
  RemoveStepSequencer(state);
  RemoveFileWindows(state);
  state.presetsWindows.reset();
  state.presets.reset();
  RemoveRichText(state);
  state.dialogs.reset();
  ReleaseOwnStyle(state);
  state.module.reset();
  YFontFace::StopKeepingUnusedFaces();
  StylePackageReadAhead::Stop();
}

}  // namespace

void YEditorGUIModule::Acquire() {
  ModuleState& state = State();
  if (state.users == 0) {
    auto made = std::make_unique<YWindowsModule>();
    const bool startsWindowSystem = YWindows::Get()->GetWindowSystem() == nullptr;
    YDesktopControl::InstallAsRootControlFactory();
    made->InitializeGUI();
    InstallCreators(state);
    state.module = std::move(made);
    InstallRichText(state);
    state.presets = std::make_unique<YPresetManagerServices>();
    state.presetsWindows = std::make_unique<YPresetsWindowService>();
    InstallFileWindows(state);
    InstallStepSequencer(state);
    if (startsWindowSystem) {
      StartOwnStyle(state);
      state.dialogs = std::make_unique<YFrameworkDialogs>(*state.module);
    }
    // An editor opened again finds the faces of the last one with their glyphs rendered.
    YFontFace::KeepUnusedFaces();
  }
  ++state.users;
}

void YEditorGUIModule::Release() {
  ModuleState& state = State();
  if (state.users <= 0) return;
  if (--state.users == 0) CloseModule(state);
}

YControl* YEditorGUIModule::GetDesktop() { return YDesktopControl::Of(State().module.get()); }

std::int32_t YEditorGUIModule::GetUserCount() { return State().users; }
