/*
 * Adds a caption label and then its control to the container's last layout, creating a grid if
 * there is none, and links the control to its label.
 */
#include "gui/controls/base/YControl.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/standard/YLabel.h"

YControl* YControl::AddLabelledControl(YControl& container, const YString& text, YControl& child) {
  YLayout* layout = container.layouts.empty() ? new YGridLayout(&container, 2) : container.layouts.back();
  YString name = child.GetName();
  // A child named "Gain" gets a label named "GainLabel".
  name.Append(YString::Literal("Label"));
  auto* label = new YLabel(&container, name, YCaptionRef(text, YCaption::kSingleLineCentred));
  label->SetLayoutRatio(0, 0);
  layout->AddControl(*label);
  child.SetLayoutRatio(100, child.GetLayoutRatioY());
  child.labelControl = label;
  layout->AddControl(child);
  return label;
}
