#pragma once

#include <functional>

#include "foundation/text/YString.h"
#include "gui/controls/base/YControlServices.h"
#include "gui/controls/help/HelpWindowText.h"

// Writes a shown window into a running help export (the export lies above the controls).
using YHelpPageExporter = std::function<void(YControl& window, YHelpExport& help, const YString& topic, std::int32_t placement)>;

// F1, Ctrl+H and the "Help" menu items of controls: the control's help as a rich-text document in
// the modal "Help" box. A help text with a mark-up error shows nothing (the reason goes to the
// log). The windows that controls show for the help export go to the exporter; without one they
// are left out. GUI thread only.
class YRichTextHelpService final : public YControlHelpService {
 public:
  // The prelude (the help tag sets) goes in front of every help text.
  explicit YRichTextHelpService(YString prelude, YHelpPresenter present = ShowHelpInformation,
                                YHelpPageExporter exporter = nullptr)
      : prelude(std::move(prelude)), present(std::move(present)), exporter(std::move(exporter)) {}

  void HelpWindowText(YWindowsModule* module, std::int32_t mode, YControl* control) override;
  void ShowHelpSubWindow(YControl& window, YHelpExport& help, const YString& topic, std::int32_t placement) override {
    if (exporter) exporter(window, help, topic, placement);
  }

 private:
  YString prelude;
  YHelpPresenter present;
  YHelpPageExporter exporter;
};
