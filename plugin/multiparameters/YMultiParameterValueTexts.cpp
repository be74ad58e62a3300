/*
 * Turns a multiparameter's normalized value into text and typed text back into a value.
 * GetValueText checks the "Off" positions, rounds to the steps and then formats by ValueMode;
 * ValueFromText tries the bank texts first in Banks mode and then the general forms. Both may go
 * through the first link's target, whose text can lead back here, so each claims a busy scope.
 * ListLock is released before a target is asked, and formatLock guards the shared expression
 * format.
 */
#include <algorithm>
#include <cmath>

#include "foundation/math/Bounded.h"
#include "foundation/math/Rounding.h"
#include "foundation/threads/YBusyScope.h"
#include "foundation/threads/YLocker.h"
#include "foundation/text/ValueTexts.h"
#include "foundation/text/YFormatter.h"
#include "plugin/multiparameters/InverseShape.h"
#include "plugin/multiparameters/ScoreNameMatch.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/multiparameters/YValueExpressionFormat.h"
#include "plugin/parameters/YParameterOwner.h"

namespace {

bool IsNumericName(const YString& name) {
  if (name.IsEmpty()) return false;
  const char16_t first = name[0];
  return (first >= u'0' && first <= u'9') || first == u'-' || first == u'+';
}

// What follows the number at the start of a name: " Hz" of "100 Hz".
YString UnitOf(const YString& name) {
  std::int32_t at = 0;
  while (at < name.GetLength() &&
         ((name[at] >= u'0' && name[at] <= u'9') || name[at] == u'+' || name[at] == u'-' || name[at] == u'.'))
    ++at;
  return name.Mid(at, name.GetLength());
}

// Larger numbers get fewer decimals: 12.5 is formatted with precision 2, 250 with precision 1, and
// 1000 or more as a rounded integer.
YString InterpolatedText(double r) {
  if (std::fabs(r) >= 1000.0) return FormatInteger(RoundToInt64(r), 10, 0, u' ');
  return FormatDouble(r, std::fabs(r) >= 100.0 ? 1 : 2);
}

}  // namespace

// The span is the number of segments between banks. Four banks span 3, or 4 when cyclic, where
// position 4 is the first bank again.
double YMultiParameter::GetBankSpan() const { return CyclicMode ? GetBankCount() : GetBankCount() - 1; }

YString YMultiParameter::GetBankName(std::int64_t k) const {
  // There may be fewer names than banks, so the smaller count is used. The modulo below wraps past
  // the last name: with 4 names k = 4 gives name 0, as a cyclic multiparameter needs at v = 1.
  const auto count = static_cast<std::int64_t>(std::min<std::size_t>(BankNames.size(), GetBankCount()));
  if (k < 0 || count == 0) return YString();
  return BankNames[static_cast<std::size_t>(k % count)];
}

YString YMultiParameter::GetHostRowText(std::int32_t row, double u) const {
  const YParameterBase* target = Owner != nullptr ? Owner->GetHostRowParameter(row) : nullptr;
  return target != nullptr ? target->GetTextForNormalized(u) : YString();
}

// Takes just the row index under ListLock and parses after releasing it, because the target may
// lock another list. A result of 0 can also mean no owner, link or target, so both callers check
// Links again under the lock.
double YMultiParameter::ParseFirstTarget(const YString& text) {
  if (Owner == nullptr) return 0.0;
  std::int32_t index;
  {
    YLocker locker(&ListLock);
    if (Links.IsEmpty()) return 0.0;
    index = Links.GetItems()[0]->ParameterIndex;
  }
  const YParameterBase* target = Owner->GetHostRowParameter(index);
  return target != nullptr ? target->ParseNormalized(text) : 0.0;
}

