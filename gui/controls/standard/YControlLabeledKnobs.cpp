// The labelled-knob helpers of YControl: they build knobs, so they live with them.
#include "foundation/system/YException.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/standard/YKnob.h"
#include "values/YValue.h"

// Adds the knob to the last layout, or to a new grid when the control has none, where
// AddLabeledKnob would throw instead.
YKnob* YControl::AddLabeledEditor(const YCaptionRef& caption, const YString& name, YValue* value, bool ownsValue) {
  auto* knob = new YKnob(this, name, value, ownsValue);
  knob->SetLabel(caption);
  YLayout* layout = layouts.empty() ? new YGridLayout(this, 2) : layouts.back();
  layout->AddControl(*knob);
  layout->SetSpan(*knob, 2, 1);
  return knob;
}

// Creates and labels the knob but adds it to no layout; that is left to the caller.
YKnob* YControl::CreateLabeledKnob(YControl* parent, const YString& label, const YString& name, YValue* value,
                                   bool ownsValue) {
  auto* knob = new YKnob(parent, name, value, ownsValue);
  knob->SetLabel(YCaptionRef(label, YCaption::kSingleLineCentred));
  return knob;
}

YKnob* YControl::AddLabeledKnob(const YString& label, const YString& name, YValue* value, bool ownsValue) {
  // Checked before the knob exists, so a failure leaves no stray child behind. No knob has taken
  // the value yet, so an owned one is deleted here; otherwise it stays with the caller.
  if (layouts.empty()) {
    if (ownsValue) delete value;
    throw YException(YString::Literal("A labelled knob needs a layout to go into."), 1);
  }
  YKnob* knob = CreateLabeledKnob(this, label, name, value, ownsValue);
  layouts.back()->AddControl(*knob);
  return knob;
}
