/*
 * Builds the button row along the bottom of a dialog. AddOkButton and AddCloseButton first create
 * a bottom layout, which AddDialogButton then finds as the last one and fills. Only after that is
 * the layout moved to the front, so buttons must be added before the rotation.
 */
#include <algorithm>

#include "gui/controls/base/YControl.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"

namespace {

// A wide caption replaces the short one only when it shows something.
void SetWideCaptionWithContent(YButton& button, const YCaptionRef* caption) {
  if (caption == nullptr) return;
  const YCaption& wide = caption->Get();
  // An icon, custom painter or markup counts as content even when the caption's text is empty.
  const bool content = (wide.ContentFlags & (YCaption::kHasIcon | YCaption::kCustomPainter | YCaption::kMarkup)) != 0 ||
                       !YCaption::GetText(*caption).IsEmpty();
  if (content) button.SetWideCaption(*caption);
}

}  // namespace

YButton* YControl::AddDialogButton(const YCaptionRef& caption, std::int32_t modalValue, bool isDefault) {
  auto* button = new YButton(this, YString(), caption);
  button->SetMinimalClientSize({button->GetMinimalClientSize().width, 24});
  button->SetModalValue(modalValue);
  if (isDefault) button->MakeDefault();
  // Without a layout the button is still created, but it is placed in none.
  if (!layouts.empty()) layouts.back()->AddControl(*button);
  return button;
}

// A defaultSelector of 0 makes Ok the default, 1 makes it Cancel, and other values neither. Cancel
// is returned, while Ok is handed out through okButton, which may be null.
YButton* YControl::AddOkButton(std::int32_t defaultSelector, YButton** okButton, const YCaptionRef* okWideCaption,
                               const YCaptionRef* cancelWideCaption) {
  new YSideLayout(this, YSideLayout::kBottom);
  YButton* ok = AddDialogButton(YCaptionRef("Ok", YCaption::kSingleLineCentred), 1, defaultSelector == 0);
  if (okButton != nullptr) *okButton = ok;
  SetWideCaptionWithContent(*ok, okWideCaption);
  YButton* cancel = AddDialogButton(YCaptionRef("Cancel", YCaption::kSingleLineCentred), 2, defaultSelector == 1);
  SetWideCaptionWithContent(*cancel, cancelWideCaption);
  // Laid out first, the row takes the bottom edge of the whole control.
  std::rotate(layouts.begin(), layouts.end() - 1, layouts.end());
  return cancel;
}

YButton* YControl::AddCloseButton(const YCaptionRef* wideCaption) {
  new YSideLayout(this, YSideLayout::kBottom);
  YButton* close = AddDialogButton(YCaptionRef("Close", YCaption::kSingleLineCentred), 1, true);
  SetWideCaptionWithContent(*close, wideCaption);
  // With layouts A, B and the new row, the rotation gives row, A, B. B is last again, so later
  // controls added to the last layout go there and not into the row.
  std::rotate(layouts.begin(), layouts.end() - 1, layouts.end());
  return close;
}
