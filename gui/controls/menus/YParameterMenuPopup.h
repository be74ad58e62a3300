#pragma once

#include <cstdint>
#include <vector>

#include "values/editing/YParameterMenuView.h"

// The plug-in's parameter menu as a modal pop-up at the control, and the parameter's help as a
// modal information box over the editor, both run through the modal runner (the help box's result
// is not read). GUI thread only.
class YParameterMenuPopup : public YParameterMenuView {
 public:
  std::int32_t ChooseParameterMenuItem(void* control, const std::vector<YParameterMenuItem>& items) override;
  void ShowParameterHelp(YPluginEditorRoot* root, const YString& markup) override;

  // Installs the process-wide instance unless a view is installed already.
  static void InstallIfNone();
};

// The text of help mark-up for a box that cannot draw it: the tags dropped, a paragraph or line
// break tag as a line break, the five standard entities decoded.
YString MarkupAsPlainText(const YString& markup);
