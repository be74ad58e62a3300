/*
 * Adds a label, a size measured by the style and a text entry zone to a value control. The label
 * is replaced as a whole under the text lock, and GetLabelCaption copies it under the same lock,
 * so a reader on another thread gets either the old caption or the new one.
 */
#include "gui/controls/standard/YKnob.h"

#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/standard/ControlHitTest.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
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
  // Set after AdjustCaption, so the label is centred whatever alignment the caller's caption had.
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

void YKnob::GetContentSize(std::int32_t& width, std::int32_t& height) {
  width = 0;
  height = 0;
  if (YStyle* scaled = GetStyle()) scaled->MeasureKnobTexts(*this, width, height);
}

void YKnob::ExportHelp(YXMLItem& node) {
  YValueControl::ExportHelp(node);
  SetControlHelpNames(node, "Knob", "Knob simulates physical knobs used to edit various values.");
}

// In a control 100 wide and 30 high, x from 31 on is the text entry zone and x up to 30 belongs to
// the knob.
bool YKnob::IsTextEntryZone(YPoint point) { return point.x > GetSize().height && InsideRect(GetClientRect(), point); }
