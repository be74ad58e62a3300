#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"

class YControl;
class YMessageBox;

// The standard bitmaps a message box's symbol names.
enum class YMessageIcon : std::uint32_t { kYes, kNo, kNotice, kQuestion, kExclamation };

// A modal question with three buttons: 1, 2 or 3 for the button pressed, else what the modal run
// returned. An empty title reads "Question". GUI thread only.
std::int32_t ShowQuestionWithThreeButtons(YControl* parent, const YCaptionRef& message, const YString& first,
                                          const YString& second, const YString& third, std::int32_t defaultIndex,
                                          const YString& title);

// A modal box with one button, titled as given, that ends with 1.
void ShowMessageWithButton(YControl* parent, const YString& title, const YString& text, YMessageIcon icon,
                           const YString& button);

// The framework's message boxes, each modal over the parent with the busy cursor off meanwhile.
// An empty title reads "Error", "Question" or "Information".
// The error symbol, the message and "Close" with the "close" icon.
void ShowErrorBox(YControl* parent, const YCaptionRef& message, const YString& title);
// The question symbol, the message, "Yes" (ending it with 3) and "No" (4), the default and focused
// one "Yes" when yesIsDefault, else "No". Escape does not close it; true only for "Yes".
bool AskQuestion(YControl* parent, const YCaptionRef& message, bool yesIsDefault, const YString& title);
// The information symbol, the message and "Close".
void ShowInformation(YControl* parent, const YCaptionRef& message, const YString& title);
// The three boxes as they show, for a caller that runs them itself.
std::unique_ptr<YMessageBox> MakeErrorBox(YControl* parent, const YCaptionRef& message, const YString& title);
std::unique_ptr<YMessageBox> MakeQuestionBox(YControl* parent, const YCaptionRef& message, bool yesIsDefault,
                                             const YString& title);
std::unique_ptr<YMessageBox> MakeInformationBox(YControl* parent, const YCaptionRef& message, const YString& title);

// The information viewer ("help", at least 500 x 250) run modally; true when it ended with 1.
bool ShowHelpViewer(YControl* owner, const YCaptionRef& caption, const YString& title, bool withOkButton,
                    const YCaptionRef& firstButtonCaption, const YCaptionRef& secondButtonCaption);