YString YMultiParameter::GetValueText(double v) {
  if ((MinIsOff && v <= 1e-10) || (MaxIsOff && v + 1e-10 >= 1.0) ||
      (OriginIsOff && std::fabs(Value.Value.Centre - v) < 1e-10))
    return YString("Off");
  // Back here through a target's text: a link on this multiparameter, or a chain of them.
  YBusyScope busy(textBusy);
  // A nested call that cannot claim the scope answers in plain percents, which ends the recursion.
  if (!busy.IsClaimed()) return PercentToText(v);

  bool stepped = false;
  const std::int32_t steps = StepCount.Value.Get();
  // Two steps are the minimum because steps - 1 is the divisor. With 3 steps, v = 0.6 becomes
  // nearbyint(1.2) / 2 = 0.5.
  if (!IsStepless() && steps >= 2) {
    v = std::nearbyint(v * (steps - 1)) / (steps - 1);
    stepped = true;
  }

  if (ValueMode == ValueExpression) {
    // The format is made on first use and caches compiled expressions that Format may replace, so
    // both its creation and its use stay under formatLock. ValueFromText shares the same object.
    YLocker locker(&formatLock);
    if (ValueFormat == nullptr) ValueFormat = std::make_unique<YValueExpressionFormat>();
    return ValueFormat->Format(*this, v);
  }
  if (ValueMode == ValueBipolarPercents) return SignedPercentToText(2.0 * v - 1.0);
  if (ValueMode == ValueByFirstParameter) {
    // The target's own text is asked for outside ListLock: it may lock another list.
    double u;
    std::int32_t row;
    {
      // The value and the row are read under one hold of the lock, so they belong to the same link
      // even if the list changes before the text is asked for.
      YLocker locker(&ListLock);
      if (Links.IsEmpty()) return PercentToText(v);
      u = Mode == Banks ? BankValueAt(*GetTarget(0), v) : FirstLinkValue(v);
      row = GetTarget(0)->ParameterIndex;
    }
    return GetHostRowText(row, u);
  }
  if (Mode != Banks) return PercentToText(v);

  // Position in banks: with 5 banks that are not cyclic, v = 0.3 gives p = 1.2, a fifth of the way
  // from bank 1 to bank 2.
  const double p = v * GetBankSpan();
  const auto nearest = [&] { return GetBankName(std::max<std::int64_t>(RoundToInt64(p), 0)); };
  switch (ValueMode) {
    case ValueByBankName:
      return nearest();
    case ValueByBankNamesWithPercents: {
      std::int64_t i = static_cast<std::int64_t>(p);
      double f = p - static_cast<double>(i);
      // Within a thousandth of a bank a single name is shown. p = 1.9995 becomes bank 2 alone,
      // while p = 1.25 gives 75% of bank 1 and 25% of bank 2.
      if (f > 0.999) {
        ++i;
        f = 0.0;
      }
      if (f < 0.001) return GetBankName(i);
      return StartFormat(YString("{0}% {1}, {2}% {3}"))
          .ArgInt(RoundToInt64(100.0 - 100.0 * f))
          .ArgString(GetBankName(i))
          .ArgInt(RoundToInt64(100.0 * f))
          .ArgString(GetBankName(i + 1))
          .GetResult();
    }
    case ValueByBankNameInterpolated:
    case ValueByBankNameInterpolatedLog: {
      // With GUIAllowSteppedContinous on, a value that was not rounded above shows the nearest
      // bank's name, unless the owner is stepless.
      if (GUIAllowSteppedContinous && !(Owner != nullptr && Owner->IsMultiParameterStepless()) && !stepped)
        return nearest();
      // Limited to the last bank so that a cyclic v = 1 becomes the last bank with f = 1, which
      // ends on the first bank's number.
      std::int64_t i = std::min<std::int64_t>(static_cast<std::int64_t>(p), GetBankCount() - 1);
      if (i < 1) i = 0;
      const YString a = GetBankName(i);
      const YString b = GetBankName(i + 1);
      if (!IsNumericName(a) || !IsNumericName(b)) return nearest();
      const double f = p - static_cast<double>(i);
      const double x = StringToDouble(a);
      const double y = StringToDouble(b);
      double r;
      if (ValueMode == ValueByBankNameInterpolated) {
        r = x + (y - x) * f;
      } else {
        // The floor of 1e-10 keeps the ratio defined for zero and negative names. Halfway between
        // "100 Hz" and "400 Hz" this gives 200, where the linear mode gives 250.
        const double low = std::max(x, 1e-10);
        r = low * std::pow(std::max(y, 1e-10) / low, f);
      }
      YString text;
      // A plus sign on either name marks a signed scale, so positive results carry one too: "-6
      // dB" and "+6 dB" at f = 0.75 give 3 with a plus. Results up to 0.0001 get none.
      if (r > 0.0001 && (a[0] == u'+' || b[0] == u'+')) text = YString("+");
      text.Append(InterpolatedText(r));
      text.Append(UnitOf(a));
      return text;
    }
    case ValueByBankNumber:
      return FormatDouble(p + 1.0, 2);
    case ValueByBankNumberAndName: {
      YString text = FormatDouble(p + 1.0, 2);
      text.Append(u' ');
      text.Append(nearest());
      return text;
    }
    default:
      return PercentToText(v);
  }
}

