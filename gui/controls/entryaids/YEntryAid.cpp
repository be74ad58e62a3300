#include "gui/controls/entryaids/YEntryAid.h"

#include "gui/controls/layouts/YSideLayout.h"
#include "gui/styles/StyleVocabulary.h"

// The aid itself takes no tab stop and leaves cursor and help to its parent.
YEntryAid::YEntryAid(YControl* content, YEdit* edit)
    : YControl(content, YString::Literal("NoteToFrequency")), content(content), edit(edit) {
  SetFlag(flags::kTabStop, false);
  SetFlag(flags::kTakesParentCursor, true);
  SetFlag(flags::kUseParentHelp, true);
  SetControlType(style::kLookEmpty);
}

// Derived constructors call this last, when their children exist, because it may lay out the whole
// window at once.
void YEntryAid::PlaceInContent() {
  auto* layout = new YSideLayout(content, YSideLayout::kTop);
  layout->AddControl(*this);
  YControl* window = content->GetWindow();
  if (window != nullptr && window->HasFlag(flags::kLaidOut)) window->LayoutWindow();
}
