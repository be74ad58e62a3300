#include "gui/controls/entryaids/YPianoNoteChooser.h"

#include <algorithm>
#include <cstdint>

#include "foundation/text/YFormatter.h"
#include "foundation/text/ValueTexts.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YPianoKeyboard.h"

namespace {

// An optional minus, then the digits up to the first other character; large numbers saturate.
std::int32_t LeadingInteger(const YString& text) {
  std::int32_t i = 0;
  const bool negative = text.GetLength() > 0 && text[0] == u'-';
  if (negative) ++i;
  std::int64_t number = 0;
  for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    number = std::min<std::int64_t>(number * 10 + (text[i] - u'0'), 1 << 20);
  return static_cast<std::int32_t>(negative ? -number : number);
}

}  // namespace

YPianoNoteChooser::YPianoNoteChooser(YControl* content, YEdit* edit) : YEntryAid(content, edit) {
  piano = new YPianoKeyboard(this, YString::Literal("Piano"), YPianoKeyboard::kZoomer);
  SetClientControl(piano);
  piano->KeyClickEvent().AddHandler(this, &YPianoNoteChooser::NoteEntryText);
  NoteEntryApply();
  PlaceInContent();
}

void YPianoNoteChooser::NoteEntryApply() {
  const std::int32_t key = std::clamp(LeadingInteger(GetEdit().GetText()), 0, YPianoKeyboard::kKeyCount - 1);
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
  GetEdit().SetText(StartFormat(YString::Literal("{0} ({1})")).ArgInt(key).ArgString(NoteNumberToText(key)).GetResult());
}
