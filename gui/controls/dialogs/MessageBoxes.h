#pragma once

#include <cstdint>

#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"

class YControl;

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

// A modal yes/no question titled "Question": 1 for yes, 2 for no.
std::int32_t AskYesNo(YControl* parent, const YCaptionRef& question);

// The information viewer ("help", at least 500 x 250) run modally; true when it ended with 1.
bool ShowHelpViewer(YControl* owner, const YCaptionRef& caption, const YString& title, bool withOkButton,
                    const YCaptionRef& firstButtonCaption, const YCaptionRef& secondButtonCaption);
