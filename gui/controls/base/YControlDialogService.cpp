#include "gui/controls/base/YControlDialogService.h"

#include "foundation/system/Diagnostics.h"

namespace {

YControlDialogService* installed = nullptr;

}  // namespace

YControlDialogService* GetControlDialogService() { return installed; }

void SetControlDialogService(YControlDialogService* service) { installed = service; }

void ShowErrorBox(YControl* owner, const YString& text) {
  if (installed != nullptr) return installed->ShowErrorBox(owner, text);
  LogDiagnostic(text);
}

std::int32_t AskQuestion(YControl* owner, const YCaptionRef& question) {
  if (installed != nullptr) return installed->AskQuestion(owner, question);
  LogDiagnostic(YCaption::GetText(question));
  return 1;
}
