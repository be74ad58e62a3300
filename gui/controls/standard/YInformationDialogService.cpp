/*
 * Shows a text in a modal window and turns the way it was closed into a bool. Both public methods
 * go through ShowViewer, which builds the window, runs its modal loop, frees it and compares the
 * result with 1. They differ only in the buttons they ask for and in whether the answer is handed
 * on.
 */
#include "gui/controls/standard/YInformationDialogService.h"

#include "gui/controls/base/YControlDeletionWatch.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/controls/standard/YInformationViewer.h"

namespace {

constexpr std::int32_t kAccepted = 1;

bool ShowViewer(YWindowsModule& module, YControl* owner, const YString& title, const YString& text, bool withOk,
                const YCaptionRef& first) {
  // Without an owner the module's desktop stands in. If that is null too, nothing is shown and the
  // answer is false.
  YControl* parent = owner != nullptr ? owner : YDesktop::Of(&module);
  if (parent == nullptr) return false;
  auto* viewer = new YInformationViewer(parent, YString::Literal("InformationViewer"),
                                        YCaptionRef(text, YCaption::kSingleLineCentred), title, withOk, first,
                                        YCaptionRef());
  // A host may destroy the window while its modal loop runs.
  const YControlDeletionWatch watch(*viewer);
  const std::int32_t result = viewer->ShowModal();
  if (!watch.IsDeleted()) delete viewer;
  return result == kAccepted;
}

}  // namespace

bool YInformationDialogService::ShowTextDialog(const YString& title, const YString& text, const YString& extraButton) {
  // An empty caption selects the single Close button, which also ends the loop with 1, so closing
  // by it returns true.
  if (extraButton.IsEmpty()) return ShowViewer(module, owner, title, text, false, YCaptionRef());
  return ShowViewer(module, owner, title, text, true, YCaptionRef(extraButton, YCaption::kSingleLineCentred));
}

void YInformationDialogService::ShowInformation(const YString& title, const YString& text) {
  ShowViewer(module, owner, title, text, false, YCaptionRef());
}
