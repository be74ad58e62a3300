/*
 * Runs a modal colour editor from a click and mirrors its colour into the button. Click stays
 * inside ShowModal while the editor's Changed event reaches OnEditorChanged, so either object can
 * be destroyed before it returns. A null openEditor reports the loss of the editor, and a flag on
 * Click's stack the loss of the button.
 */
#include "gui/controls/colors/YColorSelectButton.h"

#include "gui/controls/base/YDesktop.h"
#include "gui/controls/colors/YColorEditor.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

constexpr std::int32_t kCaptionNormal = 2;

}  // namespace

YColorSelectButton::~YColorSelectButton() {
  if (destroyedWhileOpen != nullptr) *destroyedWhileOpen = true;
}

void YColorSelectButton::Click(YPoint position) {
  // Clicks that arrive while the window is open (a script, a key) open no second one.
  if (openEditor != nullptr) return;
  YColorButton::Click(position);
  const std::uint32_t before = GetColor();

  auto* editor = new YColorEditor(YDesktop::Of(GetModule()), YString::Literal("ColorEditor"));
  openEditor = editor;
  editor->Events().Destroyed.AddHandler(this, &YColorSelectButton::OnEditorDestroyed);
  editor->AddOkButton(0);
  editor->CreateTopLevelWindow(GetWindow(), YString::Literal("Select a color"), true, {}, {}, false);
  editor->SetControlType(style::kLookWindow);
  editor->SetCaptionType(kCaptionNormal);
  editor->LayoutWindow();
  // Loaded before the Changed handler is attached, so the starting colour cannot come back as an
  // edit.
  editor->NotifyChange(YValueLink<std::uint32_t>(before), true, true);
  editor->Events().Changed.AddHandler(this, &YColorSelectButton::OnEditorChanged);

  bool destroyed = false;
  destroyedWhileOpen = &destroyed;
  const std::int32_t result = editor->ShowModal();
  // The button is gone here, so no member may be touched; that is why the flag is a local
  // variable.
  if (destroyed) return;
  destroyedWhileOpen = nullptr;

  // A window destroyed while it ran (its owner went) ends as cancelled.
  const bool kept = result == 1 && openEditor != nullptr;
  SetColor(kept ? openEditor->GetComponentColor() : before);
  Post(Events().Changed);
  // The colour was read above, before the editor goes. If OnEditorDestroyed has already cleared
  // the pointer, deleting null does nothing.
  delete openEditor;
  openEditor = nullptr;
}

std::int32_t YColorSelectButton::OnEditorChanged(YControlEventArgs& args) {
  if (args.control == nullptr || openEditor == nullptr) return 0;
  SetColor(openEditor->GetComponentColor());
  Post(Events().Changed);
  return 0;
}

std::int32_t YColorSelectButton::OnEditorDestroyed(YControlEventArgs&) {
  openEditor = nullptr;
  return 0;
}
