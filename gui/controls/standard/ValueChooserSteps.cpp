#include "gui/controls/standard/ValueChooserSteps.h"

#include <cmath>

#include "foundation/text/Folding.h"
#include "values/YValue.h"

namespace {

const YString& Separator() {
  static const YString separator = YString::Literal(" # ");
  return separator;
}

bool IsListed(const YCaptionRef& caption, const YString& text) {
  if ((caption.Get().ContentFlags & (YCaption::kHasIcon | YCaption::kCustomPainter | YCaption::kMarkup)) != 0)
    return true;
  return caption.Get().HasFlags(YCaption::kHasText) && !text.IsEmpty();
}

YString FirstWord(const YString& text) {
  const std::int32_t space = text.Find(YString::Literal(" "));
  return space > 0 ? text.Mid(0, space) : text;
}

// Trimmed of the units 0 to 32 at both ends.
YString Trimmed(YString text) {
  text.TrimLeft();
  text.TrimRight();
  return text;
}

}  // namespace

bool EqualFolded(const YString& first, const YString& second) {
  if (first.GetLength() != second.GetLength()) return false;
  for (std::int32_t i = 0; i < first.GetLength(); ++i)
    if (CharFold(first[i]) != CharFold(second[i])) return false;
  return true;
}

ValueChooserSteps ValueChooserSteps::Examine(const YValue& value) {
  ValueChooserSteps steps;
  steps.count = value.GetStepCount();
  if (steps.count >= 2)
    steps.current = std::int32_t(std::nearbyint(double(steps.count - 1) * LimitToUnit(value.GetNormalized())));
  for (std::int32_t j = 0; j < steps.count; ++j) {
    YCaptionRef caption = value.GetCaptionForIndex(j);
    const YString text = YCaption::GetText(caption);
    if (!IsListed(caption, text)) continue;
    if (j == steps.current) {
      YCaption& bold = caption.Edit();
      bold.FontIndex = 1;
      bold.ColorIndex = 2;
    }
    if (text.FindNoCase(Separator()) >= 0) {
      steps.grouped = true;
      steps.captions.clear();
      steps.firstWords.clear();
      steps.indexes.clear();
      for (std::int32_t k = 0; k < steps.count; ++k) steps.indexes.push_back(k);
      break;
    }
    steps.indexes.push_back(j);
    steps.captions.push_back(caption);
    steps.firstWords.push_back(FirstWord(text));
  }
  return steps;
}

bool ValueChooserSteps::HasRunOfFiveFirstWords() const {
  std::int32_t run = 0;
  for (std::size_t k = 0; k < firstWords.size(); ++k) {
    const bool continues = k > 0 && !firstWords[k].IsEmpty() && EqualFolded(firstWords[k], firstWords[k - 1]);
    run = continues ? run + 1 : 1;
    if (run >= 5 && !firstWords[k].IsEmpty()) return true;
  }
  return false;
}

std::vector<ValueChooserColumn> GroupChooserColumns(const ValueChooserSteps& steps, const YValue& value) {
  std::vector<ValueChooserColumn> columns;
  const auto listed = std::int32_t(steps.indexes.size());
  const auto nextHasSameWord = [&](std::int32_t k) {
    return !steps.grouped && k + 1 < listed && !steps.firstWords[std::size_t(k)].IsEmpty() &&
           EqualFolded(steps.firstWords[std::size_t(k + 1)], steps.firstWords[std::size_t(k)]);
  };
  YString previousHeader;
  std::int32_t runLength = 0;
  for (std::int32_t k = 0; k < listed; ++k) {
    YCaptionRef caption(steps.grouped ? value.GetCaptionForIndex(k) : steps.captions[std::size_t(k)]);
    YString header;
    if (steps.grouped) {
      const YString text = YCaption::GetText(caption);
      if (text.IsEmpty()) continue;
      const std::int32_t at = text.FindNoCase(Separator());
      if (at >= 0) {
        caption.SetText(Trimmed(text.Mid(at + Separator().GetLength(), text.GetLength())));
        header = Trimmed(text.Mid(0, at));
      }
    } else {
      header = steps.firstWords[std::size_t(k)];
    }

    bool startsColumn = k == 0;
    if (k > 0) {
      const bool same = EqualFolded(header, previousHeader) && (steps.grouped || !header.IsEmpty());
      if (same) {
        ++runLength;
      } else if (steps.grouped || runLength > 0 || nextHasSameWord(k)) {
        startsColumn = true;
      } else {
        // A step alone joins the column before, without a header of its own.
        header = YString();
      }
    }
    if (startsColumn || columns.empty()) {
      ValueChooserColumn column;
      // Without groups a header only stands over a run of equal first words.
      if (!steps.grouped && !nextHasSameWord(k)) header = YString();
      column.header = header;
      columns.push_back(std::move(column));
      runLength = 0;
    }
    previousHeader = header;

    if (!steps.grouped && !header.IsEmpty()) {
      // "Gain Boost" under "Gain" shows "Boost"; "Gain boost" keeps its whole text.
      const YString text = caption.GetText();
      const std::int32_t cut = header.GetLength() + 1;
      if (caption.Get().ContentFlags == YCaption::kHasText && text.GetLength() > cut) {
        const char16_t next = text[cut];
        if ((next >= u'A' && next <= u'Z') || (next >= u'0' && next <= u'9'))
          caption.SetText(text.Mid(cut, text.GetLength()));
      }
    }
    columns.back().entries.push_back({k, steps.indexes[std::size_t(k)], caption});
  }
  return columns;
}

std::vector<std::vector<ValueChooserEntry>> ChooserGridRows(const YValue& value, std::int32_t columns) {
  std::vector<std::vector<ValueChooserEntry>> rows;
  const std::int32_t count = value.GetStepCount();
  std::int32_t placed = 0;
  for (std::int32_t j = 0; j < count; ++j) {
    const YCaptionRef caption = value.GetCaptionForIndex(j);
    if (!IsListed(caption, YCaption::GetText(caption))) continue;
    if (placed % columns == 0) rows.emplace_back();
    rows.back().push_back({placed, j, caption});
    ++placed;
  }
  return rows;
}
