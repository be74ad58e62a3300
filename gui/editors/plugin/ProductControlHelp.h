#pragma once

#include "foundation/text/YString.h"

class YControl;
class YMultiParameter;

// The help texts the product editor gives its controls, so that F1 over any of them tells what it
// does, what values it takes and how it is used.

// What the button of a command word does and how it is clicked; empty for a word with no command.
YString CommandControlHelp(const YString& word);

// A control over a multiparameter: the multiparameter's own help, its values (lowest to highest,
// the banks, or the switch's two states) and the control's own lines on its use. A meter, which
// nothing edits, is said to be one where the pointer can reach it. Empty when the multiparameter has no help and is no meter.
YString MultiParameterControlHelp(YMultiParameter& multiParameter, YControl& control);
