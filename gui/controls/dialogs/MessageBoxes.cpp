#include "gui/controls/dialogs/MessageBoxes.h"

#include "gui/controls/base/YControlDeletionWatch.h"
#include "gui/controls/dialogs/YMessageBox.h"
#include "gui/controls/dialogs/YModalRun.h"
#include "gui/controls/standard/YInformationViewer.h"

namespace {

YCaptionRef Symbol(YMessageIcon icon) {
  return YCaption::FromMessageIcon(static_cast<std::uint32_t>(icon), 0);
}

}  // namespace

std::int32_t ShowQuestionWithThreeButtons(YControl* parent, const YCaptionRef& message, const YString& first,
                                          const YString& second, const YString& third, std::int32_t defaultIndex,
                                          const YString& title) {
  YMessageBox box(parent, title.IsEmpty() ? YString::Literal("Question") : title, message,
                  Symbol(YMessageIcon::kQuestion), 3, defaultIndex);
  box.SetButton(0, first, 1);
  box.SetButton(1, second, 2);
  box.SetButton(2, third, 3);
  return RunModal(box);
}

void ShowMessageWithButton(YControl* parent, const YString& title, const YString& text, YMessageIcon icon,
                           const YString& button) {
  YMessageBox box(parent, title, YCaptionRef(text, YCaption::kSingleLineCentred), Symbol(icon), 1, 0);
  box.SetButton(0, button, 1);
  RunModal(box);
}

std::int32_t AskYesNo(YControl* parent, const YCaptionRef& question) {
  YMessageBox box(parent, YString::Literal("Question"), question, Symbol(YMessageIcon::kQuestion), 2, 0);
  box.SetButton(0, YString::Literal("Yes"), 1);
  box.SetButton(1, YString::Literal("No"), 2);
  return RunModal(box);
}

bool ShowHelpViewer(YControl* owner, const YCaptionRef& caption, const YString& title, bool withOkButton,
                    const YCaptionRef& firstButtonCaption, const YCaptionRef& secondButtonCaption) {
  auto* viewer = new YInformationViewer(owner, YString::Literal("help"), caption, title, withOkButton,
                                        firstButtonCaption, secondButtonCaption);
  viewer->SetMinimalClientSize({500, 250});
  // A host may destroy the window while its modal loop runs.
  const YControlDeletionWatch watch(*viewer);
  const std::int32_t result = RunModal(*viewer);
  if (!watch.IsDeleted()) delete viewer;
  return result == 1;
}
