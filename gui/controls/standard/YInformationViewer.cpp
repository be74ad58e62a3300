#include "gui/controls/standard/YInformationViewer.h"

#include "gui/controls/base/YControlFlags.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/controls/standard/YTextViewer.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

// Each pass measures the text at the width the one before placed it at.
constexpr std::int32_t kMaxExtraPasses = 3;

}  // namespace

YInformationViewer::YInformationViewer(YControl* owner, const YString& name, const YCaptionRef& caption,
                                       const YString& title, bool withOkButton, const YCaptionRef& firstButtonCaption,
                                       const YCaptionRef& secondButtonCaption)
    : YControl(YDesktop::Of(owner->GetModule()), name) {
  YControl* ownerWindow = owner->IsDesktop() ? nullptr : owner->GetWindow();
  CreateTopLevelWindow(ownerWindow, title.IsEmpty() ? YString::Literal("Information") : title, true, {0, 0}, {1, 1},
                       false);
  // Its size follows its text: one kept from another text would not fit this one.
  SetFlag(flags::kSaveWindowSize, false);
  viewer = new YTextViewer(this, YString::Literal("viewer"), YCaptionRef(caption), true);
  viewer->SetControlType(style::kLookNoBackground);
  // It fills the window: a caption row or button row wider than the text widens the text.
  viewer->SetLayoutRatio(100, 100);
  SetClientControl(viewer);
  if (withOkButton) {
    AddOkButton(0, nullptr, &firstButtonCaption, &secondButtonCaption);
  } else {
    AddCloseButton(&firstButtonCaption);
  }
}

void YInformationViewer::LayoutWindow() {
  YControl::LayoutWindow();
  // A pass may place the text at another width than it was measured at (a caption row or button
  // row that the first measure finds wider than later ones): measured again there, a few passes
  // settle it. Before it shows, the window takes the height of the lines at that width; on the
  // screen it keeps the size it has and only grows where they need it.
  for (std::int32_t pass = 0; pass < kMaxExtraPasses && viewer->TakeRelayoutRequest(); ++pass) {
    if (IsWindowShown()) {
      SetFlag(flags::kMinimalSizesValid, false);
    } else {
      GrowToMinimalSize(false);
    }
    YControl::LayoutWindow();
  }
}
