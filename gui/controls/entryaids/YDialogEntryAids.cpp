/*
 * Builds each requested aid into the content panel with the edit it writes to; no pointer is kept,
 * because the dialog's controls own the aids.
 */
#include "gui/controls/entryaids/YDialogEntryAids.h"

#include "gui/controls/entryaids/YNoteToFrequencyControl.h"
#include "gui/controls/entryaids/YNoteToFrequencyPiano.h"
#include "gui/controls/entryaids/YPianoNoteChooser.h"

void YDialogEntryAids::AddTempoSyncControl() { new YNoteToFrequencyControl(content, edit); }

void YDialogEntryAids::AddNoteKeyboard(double lowestHertz, double highestHertz) {
  new YNoteToFrequencyPiano(content, edit, lowestHertz, highestHertz);
}

void YDialogEntryAids::AddNoteChooser() { new YPianoNoteChooser(content, edit); }
