/*
 * Turns off the tab stop and state repaints for both kinds of panel; the background choice decides
 * the look and whether help comes from the parent.
 */
#include "gui/controls/standard/YPanel.h"

#include "gui/styles/StyleVocabulary.h"

YPanel::YPanel(YControl* parent, const YString& name, bool background) : YControl(parent, name) {
  SetFlag(flags::kTabStop, false);
  SetFlag(flags::kNoStateRepaint, true);
  if (background) {
    SetControlType(style::kLookPanel);
  } else {
    SetControlType(style::kLookEmpty);
    SetFlag(flags::kHelpRoot, true);
    SetFlag(flags::kUseParentHelp, true);
  }
}
