#pragma once

#include "gui/controls/base/YControl.h"

class YEdit;

// The common part of the aids under the edit of the "Enter new value" dialog: a control named
// "NoteToFrequency" in the dialog's content panel, placed by a top side layout of its own there,
// that writes its result into the dialog's edit as if typed. GUI thread only.
class YEntryAid : public YControl {
 public:
  YEntryAid(YControl* content, YEdit* edit);

  YEdit& GetEdit() const { return *edit; }

 protected:
  // The last step of building: the new top side layout of the content panel places the aid, and
  // the dialog's window is laid out again when its layout is valid.
  void PlaceInContent();

 private:
  YControl* content;
  YEdit* edit;
};
