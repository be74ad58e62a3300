/*
 * Gives the generator's tool windows their common frame: a top-level window, default ways to load
 * a sample and report an error, and a presets bar. Presets pass through StorePart in both
 * directions, and loading ends in PresetRestored, where the derived window catches up.
 */
#include "gui/editors/modulators/YGeneratorToolWindow.h"

#include "files/selector/SystemFileDialog.h"
#include "foundation/system/Guard.h"
#include "gui/controls/base/CaptionTypes.h"
#include "gui/controls/base/PresetHeader.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/controls/dialogs/MessageBoxes.h"
#include "plugin/base/YPresetServices.h"
#include "storage/store/YStoreContext.h"

namespace {

// Leaves out the control it is given, so a window can call it from its own Actualise without
// calling itself again.
void ActualiseTree(YControl& control) {
  for (YControl* child : control.GetChildren()) {
    child->Actualise();
    ActualiseTree(*child);
  }
}

}  // namespace

YGeneratorToolWindow::YGeneratorToolWindow(YControl& owner, YSignalGenerator& edited, const char* name,
                                           const char* caption, const char* loadTitle)
    : YControl(YDesktop::WindowContextOf(&owner), YString::Literal(name)), generator(edited) {
  CreateTopLevelWindow(owner.GetWindow(), YString::Literal(caption), false, {}, {}, false);
  SetCaptionType(kNormalCaption);
  SetFlag(flags::kSaveSubControlState, false);
  LoadSample = [title = YString::Literal(loadTitle)](YControl* parent, YSampleBuffer& buffer) {
    return LoadAudioFileDialog(parent, buffer, title, YString::Literal("AudioFileAnalysis"), nullptr, YString());
  };
  ReportError = [](YControl* parent, const YString& message) {
    ShowErrorBox(parent, YCaptionRef(message, YCaption::kSingleLineCentred), YString());
  };
}

YGeneratorToolWindow::~YGeneratorToolWindow() { DeleteTree(); }

// Runs twice when a derived destructor calls it: the second call, from the base destructor, finds
// no bar and no children left.
void YGeneratorToolWindow::DeleteTree() {
  presets.reset();
  DeleteChildren(0);
}

void YGeneratorToolWindow::AttachPresets(const char* kind) {
  YPresetsBarRequest request;
  request.kind = YString::Literal(kind);
  request.randomSettings = true;
  presets = GetPresetsBarService().Attach(*this, *this, std::move(request));
}

void YGeneratorToolWindow::ActualiseChildren() { ActualiseTree(*this); }

void YGeneratorToolWindow::ReadPresetName(YXMLItem& node, YCaptionRef& caption) {
  caption.Edit().SetText(GetPresetServices().ReadPresetName(node));
}

std::int32_t YGeneratorToolWindow::StorePreset(YXMLItem& node) {
  // A node that fails the header check gets nothing from StorePart, and 0 is returned.
  if (!PassesPresetHeader(*this, node)) return 0;
  StorePart(YStoreContext{YStoreContext::kSaving, &node});
  return 1;
}

bool YGeneratorToolWindow::RestorePreset(YXMLItem& node) {
  // Nothing read before a failure is undone here. PresetRestored stands outside the guard, so its
  // own exceptions reach the caller.
  Guarded(
      "YGeneratorToolWindow::RestorePreset", [&] { StorePart(YStoreContext{0, &node}); }, [](const YException&) {});
  PresetRestored();
  return true;
}
