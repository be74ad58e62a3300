/*
 * Holds the state of a text entry and the setters that keep it consistent. The text is reached
 * through a pointer that may lead to a string outside the edit, so its length is read afresh
 * whenever an index is clamped. Setters repaint or rebuild the rows as needed, while PostChange
 * and PostEnter only queue events for user actions. ReadDefinition, CopySettingsFrom and LoadState
 * bring in state from outside, and the order of their steps matters.
 */
#include "gui/controls/standard/YEdit.h"

#include <algorithm>

#include "foundation/text/YCharacterFilter.h"
#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEditContextMenu.h"
#include "gui/controls/standard/YOnScreenKeyboard.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

YVariant TextValue(const YString& text) {
  YVariant value;
  value.SetString(text);
  return value;
}

}  // namespace

YEdit::YEdit(YControl* parent, const YString& name, const YString& initialText, bool keyboardButton)
    : YControl(parent, name), ownText(initialText) {
  SetControlType(style::kLookEdit);
  MakeScrollBars();
  // The horizontal ratio is kept and only the vertical one is set to 0.
  SetLayoutRatio(GetLayoutRatioX(), 0);
  if (keyboardButton) MakeKeyboardButton();
}

// The keyboard window goes first, then the context menu, then the rest as members do.
YEdit::~YEdit() {
  keyboardEdit = nullptr;
  keyboardWindow.reset();
  contextMenu.reset();
}

void YEdit::MakeScrollBars() {
  auto* right = new YSideLayout(this, YSideLayout::kRight);
  verticalBar = new YScrollBar(this, YString("VScrollBar"), 0, 0, 100, 0, 10);
  verticalBar->SetControlType(style::kLookVScrollBar);
  verticalBar->SetLayoutRatio(0, 100);
  auto* bottom = new YSideLayout(this, YSideLayout::kBottom);
  horizontalBar = new YScrollBar(this, YString("HScrollBar"), YScrollBar::kHorizontal, 0, 100, 0, 10);
  horizontalBar->SetControlType(style::kLookHScrollBar);
  horizontalBar->SetLayoutRatio(100, 0);
  for (YScrollBar* bar : {verticalBar, horizontalBar}) {
    // The bars stay out of the tab order, so tabbing does not stop on them. Both start hidden and
    // report to the same handler.
    bar->SetFlag(flags::kTabStop, false);
    bar->Events().Changed.AddHandler(this, &YEdit::OnScrolled);
    bar->SetVisible(false);
  }
  right->AddControl(*verticalBar);
  bottom->AddControl(*horizontalBar);
}

void YEdit::SetText(const YString& newText) {
  // An equal text returns before anything is touched, so the modified flag and the selection
  // survive.
  if (newText == *text) return;
  *text = newText;
  modified = true;
  // The new text must be in place before this clamp, and the collapse below needs the clamped
  // caret. With the caret at 8 and a new text of 3 units, caret and anchor both become 3 and the
  // end becomes -1.
  caret = Clamped(caret);
  RebuildLines();
  CollapseSelection();
  Invalidate();
}

// The upper bound is the length itself, because the caret may stand after the last unit.
std::int32_t YEdit::Clamped(std::int32_t index) const { return std::clamp(index, 0, text->GetLength()); }

std::int32_t YEdit::GetCaretPosition() const { return Clamped(caret); }

void YEdit::SetCaretPosition(std::int32_t position) {
  position = Clamped(position);
  if (position == caret) return;
  caret = position;
  Invalidate();
}

void YEdit::SetSelection(std::int32_t anchor, std::int32_t end) {
  // A negative end leaves the caret where it is. Anchor and end are stored unclamped, since
  // GetSelectionRange limits them on reading.
  if (end >= 0) SetCaretPosition(end);
  if (anchor == selectionAnchor && end == selectionEnd) return;
  selectionAnchor = anchor;
  selectionEnd = end;
  Invalidate();
}

bool YEdit::HasSelection() const {
  std::int32_t first, last;
  return GetSelectionRange(first, last);
}

// Turns the half-open selection into inclusive indexes, whichever way it was dragged. Anchor 5 and
// end 2 give first 2 and last 4 if the text is long enough. Anchor and end both 3 give first 3 and
// last 2, which counts as no selection.
bool YEdit::GetSelectionRange(std::int32_t& first, std::int32_t& last) const {
  if (selectionEnd == -1) {
    first = last = -1;
    return false;
  }
  // For an empty text this is -1, so last becomes -1 while first is raised to 0, and the result is
  // false.
  const std::int32_t top = text->GetLength() - 1;
  first = std::min(std::min(selectionAnchor, selectionEnd), top);
  last = std::min(std::max(selectionAnchor, selectionEnd) - 1, top);
  first = std::max(first, 0);
  return last >= first;
}

