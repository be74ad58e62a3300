#pragma once

#include "plugin/base/YDialogService.h"

class YWindowsModule;

// The plug-in base's text dialogs as modal information viewers on the module's desktop; the
// other dialogs stay the headless ones. GUI thread only.
class YInformationDialogService : public YDialogService {
 public:
  explicit YInformationDialogService(YWindowsModule& module) : module(module) {}

  // With an extra button it captions "Ok" beside "Cancel"; without one the viewer has "Close".
  bool ShowTextDialog(const YString& title, const YString& text, const YString& extraButton) override;
  void ShowInformation(const YString& title, const YString& text) override;

 private:
  YWindowsModule& module;
};
