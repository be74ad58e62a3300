#include "gui/controls/dialogs/MessageBoxes.h"

#include "gui/controls/base/YControlDeletionWatch.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/controls/dialogs/YMessageBox.h"
#include "gui/controls/dialogs/YModalRun.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YInformationViewer.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

// The modal values the boxes end with.
constexpr std::int32_t kClosed = 1;
constexpr std::int32_t kYes = 3;
constexpr std::int32_t kNo = 4;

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

std::unique_ptr<YMessageBox> MakeErrorBox(YControl* parent, const YCaptionRef& message, const YString& title) {
  auto box = std::make_unique<YMessageBox>(parent, title.IsEmpty() ? YString::Literal("Error") : title, message,
                                           Symbol(YMessageIcon::kExclamation), 1, 0);
  box->GetButton(0)->SetText(YCaption::FromTextAndIcon("Close", style::kIconClose, YCaption::kIconLeft));
  box->GetButton(0)->SetModalValue(kClosed);
  return box;
}

std::unique_ptr<YMessageBox> MakeQuestionBox(YControl* parent, const YCaptionRef& message, bool yesIsDefault,
                                             const YString& title) {
  auto box = std::make_unique<YMessageBox>(parent, title.IsEmpty() ? YString::Literal("Question") : title, message,
                                           Symbol(YMessageIcon::kQuestion), 2, yesIsDefault ? 0 : 1);
  box->SetButton(0, YString::Literal("Yes"), kYes);
  box->SetButton(1, YString::Literal("No"), kNo);
  // Only a button answers: Escape would answer for the user.
  box->SetFlag(flags::kCloseOnEscape, false);
  return box;
}

std::unique_ptr<YMessageBox> MakeInformationBox(YControl* parent, const YCaptionRef& message, const YString& title) {
  auto box = std::make_unique<YMessageBox>(parent, title.IsEmpty() ? YString::Literal("Information") : title, message,
                                           Symbol(YMessageIcon::kNotice), 1, 0);
  box->SetButton(0, YString::Literal("Close"), kClosed);
  return box;
}

void ShowErrorBox(YControl* parent, const YCaptionRef& message, const YString& title) {
  RunModal(*MakeErrorBox(parent, message, title));
}

bool AskQuestion(YControl* parent, const YCaptionRef& message, bool yesIsDefault, const YString& title) {
  return RunModal(*MakeQuestionBox(parent, message, yesIsDefault, title)) == kYes;
}

void ShowInformation(YControl* parent, const YCaptionRef& message, const YString& title) {
  RunModal(*MakeInformationBox(parent, message, title));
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
