/*
 * Formats a value through text with placeholders such as "{x * 100;2}", and parses typed text
 * through a second expression. Compiled forms are kept until their source text changes, and both
 * directions write x and SR into the shared Variables before evaluating. Calls on one object must
 * therefore not overlap; the multiparameter makes them under its formatLock.
 */
#include "plugin/multiparameters/YValueExpressionFormat.h"

#include <algorithm>

#include "foundation/math/Bounded.h"
#include "foundation/system/YException.h"
#include "foundation/text/ValueTexts.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YKeywordTable.h"
#include "plugin/links/CompileExpression.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/YParameterOwner.h"

namespace {

// An entry's index is the Type that TextOf switches on, so the order here and the case numbers
// there must change together.
constexpr const char* kTypeNames[] = {"",      "percents",  "volume", "panorama", "time",
                                      "phase", "frequency", "note",   "cents",    "noteandcents"};
YKeywordTable<10> TypeNames(kTypeNames);

constexpr std::int32_t kMaxPrecision = 10;

// An empty suffix passes too; CompileFormat then keeps the default precision.
bool IsPrecisionText(const YString& suffix) {
  for (std::int32_t i = 0; i < suffix.GetLength(); ++i)
    if (!(suffix[i] == u'-' || (suffix[i] >= u'0' && suffix[i] <= u'9'))) return false;
  return true;
}

// An optional "-", then digits; read no further than the precision can use.
std::int32_t ReadPrecision(const YString& suffix) {
  std::int32_t at = 0;
  const bool negative = suffix.GetLength() > 0 && suffix[0] == u'-';
  if (negative) ++at;
  // Capping the running number at 1000 keeps a long run of digits from overflowing. After the
  // clamp "3" gives 3, "25" gives 10 and "-3" gives 0.
  std::int32_t number = 0;
  for (; at < suffix.GetLength() && suffix[at] >= u'0' && suffix[at] <= u'9'; ++at)
    number = std::min(number * 10 + (suffix[at] - u'0'), 1000);
  return std::clamp(negative ? -number : number, 0, kMaxPrecision);
}

YString TextOf(double w, const YValueExpressionFormat::Placeholder& placeholder) {
  switch (placeholder.Type) {
    case 1:
      return PercentToText(w);
    case 2:
      return GainToDecibelText(w);
    case 3:
      return PanToText(w);
    case 4:
      return SecondsToMillisecondsText(w);
    case 5:
      return PhaseToText(w);
    case 6:
      return FrequencyToText(w);
    case 7:
      // The floor of 1 keeps zero and negative results away from the note conversions.
      return FrequencyToNoteText(std::max(w, 1.0));
    case 8:
      return FrequencyToCentsText(std::max(w, 1.0));
    case 9:
      return FrequencyToNoteCentsText(std::max(w, 1.0));
    default:
      return FormatDouble(w, placeholder.Precision);
  }
}

double SampleRateOf(const YMultiParameter& owner) { return owner.Owner != nullptr ? owner.Owner->GetSampleRate() : 0.0; }

}  // namespace

// These pointers are how Format and Parse set the variables, under the names that expressions use.
YValueExpressionFormat::YValueExpressionFormat() {
  X = Variables.AddValue(YString("x"), 0.0);
  SampleRate = Variables.AddValue(YString("SR"), 0.0);
}

void YValueExpressionFormat::CompileFormat(const YString& format) {
  // Remembered before compiling, so a format that fails is not compiled again on every call.
  FormatText = format;
  Placeholders.clear();
  YString rest(format);
  try {
    std::vector<Placeholder> found;
    // Each placeholder is cut out of rest and the search resumes at the same t, where the
    // following text has moved. Positions thus refer to the stripped text: "A {x;2} B {x}" gives 2
    // and 5.
    for (std::int32_t t = rest.Find(YString("{"), 0); t >= 0; t = rest.Find(YString("{"), t)) {
      const std::int32_t close = rest.Find(YString("}"), t);
      if (close < 0) throw YException(YString("Missing '}'"));
      YString body = rest.Mid(t + 1, close - t - 1);
      rest.Delete(t, close - t + 1);
      Placeholder placeholder;
      placeholder.Position = t;
      const std::int32_t separator = body.Find(YString(";"), 0);
      if (separator >= 0) {
        const YString suffix = body.Mid(separator + 1, body.GetLength());
        body = body.Mid(0, separator);
        if (IsPrecisionText(suffix)) {
          if (!suffix.IsEmpty()) placeholder.Precision = static_cast<std::uint8_t>(ReadPrecision(suffix));
        } else {
          // A negative lookup result becomes type 0, a plain number.
          placeholder.Type = std::max(TypeNames.Lookup(suffix), 0);
        }
      }
      placeholder.Expression = CompileExpression(body, Variables);
      found.push_back(std::move(placeholder));
    }
    // Last placeholder first: an insertion shifts the text behind it, so the earlier positions
    // still hold in Format.
    std::reverse(found.begin(), found.end());
    Placeholders = std::move(found);
    Template = rest;
  } catch (const YException& error) {
    // With no placeholders left, Format returns the error message itself as the value's text.
    Placeholders.clear();
    Template = error.GetMessage();
  }
}

YString YValueExpressionFormat::Format(const YMultiParameter& owner, double v) {
  if (owner.VMExpression.CompareNoCase(FormatText) != 0) CompileFormat(owner.VMExpression);
  if (Placeholders.empty()) return Template;
  *SampleRate = SampleRateOf(owner);
  *X = v;
  YString text(Template);
  for (const Placeholder& placeholder : Placeholders)
    text.Insert(placeholder.Position, TextOf(Variables.Evaluate(*placeholder.Expression), placeholder));
  return text;
}

void YValueExpressionFormat::CompileParse(const YString& text) {
  ParseText = text;
  // Stays null when compiling fails, which Parse takes as the sign to use the typed number.
  ParseExpression.reset();
  try {
    ParseExpression = CompileExpression(text, Variables);
  } catch (const YException&) {
    // The typed number is used as it is.
  }
}

double YValueExpressionFormat::Parse(const YMultiParameter& owner, const YString& text) {
  if (owner.VMExpressionToValue.CompareNoCase(ParseText) != 0) CompileParse(owner.VMExpressionToValue);
  if (ParseExpression == nullptr) return StringToDouble(text);
  *SampleRate = SampleRateOf(owner);
  *X = StringToDouble(text);
  // x is the number read from the typed text: with the expression "x / 200", typing "50" gives
  // 0.25, and "300" is limited to 1.
  return Bounded(Variables.Evaluate(*ParseExpression), 0.0, 1.0);
}
