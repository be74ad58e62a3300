/*
 * Fires this control's two own events with the control itself (and, for help, the caller's export
 * object) as arguments; the destructor detaches both.
 */
#include "gui/editors/graph/YGraphEditorBase.h"

YGraphEditorBase::~YGraphEditorBase() {
  OnHelpExportEvent.Detach();
  OnRestoreEvent.Detach();
}

void YGraphEditorBase::Restore() {
  YControl::Restore();
  YControlEventArgs args;
  args.control = this;
  OnRestoreEvent.Fire(args);
}

void YGraphEditorBase::ExportSubWindowHelp(YHelpExport& help) {
  YHelpExportArgs args;
  args.control = this;
  args.help = &help;
  OnHelpExportEvent.Fire(args);
}
