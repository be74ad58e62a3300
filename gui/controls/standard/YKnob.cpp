#include "gui/controls/standard/YKnob.h"

#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"

YKnob::YKnob(YControl* parent, const YString& name, YValue* value, bool ownsValue)
    : YValueControl(parent, name, value, ownsValue), label(std::make_unique<YCaptionRef>()) {
  SetControlType(style::kLookKnob);
  SetFlag(flags::kRepaintsOnHover, true);
  SetLayoutRatio(100, 0);
}

void YKnob::SetLabel(const YCaptionRef& caption) {
  TextLockHold hold(*this);
  label = std::make_unique<YCaptionRef>(caption);
  AdjustCaption(*label);
  label->Edit().Alignment = kCentredSingleLine;
  Invalidate();
}

YCaptionRef YKnob::GetLabelCaption() {
  TextLockHold hold(*this);
  return *label;
}

void YKnob::ReadDefinition(YXMLItem& node) {
  YValueControl::ReadDefinition(node);
  if (node.HasAttribute("label"))
    SetLabel(YCaptionRef(node.GetAttribute().AsString(), YCaption::kSingleLineCentred));
}
