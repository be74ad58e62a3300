#pragma once

#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlEvents.h"

// A control with two events of its own: after its state was restored, and when the help export
// asks for the help of the windows it opens.
class YGraphEditorBase : public YControl {
 public:
  YGraphEditorBase(YControl* parent, const YString& name) : YControl(parent, name) {}
  ~YGraphEditorBase() override;

  // The base restore, then OnRestoreEvent.
  void Restore() override;
  // Fires OnHelpExportEvent.
  void ExportSubWindowHelp(YHelpExport& help) override;

 private:
  YControlEvents ownEvents;

 public:
  YControlEvent OnRestoreEvent{ownEvents};
  YControlEventOf<YHelpExportArgs> OnHelpExportEvent{ownEvents};
};
