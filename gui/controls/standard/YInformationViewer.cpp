#include "gui/controls/standard/YInformationViewer.h"

#include "gui/controls/base/YDesktop.h"
#include "gui/controls/standard/YTextViewer.h"
#include "gui/styles/StyleVocabulary.h"

YInformationViewer::YInformationViewer(YControl* owner, const YString& name, const YCaptionRef& caption,
                                       const YString& title, bool withOkButton, const YCaptionRef& firstButtonCaption,
                                       const YCaptionRef& secondButtonCaption)
    : YControl(YDesktop::Of(owner->GetModule()), name) {
  YControl* ownerWindow = owner->IsDesktop() ? nullptr : owner->GetWindow();
  CreateTopLevelWindow(ownerWindow, title.IsEmpty() ? YString::Literal("Information") : title, true, {0, 0}, {1, 1},
                       false);
  viewer = new YTextViewer(this, YString::Literal("viewer"), YCaptionRef(caption), true);
  viewer->SetControlType(style::kLookNoBackground);
  SetClientControl(viewer);
  if (withOkButton) {
    AddOkButton(0, nullptr, &firstButtonCaption, &secondButtonCaption);
  } else {
    AddCloseButton(&firstButtonCaption);
  }
}