void YEdit::CollapseSelection() {
  // Tested before the end is reset, since only a selection that was set needs repainting away.
  if (selectionEnd != -1) Invalidate();
  selectionEnd = -1;
  // The anchor is parked at the caret, so a later ExtendSelection grows from there.
  selectionAnchor = Clamped(caret);
}

// Call it after the caret has moved: the caret becomes the moving end and the anchor stays.
// Collapsed at 4 and moved to 6, it selects indexes 4 and 5.
void YEdit::ExtendSelection() {
  if (selectionEnd == caret) return;
  selectionEnd = caret;
  Invalidate();
}

void YEdit::SetMultiLine(bool on) {
  flagBits = std::uint8_t(on ? flagBits | kMultiLine : flagBits & ~kMultiLine);
  RebuildLines();
}

void YEdit::SetReadOnly(bool on) {
  flagBits = std::uint8_t(on ? flagBits | kReadOnly : flagBits & ~kReadOnly);
  // The button exists only if the constructor was asked for one.
  if (keyboardButton != nullptr) keyboardButton->SetVisible(!on);
  Invalidate();
}

void YEdit::SetWrapLines(bool on) {
  if (on == WrapsLines()) return;
  flagBits = std::uint8_t(on ? flagBits | kWrapLines : flagBits & ~kWrapLines);
  // Until this control or its window has a native window, only the flag changes and the rows stay
  // as they are.
  if (!HasNativeWindow() && !GetWindow()->HasNativeWindow()) return;
  RebuildLines();
  Invalidate();
}

void YEdit::SetTextCentred(bool on) {
  flagBits = std::uint8_t(on ? flagBits | kCentred : flagBits & ~kCentred);
  Invalidate();
}

void YEdit::SetMaxLength(std::int32_t length) {
  // A negative limit counts as 0, which empties the text.
  length = std::max(0, length);
  if (length == maxLength) return;
  maxLength = length;
  if (text->GetLength() <= maxLength) return;
  *text = text->Mid(0, maxLength);
  // Cutting an 8-unit text to 5 moves a caret at 7 to 5. As in SetText, the clamp comes before the
  // collapse, which copies the caret into the anchor.
  caret = Clamped(caret);
  CollapseSelection();
  RebuildLines();
  Invalidate();
}

void YEdit::SetMaskCharacter(char16_t unit) {
  maskCharacter = unit;
  Invalidate();
}

void YEdit::SetHintText(const YString& hint) {
  hintText = hint;
  Invalidate();
}

// Substitutes the any-text filter for null, so callers can use the result without a test.
const YCharacterFilter& YEdit::GetEffectiveFilter() const {
  return inputFilter != nullptr ? *inputFilter : YAnyTextFilter;
}

void YEdit::SetInputFilter(const YCharacterFilter* filter) {
  if (filter == inputFilter) return;
  inputFilter = filter;
  RelayoutForFilter();
}

void YEdit::RelayoutForFilter() {
  YControl* root = GetWindow();
  if (root == nullptr || !root->HasNativeWindow()) return;
  // An edit that is itself the window lays itself out; as a child it repaints and updates the
  // placement tree instead.
  if (IsWindow()) {
    LayoutWindow();
    return;
  }
  Invalidate();
  UpdatePlacementTree();
}

void YEdit::PostChange() { Post(Events().Changed); }

// The event goes through the global queue, unlike StateRestored in LoadState, which is fired
// directly.
void YEdit::PostEnter() {
  YControlEventArgs args;
  args.control = this;
  EnterEvent.Post(&GlobalEventQueue(), args);
}

