#pragma once

#include <cstdint>

#include "gui/controls/entryaids/YEntryAid.h"

class YPianoKeyboard;
class YXMLItem;
struct YControlEventArgs;

// The piano under a note number (the note picker of the value-entry panel): a key writes "{0}
// ({1})", its number and its name ("69 (A4)"); the edit's leading number selects the key when the
// aid is built and when the panel's state is restored. The edit carries the note, so the piano
// saves no state of its own.
class YPianoNoteChooser : public YEntryAid {
 public:
  YPianoNoteChooser(YControl* content, YEdit* edit);

  // The click handler of the piano: the selected key's text into the edit.
  void NoteEntryText(YControlEventArgs& args);
  // The edit's optional '-' and leading digits, limited to 0 .. 127 (no digits: 0), select the key
  // and scroll it into view.
  void NoteEntryApply();
  void LoadState(YXMLItem& node) override;
  YPianoKeyboard& GetPiano() const { return *piano; }

 private:
  YPianoKeyboard* piano = nullptr;
};
