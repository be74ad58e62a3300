/*
 * Shows a note setting as "Off" or as number and name.
 */
#include "values/YNoteValue.h"

#include <algorithm>

#include "foundation/text/ValueTexts.h"
#include "foundation/text/YFormatter.h"
#include "values/YValueEntryAids.h"

YNoteValue::YNoteValue(std::int32_t& variable) : YIntegerValue(variable) {
  Min = -1;
  Max = 127;
  // Needs Min and Max set first: a variable of 200 gives a default of 127.
  Default = std::clamp(variable, Min, Max);
}

void YNoteValue::AddEntryAids(YValueEntryAids& aids) { aids.AddNoteChooser(); }

YString YNoteValue::TextOf(std::int32_t value) const {
  if (value < 0) return YString("Off");
  return YFormatter(YString("{0} ({1})")).ArgInt(value).ArgString(NoteNumberToText(value)).GetResult();
}
