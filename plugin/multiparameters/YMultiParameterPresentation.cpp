/*
 * Turns a multiparameter's settings and value into what an editor shows: help text, names, group
 * titles, step counts, selector entries and extra entry controls. The text methods work on copies
 * of Info, Name and Group, so the stored strings keep their markers. Mode and GUIEditorMode choose
 * most branches, and FillSelector takes its captions from the formatted value or from the bank
 * names accordingly. SetNormalizedValue is the one method here that changes the value.
 */
#include <cmath>
#include <cstdint>

#include "foundation/math/LogFrequencyRange.h"
#include "foundation/math/Rounding.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/text/YCaptionContentMaker.h"
#include "foundation/text/YFormatter.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "values/YCaptionListValue.h"
#include "values/YNumericValue.h"
#include "values/YValueEntryAids.h"

namespace {

bool IsListEditorMode(std::int32_t mode) {
  return mode >= YMultiParameter::kFirstListEditorMode && mode <= YMultiParameter::kLastListEditorMode;
}

bool Contains(const YString& text, char16_t unit) {
  for (std::int32_t i = 0; i < text.GetLength(); ++i)
    if (text[i] == unit) return true;
  return false;
}

// k modulo count, never negative.
std::int32_t Wrapped(std::int32_t k, std::int32_t count) {
  // The remainder takes the sign of k, so -1 with a count of 4 gives -1 and then 3. The count must
  // not be zero.
  const std::int32_t r = k % count;
  return r < 0 ? r + count : r;
}

YCaptionRef ItemCaption(const YString& text) { return YCaptionRef(text, YCaption::kSingleLineCentred); }

}  // namespace

YString YMultiParameter::GetHelpText() const {
  YString text(Info);
  // In the order editors only the part of Info from the first "<" on is help; without one there is
  // none.
  if (GUIEditorMode == kOrderEditorMode || GUIEditorMode == kOrderBigEditorMode) {
    const std::int32_t markup = text.Find(YString("<"), 0);
    if (markup < 0) return YString();
    text = text.Mid(markup, text.GetLength());
  }
  // A leading "#" makes the rest a key into the library's texts, and the text found there still
  // goes through the markup check below.
  if (text.GetLength() > 0 && text[0] == u'#') text = YLibraryGlobals::Get().GetText(text.Mid(1, text.GetLength()));
  if (Contains(text, u'<') && Contains(text, u'>')) return text;
  // The pair goes first; replaced one by one, its two characters would give two paragraph breaks.
  text.ReplaceAll(YString("\r\n"), YString("<p>"));
  text.ReplaceAll(u'\n', YString("<p>"));
  text.ReplaceAll(u'\r', YString("<p>"));
  return text;
}

YString YMultiParameter::GetQualifiedName(bool longForm) const {
  if (Name.IsEmpty()) return YString();
  YString name;
  if (longForm) {
    if (!Group.IsEmpty()) {
      name = Group;
      name.Append(YString(" -> "));
    }
    name.Append(Name);
    return name;
  }
  // A leading "*" hides the name in the short form only; the long form above returns it, star
  // included.
  if (Name[0] == u'*') return YString();
  name = Name;
  if (!Group.IsEmpty()) {
    name.Append(YString(" ("));
    name.Append(Group);
    name.Append(u')');
  }
  return name;
}

std::int32_t YMultiParameter::GetStepCount() const {
  if (Mode == Switch || Mode == Trigger) return 2;
  // A cyclic list has one more step because its end is the first bank again: 4 banks give 5
  // positions, 0, 0.25, 0.5, 0.75 and 1, the last wrapping to bank 0.
  if (Mode == Banks && IsListEditorMode(GUIEditorMode)) return GetBankCount() + (CyclicMode ? 1 : 0);
  if (IsStepless()) return 0;
  const std::int32_t steps = StepCount.Value.Get();
  return steps >= 3 ? steps : 0;
}

bool YMultiParameter::IsContinuous() const {
  if (Mode == Switch || Mode == Trigger) return false;
  return !(Mode == Banks && IsListEditorMode(GUIEditorMode));
}

bool YMultiParameter::SetNormalizedValue(double x) {
  // A change below 1e-8 counts as none: it returns false before SwitchPosition is touched.
  if (std::fabs(GetBoundValue() - x) < 1e-8) return false;
  // Without a ramp time the switch follows at once.
  if (SwitchTime.GetEdited() <= 1e-10) RelaxedStore(SwitchPosition, x);
  return Value.YFormattedParameterOf<YMultiParameterDoubleValue>::SetNormalized(x);
}

