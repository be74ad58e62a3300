#pragma once

#include "foundation/text/YString.h"
#include "gui/controls/base/YControlServices.h"
#include "gui/controls/help/HelpWindowText.h"

// F1, Ctrl+H and the "Help" menu items of controls: the control's help as a rich-text document in
// the modal "Help" box. A help text with a mark-up error shows nothing (the reason goes to the
// log). GUI thread only.
class YRichTextHelpService final : public YControlHelpService {
 public:
  // The prelude (the help tag sets) goes in front of every help text.
  explicit YRichTextHelpService(YString prelude, YHelpPresenter present = ShowHelpInformation)
      : prelude(std::move(prelude)), present(std::move(present)) {}

  void HelpWindowText(YWindowsModule* module, std::int32_t mode, YControl* control) override;
  // The written help document has no sub-window pages yet.
  void ShowHelpSubWindow(YControl*, const YString&, const YString&, std::int32_t, bool) override {}

 private:
  YString prelude;
  YHelpPresenter present;
};
