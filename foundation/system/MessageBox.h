#pragma once

#include "foundation/text/YString.h"

// Shows a text to the user and returns when it has been dismissed. The window system installs a
// modal warning box; until then the default writes the text to standard error.
using YMessageBoxPresenter = void (*)(const YString& text);

// Shows the text through the installed presenter. While it is shown, IsMessageBoxOpen is true.
void ShowMessageBox(const YString& text);
void ShowErrorMessage(const YString& text);

// True exactly while a box is shown: the GUI timer skips its work then, so nothing repaints or
// runs posted events underneath an open error box.
bool IsMessageBoxOpen() noexcept;

// Installs a presenter (nullptr restores the default) and returns the one it replaces.
YMessageBoxPresenter SetMessageBoxPresenter(YMessageBoxPresenter presenter) noexcept;