// Attributes that are absent leave their settings alone. The text is read before the caret and the
// selection, because the caret is clamped to it and SetText drops a selection.
void YEdit::ReadDefinition(YXMLItem& node) {
  YControl::ReadDefinition(node);
  if (node.HasAttribute("wraplines")) SetWrapLines(node.GetAttribute().AsBool());
  if (node.HasAttribute("readonly")) SetReadOnly(node.GetAttribute().AsBool());
  if (node.HasAttribute("multiline")) {
    const bool on = node.GetAttribute().AsBool();
    // Sets the bit directly, so unlike SetMultiLine it rebuilds no rows at this point.
    flagBits = std::uint8_t(on ? flagBits | kMultiLine : flagBits & ~kMultiLine);
  }
  if (node.HasAttribute("centertext")) SetTextCentred(node.GetAttribute().AsBool());
  if (node.HasAttribute("maxlength")) SetMaxLength(node.GetAttribute().AsInt32());
  if (node.HasAttribute("text")) SetText(node.GetAttribute().AsString());
  if (node.HasAttribute("cursorpos")) SetCaretPosition(node.GetAttribute().AsInt32());
  if (node.HasAttribute("showchar")) {
    const YString mask = node.GetAttribute().AsString();
    // Only the first unit counts, and an empty value keeps the current mask.
    if (!mask.IsEmpty()) maskCharacter = mask[0];
  }
  // Both attributes are looked up before either is read, so the values are fetched by name below
  // instead of with GetAttribute(), which is used right after a single lookup elsewhere.
  const bool hasStart = node.HasAttribute("selectionstart"), hasEnd = node.HasAttribute("selectionend");
  if (hasStart || hasEnd) {
    std::int32_t first, last;
    GetSelectionRange(first, last);
    const std::int32_t anchor = hasStart ? node.GetRequiredAttribute("selectionstart").AsInt32() : first;
    const std::int32_t end = hasEnd ? node.GetRequiredAttribute("selectionend").AsInt32() : last;
    if (anchor != selectionAnchor || end != selectionEnd) {
      // Stored directly because SetSelection would move the caret away from the position read
      // above.
      selectionAnchor = anchor;
      selectionEnd = end;
      Invalidate();
    }
  }
  if (node.HasAttribute("filter")) {
    const YString name = node.GetAttribute().AsString();
    // The names are matched without regard to case; an unknown name gives null, which admits any
    // text and replaces an earlier filter.
    const YCharacterFilter* filter = name.CompareNoCase(YString("int")) == 0     ? &YIntegerFilter
                                     : name.CompareNoCase(YString("float")) == 0 ? &YNumberFilter
                                                                                 : nullptr;
    SetInputFilter(filter);
  }
}

void YEdit::CopySettingsFrom(const YEdit& source) {
  // Must come first: it drops the selection and sets the length that the caret is clamped to, so
  // doing it later could undo the lines below.
  SetText(source.GetText());
  SetFont(source.GetFontIndex());
  caret = Clamped(source.caret);
  selectionAnchor = source.selectionAnchor;
  selectionEnd = source.selectionEnd;
  maxLength = source.maxLength;
  // Only the pointer is copied, so the filter has to outlive both edits.
  inputFilter = source.inputFilter;
  maskCharacter = source.maskCharacter;
  hintText = source.hintText;
  rows = source.rows;
  const std::uint8_t copied = kMultiLine | kCentred;
  // Only the multi-line and centred bits are taken, so this edit keeps its own read-only state.
  // With 0x03 here and 0x04 in the source the result is 0x07, and SetWrapLines then clears the
  // wrap bit to give 0x06.
  flagBits = std::uint8_t((flagBits & ~copied) | (source.flagBits & copied));
  SetWrapLines(source.WrapsLines());
  SetMinimalClientSize(source.GetMinimalClientSize());
  Invalidate();
}

bool YEdit::SaveState(YXMLItem& node) {
  YControl::SaveState(node);
  node.SetAttribute("text", TextValue(*text));
  return true;
}

// The text is replaced as it is: the caret and the rows wait for the next edit or placement.
void YEdit::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  // Writes through the pointer, so a redirected string receives the restored text. Without the
  // attribute the current text stays.
  if (node.HasAttribute("text")) *text = node.GetAttribute().AsString();
  YControlEventArgs args;
  args.control = this;
  // Fired last, so handlers already see the restored text.
  Events().StateRestored.Fire(args);
}

void YEdit::ExportHelp(YXMLItem& node) {
  YControl::ExportHelp(node);
  ExportControlHelp(
      node, "Edit",
      "Edit control provides a standard way to specify any kind of text or numeric string. It can have a limited "
      "length or a limited set of allowed characters.",
      {"<control>Shift+arrows/Home/End</control> modifies selection.",
       "<control>Ctrl+C</control> copies the selected text to the system clipboard.",
       "<control>Ctrl+V</control> pastes text from the system clipboard replacing the selected text or inserting it "
       "at the current cursor position.",
       "<control>Ctrl+A</control> selects the whole text.",
       "<control>Ctrl+Tab</control> inserts a tabulation character. This combination is provided because the Tab key "
       "alone moves the keyboard focus to the next control."});
}

YPopupMenu* YEdit::GetContextMenu() const { return contextMenu != nullptr ? contextMenu->GetContextMenu() : nullptr; }
