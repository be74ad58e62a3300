#pragma once

#include "gui/controls/entryaids/YEntryAid.h"

class YPianoKeyboard;
struct YControlEventArgs;

// The piano under a note number: a key writes "{0} ({1})", its number and its name ("60 (C4)");
// the key of the edit's leading number is selected when the aid is built.
class YPianoNoteChooser : public YEntryAid {
 public:
  YPianoNoteChooser(YControl* content, YEdit* edit);

  void OnKeySelected(YControlEventArgs& args);
  YPianoKeyboard& GetPiano() const { return *piano; }

 private:
  YPianoKeyboard* piano = nullptr;
};
