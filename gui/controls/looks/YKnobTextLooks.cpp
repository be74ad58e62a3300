/*
 * Finds the room a knob's label needs and raises the caller's width and height to it. The look's
 * font and case are set on the editor itself for the measurement and put back afterwards, which is
 * why the const is cast away.
 */
#include <algorithm>

#include "gui/controls/base/YControl.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/controls/standard/YValueEditor.h"
#include "gui/styles/YTexturedStyle.h"

namespace {

// The text lock of a value editor for a scope.
class TextLock {
 public:
  explicit TextLock(YValueEditor& editor) : lock(editor.GetTextLock()) { lock.Lock(true, false); }
  ~TextLock() { lock.Unlock(false); }
  TextLock(const TextLock&) = delete;
  TextLock& operator=(const TextLock&) = delete;

 private:
  YCriticalSection& lock;
};

}  // namespace

// The sizes only ever grow: 40 x 12 with a label of 55 x 10 becomes 55 x 12. A control that is no
// value editor leaves them unchanged, and the value text is not measured.
void YStandardControlLooks::MeasureKnobTexts(YTexturedStyle& style, const YStyledControl& styled, std::int32_t& width,
                                             std::int32_t& height) {
  auto* editor = dynamic_cast<YValueEditor*>(const_cast<YStyledControl*>(&styled));
  if (editor == nullptr) return;
  const YKnobLook& look = editor->GetLookKind() == style::kLookRotator ? style.GetLooks().rotator : style.GetLooks().knob;
  editor->UpdateCaption();
  const YCaptionRef label = editor->GetLabelCaption();
  // Measured with the style asked, the instance for the control's window.
  YDrawerToYBitmap drawer(&style, editor, nullptr);
  drawer.SetStateFlags(editor->GetDrawState());
  const std::int32_t keptFont = editor->GetFontIndex();
  const bool keptUpper = editor->HasFlag(flags::kUpperCase);
  YSize measured;
  {
    TextLock lock(*editor);
    // The same rule as when painting, so the label is measured in the case it is drawn in.
    editor->SetFlag(flags::kUpperCase, keptUpper && look.uppercasename);
    editor->SetFont(look.fontlabel);
    measured = YCaption::GetSize(label, drawer);
  }
  editor->SetFont(keptFont);
  editor->SetFlag(flags::kUpperCase, keptUpper);
  width = std::max(width, measured.width);
  height = std::max(height, measured.height);
}
