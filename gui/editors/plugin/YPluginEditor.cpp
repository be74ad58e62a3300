/*
 * Ties a plug-in's root editor control to the plug-in, its host and the native window. From
 * construction to destruction the window manager's ticks drive the plug-in's update step, and size
 * changes travel to the host through OnSizeChanged. Many of the other methods turn plain integers
 * and YEditorInputEvent into YControl's own types and hand them to the base class.
 */
#include "gui/editors/plugin/YPluginEditor.h"

#include <algorithm>
#include <cmath>

#include "foundation/system/YPluginModule.h"
#include "gui/binding/BindParameterToControl.h"
#include "gui/controls/styling/YModuleStyles.h"
#include "gui/editors/plugin/WindowScreenShots.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/base/YHostInformation.h"

namespace {

// The host that takes an embedded editor's key strokes for itself.
const YString kKeyboardHostWord("Reason");

// Runs while the YControl base is being built; the YEditorGUIReference base comes before it and
// has acquired the module, so the desktop can be asked for by then.
YControl* ParentOrDesktop(YControl* parent) { return parent != nullptr ? parent : YEditorGUIModule::GetDesktop(); }

}  // namespace

YPluginEditor::YPluginEditor(YControl* parent, const YString& name, YAudioPlugin& plugin)
    : YControl(ParentOrDesktop(parent), name), plugin(plugin) {
  SetControlType(style::kLookWindow);
  if (plugin.GetInterface() != nullptr) {
    const YHostInformation* host = plugin.GetTopLevelPlugin().GetHostInformation();
    // Without host information the name is empty, which TakesKeyboardInput accepts, so keyboard
    // input is switched off then too.
    if (TakesKeyboardInput(host != nullptr ? host->hostName : YString())) {
      // In memory only: "GPU.xml" keeps what the user chose.
      GetGPUSettings().enablePluginKeyboardInput = false;
      YControl::SetPluginKeyboardInput(false);
    }
  }
  YWindows::WatchTicks(this, true);
}

YPluginEditor::~YPluginEditor() {
  // The watch ends first, so that no tick calls into an editor already being torn down.
  YWindows::WatchTicks(this, false);
  YControl::DestroyNativeWindow();
}

bool YPluginEditor::TakesKeyboardInput(const YString& hostName) {
  // Only the shorter length is compared, ignoring case: "reason 12" matches over 6 characters and
  // "Rea" over 3, while "Real" fails at its fourth.
  const std::int32_t length = std::min(hostName.GetLength(), kKeyboardHostWord.GetLength());
  return length == 0 || hostName.CompareNoCaseAt(0, kKeyboardHostWord, 0, length) == 0;
}

void YPluginEditor::OnGUITimer() { plugin.UpdateEditorIfOpen(); }

void YPluginEditor::OnSizeChanged(YSize, YSize newSize) {
  if (newSize == lastReportedSize) return;
  if (plugin.GetInterface() != nullptr) plugin.GetInterface()->ChangeEditorSize(newSize.width, newSize.height);
  // Recorded even when there is no interface to tell, so the same size is not taken as new next
  // time.
  lastReportedSize = newSize;
}

void YPluginEditor::SetSize(std::int32_t width, std::int32_t height) {
  // An existing native window is resized itself; before there is one, only the control's size can
  // be set.
  if (HasNativeWindow()) {
    ResizeWindow({width, height});
    return;
  }
  YControl::SetSize({width, height});
}

void YPluginEditor::ConstrainResize(std::int32_t& width, std::int32_t& height) {
  // The YSize argument selects the other overload, which holds the actual rule; this one only
  // unpacks its result.
  const YSize constrained = ConstrainResize(YSize{width, height});
  width = constrained.width;
  height = constrained.height;
}

bool YPluginEditor::InjectEvent(const YEditorInputEvent& event) {
  YInputEvent input;
  input.type = event.type;
  input.x = event.x;
  input.y = event.y;
  input.modifiers = event.modifiers;
  // A Character event carries its character in key as well, so a typed "a" arrives with key 97;
  // other types put their key code there.
  input.key = event.type == YEditorInputEvent::Character ? std::int32_t(event.character) : event.keyCode;
  input.character = event.character;
  return YControl::InjectEvent(&input) != 0;
}

void YPluginEditor::GetCursorPosition(std::int32_t& x, std::int32_t& y) const {
  const YPoint point = YControl::GetCursorPosition();
  x = point.x;
  y = point.y;
}

YParameterBase* YPluginEditor::GetParameterAt(std::int32_t x, std::int32_t y) const {
  // The search walks the tree as it is; nothing of it changes.
  YControl* control = const_cast<YPluginEditor*>(this)->GetDeepestControlAt(x, y);
  return control != nullptr ? GetBoundParameter(*control) : nullptr;
}

void YPluginEditor::CreateNativeWindow(bool topLevel) { YControl::CreateNativeWindow(topLevel, !topLevel); }

void YPluginEditor::SetHostWindow(void* host, std::int32_t argument) {
  // The pointer is only a carrier for the window's id, so it is turned into an integer and never
  // dereferenced here.
  YControl::SetHostWindow(platform::NativeWindowId(reinterpret_cast<std::uintptr_t>(host)), argument);
}

void YPluginEditor::ShowWindow() { YControl::ShowWindow(); }

void YPluginEditor::RescaleNativeWindow() {
  if (YWindowSystem* system = GetWindowSystem(); system != nullptr && HasNativeWindow())
    system->RefreshWindowScale(*this, GetGPUSettings().highDpi);
}

double YPluginEditor::GetStyleScale() const {
  YStyle* style = GetStyle();
  // With no style the factor is 1.0, so sizes multiplied or divided by it stay as they are.
  return style != nullptr ? style->GetScaleFactor() : 1.0;
}

bool YPluginEditor::GetWorkAreaSize(std::int32_t& width, std::int32_t& height) const {
  // Without a window system width and height stay untouched; an empty work area is written to them
  // but still answers false.
  if (GetWindowSystem() == nullptr) return false;
  const YSize area = GetScreenWorkAreaSize();
  width = area.width;
  height = area.height;
  return width > 0 && height > 0;
}

void YPluginEditor::RequestSize(std::int32_t width, std::int32_t height) { SetSize(width, height); }

void YPluginEditor::PrepareForDisplay(bool fitToScreen) {
  SetFocus();
  // The fit may change the window's size, so the layout is refreshed after it, not before.
  if (fitToScreen) YModuleStyles::EnsureWindowFitsTheScreen(GetModule(), this, true, 0, 50);
  RefreshLayout();
}

void YPluginEditor::SaveScreenShot() {
  YPluginModule* module = plugin.GetModule();
  // Without a module the control's own name and an empty folder are passed on instead.
  const YString name = module != nullptr ? module->GetName() : GetName();
  const YString folder = module != nullptr ? module->GetDataPath_File_User(YString("SCREENSHOTS")) : YString();
  SaveWindowScreenShot(*this, name, folder);
}