YString YMultiParameter::GetGroupTitle() const {
  // Only what follows the first "#" is the title, so "2#Tone" shows "Tone".
  const std::int32_t hash = Group.Find(YString("#"), 0);
  return hash < 0 ? Group : Group.Mid(hash + 1, Group.GetLength());
}

// Items that are already filled stay as they are and the caller gets its own value back. Otherwise
// the captions are built into items and a new list value replaces the one passed in.
std::unique_ptr<YCaptionListValue> YMultiParameter::FillSelector(std::vector<YCaptionRef>& items,
                                                                 std::unique_ptr<YCaptionListValue> value) {
  if (!items.empty()) return value;
  std::int32_t current;
  std::int32_t defaultIndex;
  if (Mode != Banks) {
    const std::int32_t n = StepCount.Value.Get();
    // At least two entries keep the divisor count - 1 above zero; a StepCount of 5 asks for the
    // texts at 0, 0.25, 0.5, 0.75 and 1.
    const std::int32_t count = n < 3 ? 2 : n;
    items.reserve(static_cast<std::size_t>(count));
    for (std::int32_t k = 0; k < count; ++k)
      items.push_back(ItemCaption(GetValueText(static_cast<double>(k) / (count - 1))));
    double q = Value.GetNormalized();
    const std::int32_t m = Value.GetStepCount();
    // The value is snapped to its own steps before it picks an entry: with 5 steps, 0.3 becomes
    // 0.25 and selects entry 1 of 5.
    if (m >= 3) q = std::nearbyint(q * (m - 1)) / (m - 1);
    current = RoundToInt32(q * (count - 1));
    defaultIndex = RoundToInt32((count - 1) * Value.GetDefaultNormalized());
  } else {
    const std::int32_t banks = GetBankCount();
    items.reserve(static_cast<std::size_t>(banks));
    for (std::int32_t k = 0; k < banks; ++k) {
      if (ValueMode == ValueByBankNumber) {
        items.push_back(ItemCaption(FormatInteger(k + 1, 10, 0, u' ')));
        continue;
      }
      const auto b = static_cast<std::size_t>(k);
      // A non-empty check name wins over the bank name, and a bank beyond both lists gets an empty
      // caption, so entry k always stands for bank k.
      const YString check = b < BankNameChecks.size() ? YString(BankNameChecks[b]) : YString();
      const YString text = !check.IsEmpty() ? check : b < BankNames.size() ? YString(BankNames[b]) : YString();
      if (text.IsEmpty())
        items.emplace_back();
      else if (text[0] == u'~')
        items.push_back(MakeMarkupCaption(text.Mid(1, text.GetLength())));
      else
        items.push_back(ItemCaption(text));
    }
    // With 4 cyclic banks, 0.9 gives 3.6, rounds to 4 and wraps to bank 0; without the cycle it
    // gives 2.7 and bank 3.
    current = Wrapped(RoundToInt32((banks - (CyclicMode ? 0 : 1)) * GetBoundValue()), banks);
    defaultIndex = RoundToInt32((banks - 1) * Value.GetDefaultNormalized());
  }
  auto list = std::make_unique<YCaptionListValue>();
  list->Own = current;
  list->Default = defaultIndex;
  list->SetCaptions(&items, static_cast<std::int32_t>(items.size()));
  return list;
}

void YMultiParameter::AddUnitControls(YValueEntryAids& editor) {
  const YString text = Value.Value.GetFormattedText();
  // The unit is read from the formatted text, after its last blank; a text without a blank adds no
  // control.
  const std::int32_t blank = text.FindLast(YString(" "), text.GetLength());
  if (blank < 0) return;
  const YString unit = text.Mid(blank + 1, text.GetLength());
  if (text.GetLength() > 3 && unit.GetLength() == 2 && unit.CompareNoCase(YString("ms")) == 0)
    editor.AddTempoSyncControl();
  // The Hz limit is on the displayed number: "20 Hz" brings the keyboard, "19 Hz" does not, and
  // kHz needs no check.
  if (unit == YString("kHz") || (unit == YString("Hz") && ReadSaturatedInteger(text) > 19))
    editor.AddNoteKeyboard(kAudibleLowHertz, kAudibleHighHertz);
}