// Inverse of the bank texts. It returns false, leaving result untouched, when no pair of
// neighbouring banks encloses the typed value or ValueMode has no bank text; ValueFromText then
// goes on to the general forms.
bool YMultiParameter::BankValueFromText(const YString& text, double& result) {
  const double span = GetBankSpan();
  const std::int32_t banks = GetBankCount();
  // A single bank that is not cyclic spans nothing: every text gives 0.
  const auto position = [&](double banksFromFirst) {
    return span > 0.0 ? Bounded(banksFromFirst / span, 0.0, 1.0) : 0.0;
  };
  switch (ValueMode) {
    case ValueByFirstParameter: {
      // Parsed before ListLock is taken, since the target may lock another list; the links can be
      // gone by then, hence the second check.
      double u = ParseFirstTarget(text);
      YLocker locker(&ListLock);
      if (Links.IsEmpty()) return false;
      YMultiParameterTarget& first = *GetTarget(0);
      if (YEnvelopeCurve* curve = first.GetActiveShapeCurve()) u = InverseShape(u, 0.0, 1.0, *curve, 1e-10, 1e-10);
      const double* values = first.GetBanks();
      for (std::int32_t k = 0; k + 1 < banks; ++k) {
        const double w0 = values[k];
        const double w1 = values[k + 1];
        // The first enclosing pair wins, rising or falling. With three banks, not cyclic, starting
        // 0.2 and 0.8, u = 0.5 gives g = 0.5 and the result 0.5 / 2 = 0.25. Equal neighbours give
        // g = 0 instead of a division by zero.
        if (u < std::min(w0, w1) - 1e-10 || u > std::max(w0, w1) + 1e-10) continue;
        const double g = std::fabs(w1 - w0) >= 1e-10 ? (u - w0) / (w1 - w0) : 0.0;
        result = position(k + g);
        return true;
      }
      return false;
    }
    case ValueByBankName: {
      std::int32_t best = 0;
      std::int32_t bestScore = 0;
      for (std::int32_t k = 0; k < banks; ++k) {
        const std::int32_t score = ScoreNameMatch(GetBankName(k), text);
        // The strict comparison keeps the earliest bank on a tie, and bank 0 when no name scores
        // above 0.
        if (score > bestScore) {
          best = k;
          bestScore = score;
        }
      }
      result = position(best);
      return true;
    }
    case ValueByBankNamesWithPercents:
    case ValueByBankNumber:
    case ValueByBankNumberAndName:
      // Typed bank numbers count from 1: with 5 banks that are not cyclic, "2.5" gives 1.5 / 4 =
      // 0.375.
      result = position(StringToDouble(text) - 1.0);
      return true;
    case ValueByBankNameInterpolated:
    case ValueByBankNameInterpolatedLog: {
      const double a = StringToDouble(text);
      for (std::int32_t k = 0; k + 1 < banks; ++k) {
        const double b0 = StringToDouble(GetBankName(k));
        const double b1 = StringToDouble(GetBankName(k + 1));
        double g;
        if (ValueMode == ValueByBankNameInterpolated) {
          if (std::fabs(b1 - b0) < 1e-8) continue;
          g = (a - b0) / (b1 - b0);
        } else {
          const double low = std::max(b0, 1e-10);
          // Typing 200 between 100 and 400 gives log 2 / log 4 = 0.5. Equal neighbours make the
          // divisor 0, so g is infinite or NaN, fails the range test below and the pair is passed
          // over.
          g = std::log(std::max(a, 1e-10) / low) / std::log(std::max(b1, 1e-10) / low);
        }
        if (g >= -1e-10 && g <= 1.0000000001) {
          result = position(k + g);
          return true;
        }
      }
      return false;
    }
    default:
      return false;
  }
}

// Finds by bisection the value whose first link gives the parsed target value. ListLock is held
// throughout, so the mapping cannot change during the search, which takes at most about 34
// halvings. Without links the text is read as percents.
double YMultiParameter::FirstParameterFromText(const YString& text) {
  const double o = ParseFirstTarget(text);
  YLocker locker(&ListLock);
  if (Links.IsEmpty()) return StringToDouble(text) * 0.01;
  double low = 0.0;
  double high = 1.0;
  double u = FirstLinkValue(0.0);
  // Assumes a monotonic mapping, rising or falling.
  while (std::fabs(u - o) > 1e-10 && low < high - 1e-10) {
    const double mid = (low + high) / 2.0;
    const double h = FirstLinkValue(mid);
    // u stays the link's value at low. The tests differ when o lies between u and h, so the lower
    // half is kept: rising from u = 0 to h = 0.5, o = 0.3 moves high, while o = 0.7 moves low.
    if ((o < h) != (o <= u)) {
      high = mid;
    } else {
      low = mid;
      u = h;
    }
  }
  return low;
}

double YMultiParameter::ValueFromText(const YString& text) {
  YBusyScope busy(parseBusy);
  if (!busy.IsClaimed()) return 0.0;
  double result = 0.0;
  // The range test relies on the order of the ValueMode constants: the modes that
  // BankValueFromText handles must stay between these two.
  if (!(Mode == Banks && ValueMode >= ValueByFirstParameter && ValueMode <= ValueByBankNumberAndName &&
        BankValueFromText(text, result))) {
    if (ValueMode == ValueExpression) {
      YLocker locker(&formatLock);
      if (ValueFormat == nullptr) ValueFormat = std::make_unique<YValueExpressionFormat>();
      result = ValueFormat->Parse(*this, text);
    } else if (ValueMode == ValueBipolarPercents) {
      // Inverse of 2v - 1 in percents: "50" gives 0.75 and "-100" gives 0.
      result = StringToDouble(text) * 0.005 + 0.5;
    } else if (ValueMode == ValueByFirstParameter) {
      result = FirstParameterFromText(text);
    } else {
      result = StringToDouble(text) * 0.01;
    }
  }
  // A typed "1e999" or "nan" must not reach the value.
  return std::isfinite(result) ? result : 0.0;
}
