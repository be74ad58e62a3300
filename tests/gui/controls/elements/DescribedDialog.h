#pragma once

// A whole dialog written in the GUI description language: a text, Ok and Cancel, a grid of six
// labelled knobs and a selector of three items, for the goldens, the Xvfb window and the fuzz
// corpus.
#include <memory>

#include "gui/controls/base/YControl.h"
#include "gui/styles/StyleVocabulary.h"
#include "tests/gui/controls/description/DescriptionCreators.h"

inline constexpr const char* kDescribedDialog =
    "<dialog>"
    "<top><multilinestatic id='Text' text='Six bands shape the signal.'/></top>"
    "<bottom><container id='Buttons'><horizontal>"
    "<button id='Cancel' text='Cancel'/><button id='Ok' text='Ok'/>"
    "</horizontal></container></bottom>"
    "<bottom><selector id='Mode'><item>Peak</item><item>Shelf</item><item>Notch</item></selector></bottom>"
    "<grid columns='3'>"
    "<knob id='Low' label='Low'><value type='double' value='0.2'/></knob>"
    "<knob id='LowMid' label='Low mid'><value type='double' value='0.4'/></knob>"
    "<knob id='Mid' label='Mid'><value type='double' value='0.5'/></knob>"
    "<knob id='HighMid' label='High mid'><value type='double' value='0.6'/></knob>"
    "<knob id='High' label='High'><value type='double' value='0.8'/></knob>"
    "<knob id='Air' label='Air'><value type='double' value='1'/></knob>"
    "</grid>"
    "</dialog>";

inline constexpr YSize kDescribedDialogSize{420, 300};

// The dialog read into a new top-level control under the desktop; the caller creates its native
// window and lays it out.
inline std::unique_ptr<YControl> ReadDescribedDialog(YControl* desktop) {
  auto window = std::make_unique<YControl>(desktop, YString::Literal("Described"));
  window->SetControlType(style::kLookWindow);
  window->ReadDefinition(*Description(kDescribedDialog));
  return window;
}
