#pragma once

#include <functional>

#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"

class YControl;

// Shows a help document: owner is the window root of the control whose help it is.
using YHelpPresenter = std::function<void(YControl& owner, const YCaptionRef& content, const YString& title)>;

// The mark-up of a control's sub-control list: its attached objects' help, then its visible
// children's (a HelpRoot child's own list in its place); empty without ShowSubControlHelp.
YString CollectSubControlHelp(YControl& control);

// The help window's body for the control, with the control whose help it is (the window root of
// that control owns the window); empty when no help applies. A detached control's climb through
// UseParentHelp stops at its topmost parent.
YString HelpWindowBody(YControl& control, YControl*& helpOwner);

// Builds the help document (prelude + body) and shows it modally through the presenter, titled
// "Help"; returns when the presenter does. Nothing for a null control or when no help applies. A
// mark-up error raises the tokenizer's YException before anything is shown. GUI thread only.
void HelpWindowText(YControl* control, const YString& prelude, const YHelpPresenter& present);

// The framework's information box: a modal YInformationViewer with one "Close" button.
void ShowHelpInformation(YControl& owner, const YCaptionRef& content, const YString& title);
