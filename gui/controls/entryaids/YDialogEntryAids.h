#pragma once

#include "values/YValueEntryAids.h"

class YControl;
class YEdit;

// The entry aids of one "Enter new value" dialog: each goes into the dialog's content panel and
// writes into its edit. The dialog owns the aids through its controls. GUI thread only.
class YDialogEntryAids final : public YValueEntryAids {
 public:
  YDialogEntryAids(YControl* content, YEdit* edit) : content(content), edit(edit) {}

  void AddTempoSyncControl() override;
  void AddNoteKeyboard(double lowestHertz, double highestHertz) override;
  void AddNoteChooser() override;

 private:
  YControl* content;
  YEdit* edit;
};
