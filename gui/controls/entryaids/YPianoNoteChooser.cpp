/*
 * Lets the user pick a note number on a piano instead of typing it. The number at the start of the
 * edit's text selects the key when the aid is built and when its state is loaded, and a clicked
 * key rewrites the text.
 */
#include "gui/controls/entryaids/YPianoNoteChooser.h"

#include <algorithm>
#include <cstdint>

#include "foundation/text/LeadingInteger.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/ValueTexts.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YPianoKeyboard.h"

YPianoNoteChooser::YPianoNoteChooser(YControl* content, YEdit* edit) : YEntryAid(content, edit) {
  piano = new YPianoKeyboard(this, YString::Literal("Piano"), YPianoKeyboard::kZoomer);
  SetClientControl(piano);
  piano->KeyClickEvent().AddHandler(this, &YPianoNoteChooser::NoteEntryText);
  NoteEntryApply();
  PlaceInContent();
}

void YPianoNoteChooser::NoteEntryApply() {
  // An optional minus, then the digits up to the first other character.
  const std::int64_t typed = LeadingInteger(GetEdit().GetText(), 1 << 20);
  // Numbers outside the keyboard end on its outermost keys: -5 selects key 0 and 200 selects key
  // 127.
  const auto key = static_cast<std::int32_t>(std::clamp<std::int64_t>(typed, 0, YPianoKeyboard::kKeyCount - 1));
  if (key != piano->GetSelectedKey()) piano->SelectKey(key, true);
  piano->SetScrollToSelectedKey(true);
  piano->SetFlag(flags::kEnableSaveState, false);
}

void YPianoNoteChooser::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  NoteEntryApply();
}

void YPianoNoteChooser::NoteEntryText(YControlEventArgs&) {
  const std::int32_t key = piano->GetSelectedKey();
  if (key < 0) return;
  // The number comes first so that NoteEntryApply can read the text back: from "60 (...)" it takes
  // 60 and stops at the space.
  GetEdit().SetText(StartFormat(YString::Literal("{0} ({1})")).ArgInt(key).ArgString(NoteNumberToText(key)).GetResult());
}
