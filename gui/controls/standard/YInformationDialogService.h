#pragma once

#include "values/editing/YDialogService.h"

class YControl;
class YWindowsModule;

// The plug-in base's text dialogs as modal information viewers on the module's desktop; the
// other dialogs stay the headless ones. GUI thread only.
class YInformationDialogService : public YDialogService {
 public:
  explicit YInformationDialogService(YWindowsModule& module) : module(module) {}

  // The window that owns the dialogs (the editor's), which must outlive them; null: they stand alone.
  void SetOwner(YControl* window) { owner = window; }

  // With an extra button it captions "Ok" beside "Cancel"; without one the viewer has "Close".
  bool ShowTextDialog(const YString& title, const YString& text, const YString& extraButton) override;
  void ShowInformation(const YString& title, const YString& text) override;

 private:
  YWindowsModule& module;
  YControl* owner = nullptr;
};
