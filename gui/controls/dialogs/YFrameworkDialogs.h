#pragma once

#include <memory>

#include "foundation/system/MessageBox.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/controls/standard/YInformationDialogService.h"
#include "gui/controls/standard/YTextEntryService.h"

class YWindowsModule;

// The framework's own windows behind every dialog seam of the lower layers while it lives: the
// foundation's ownerless message box (a box with "Ok"), the control base's error and question
// boxes, the plug-in base's dialogs and the value editors' text entry. Made once the module's GUI
// runs; destroying it puts back what it replaced. GUI thread only, but for the message box, which
// a worker thread may show: it is logged and shown on the GUI thread later, and the worker does
// not wait.
class YFrameworkDialogs : public YInformationDialogService, public YControlDialogService, public YTextEntryService {
 public:
  explicit YFrameworkDialogs(YWindowsModule& module);
  ~YFrameworkDialogs() override;
  YFrameworkDialogs(const YFrameworkDialogs&) = delete;
  YFrameworkDialogs& operator=(const YFrameworkDialogs&) = delete;

  void ShowErrorBox(YControl* owner, const YString& text) override;
  std::int32_t AskQuestion(YControl* owner, const YCaptionRef& question) override;
  bool ShowEditDialogMultiLine(const YString& title, YString& text) override;
  std::unique_ptr<YTextEntryDialog> CreateTextEntry(const YTextEntryRequest& request) override;

  // The presenter installed for ShowMessageBox.
  static void PresentMessageBox(const YString& text);

 private:
  YControl* GetParent(YControl* owner) const;

  YWindowsModule& module;
  YControlDialogService* previousControlDialogs;
  YDialogService* previousDialogs;
  YTextEntryService* previousTextEntry;
  YMessageBoxPresenter previousPresenter;
};
