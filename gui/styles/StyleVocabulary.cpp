/*
 * Lists the look kinds' names in LookKind order, so a kind indexes its name (14 is "knob");
 * reordering either side alone breaks that.
 */
#include "gui/styles/StyleVocabulary.h"

namespace style {

const char* const kLookKindNames[kLookKindCount] = {
    "empty",      "nobackground", "window",    "panel",      "control", "display",     "editor",
    "static",     "button",       "captionbutton", "checkbox", "tracker", "vtracker",  "rotator",
    "knob",       "hscrollbar",   "vscrollbar", "edit",      "switcher", "value",      "selector",
    "progressbar", "tabset",      "menu",      "menubar"};

}  // namespace style
