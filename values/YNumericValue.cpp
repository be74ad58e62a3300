#include "values/YNumericValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/text/YFormatScanner.h"
#include "foundation/text/YFormatter.h"
#include "storage/tree/YXMLItem.h"

namespace {

template <class T>
constexpr bool kIsSwitch = std::is_same_v<T, std::int8_t>;

// Values that differ by less than this are the same continuous value.
constexpr double kSameDouble = 1e-10;

// A wide integer squeezed into T; the range's ends are kept.
template <class T>
T Saturated(std::int64_t value) {
  return static_cast<T>(std::clamp<std::int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// A double truncated into T; a position that is not a number gives the lowest value. The top
// end is compared as -min, which a double holds exactly even where max is not (2^63 - 1).
template <class T>
T SaturatedTruncation(double value) {
  if (std::isnan(value) || value <= static_cast<double>(std::numeric_limits<T>::min())) {
    return std::numeric_limits<T>::min();
  }
  if (value >= -static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

// Sums and products of 64-bit steps keep the end they run past instead of overflowing.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

// A switch reads as off only for an empty text or one that starts with "0".
bool ReadSwitch(const YString& text) { return !(text.IsEmpty() || text[0] == u'0'); }

// A number that the user or a stored file gave; a number that is not finite, or not in T's
// width, is no value.
template <class T>
bool ReadFiniteDouble(double read, T& value) {
  if (!std::isfinite(static_cast<T>(read))) return false;
  value = static_cast<T>(read);
  return true;
}

}  // namespace

template <class T>
T ReadSaturatedDecimal(const YString& text) {
  // Any magnitude past the range reads as this one, which saturates either sign.
  constexpr std::uint64_t kBeyond = std::uint64_t{1} << (8 * sizeof(T) - 1);
  std::int32_t k = 0;
  const bool negative = text[k] == u'-';
  if (negative) ++k;
  std::uint64_t magnitude = 0;
  for (; text[k] >= u'0' && text[k] <= u'9'; ++k) {
    const std::uint64_t digit = static_cast<std::uint64_t>(text[k] - u'0');
    // Tested before multiplying, so the magnitude never wraps.
    magnitude = magnitude > (kBeyond - digit) / 10 ? kBeyond : magnitude * 10 + digit;
  }
  if (magnitude >= kBeyond) return negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
  const auto read = static_cast<std::int64_t>(magnitude);
  return static_cast<T>(negative ? -read : read);
}

template std::int16_t ReadSaturatedDecimal<std::int16_t>(const YString&);
template std::int32_t ReadSaturatedDecimal<std::int32_t>(const YString&);
template std::int64_t ReadSaturatedDecimal<std::int64_t>(const YString&);

std::int32_t ReadSaturatedInteger(const YString& text) { return ReadSaturatedDecimal<std::int32_t>(text); }

template <class T>
bool YNumericValue<T>::Assign(T value) {
  const T before = Get();
  Put(value);
  MarkChanged();
  Clamp();
  return !(Get() == before);
}

template <class T>
T YNumericValue<T>::Limited(T value) const {
  if constexpr (std::is_floating_point_v<T>) {
    // fmin and fmax turn a value that is not a number into Max, as the integer kinds do.
    return std::fmax(Min, std::fmin(value, Max));
  } else {
    return std::max(Min, std::min(value, Max));
  }
}

template <class T>
void YNumericValue<T>::Clamp() {
  const T limited = Limited(Get());
  if (!(limited == Get())) {
    Put(limited);
    MarkChanged();
  }
}

template <class T>
YString YNumericValue<T>::GetText() const {
  if constexpr (std::is_floating_point_v<T>) {
    return FormatDouble(Get(), 10);
  } else if constexpr (kIsSwitch<T>) {
    return Get() != 0 ? YString("1") : YString("0");
  } else {
    return FormatInteger(Get(), 10, 0, u' ');
  }
}

template <class T>
void YNumericValue<T>::SetText(const YString& text) {
  if constexpr (std::is_floating_point_v<T>) {
    T value{};
    if (ReadFiniteDouble(StringToDouble(text), value)) Assign(value);
  } else if constexpr (kIsSwitch<T>) {
    Assign(ReadSwitch(text) ? 1 : 0);
  } else {
    Assign(ReadSaturatedDecimal<T>(text));
  }
}

template <class T>
bool YNumericValue<T>::IsDefault() const {
  if constexpr (std::is_floating_point_v<T>) {
    return std::fabs(Get() - Default) < kSameDouble;
  } else if constexpr (kIsSwitch<T>) {
    return (Get() != 0) == (Default != 0);
  } else {
    return Get() == Default;
  }
}

template <class T>
YString YNumericValue<T>::TextOf(T value) const {
  if (Format.IsEmpty()) {
    if constexpr (std::is_floating_point_v<T>) {
      return FormatDouble(value, 4);
    } else {
      return FormatInteger(value, 10, 0, u' ');
    }
  }
  YFormatter formatter{YString(Format)};
  if constexpr (std::is_floating_point_v<T>) {
    formatter.ArgDouble(value);
  } else {
    formatter.ArgInt(value);
  }
  return formatter.GetResult();
}

template <class T>
bool YNumericValue<T>::ParseFormatted(const YString& text, T& value) const {
  if constexpr (std::is_floating_point_v<T>) {
    if (Format.IsEmpty()) return ReadFiniteDouble(StringToDouble(text), value);
    double read = 0.0;
    YFormatScanner scanner(YString(Format), text);
    scanner.ReadDouble(read);
    return scanner.GetPlaceholdersMet() == 1 && ReadFiniteDouble(read, value);
  } else {
    if (Format.IsEmpty()) {
      if constexpr (kIsSwitch<T>) {
        value = T{ReadSwitch(text)};
      } else {
        value = ReadSaturatedDecimal<T>(text);
      }
      return true;
    }
    // The 32-bit read only tells whether the piece holds a number; the value comes from the
    // 64-bit read, so a long number keeps the end of the range instead of wrapping. A piece
    // beyond even 64 bits wraps there too; its reading as a double still has the right sign.
    std::int32_t probe = 0;
    YFormatScanner check(YString(Format), text);
    check.ReadInt(probe);
    if (check.GetPlaceholdersMet() != 1) return false;
    std::int64_t read = 0;
    YFormatScanner(YString(Format), text).ReadInt64(read);
    double magnitude = 0.0;
    YFormatScanner(YString(Format), text).ReadDouble(magnitude);
    constexpr double kBeyond64Bits = 9223372036854775808.0;
    if (std::fabs(magnitude) >= kBeyond64Bits) {
      value = magnitude > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    } else {
      value = Saturated<T>(read);
    }
    return true;
  }
}

template <class T>
bool YNumericValue<T>::SetFormattedText(const YString& text) {
  T value{};
  return ParseFormatted(text, value) && Assign(value);
}

template <class T>
bool YNumericValue<T>::MoveBy(Wide delta) {
  if constexpr (std::is_floating_point_v<T>) {
    return Assign(Get() + delta);
  } else {
    const Wide moved =
        std::clamp<Wide>(SaturatingAdd(Get(), delta), std::min<Wide>(Min, Max), std::max<Wide>(Min, Max));
    return Assign(static_cast<T>(moved));
  }
}

template <class T>
bool YNumericValue<T>::Step(std::int32_t count, std::int32_t shift) {
  if constexpr (std::is_floating_point_v<T>) {
    return MoveBy(count * std::fmin(std::ldexp(Inc, shift), MaxInc));
  } else {
    const std::int64_t shifted = SaturatingMultiply(Inc, std::int64_t{1} << std::clamp(shift, 0, 31));
    return MoveBy(SaturatingMultiply(count, std::min<std::int64_t>(shifted, MaxInc)));
  }
}

template <class T>
bool YNumericValue<T>::WheelStep(std::int32_t delta) {
  if constexpr (std::is_floating_point_v<T>) {
    return MoveBy(delta * Inc);
  } else {
    return MoveBy(SaturatingMultiply(WheelSteps(delta), Inc));
  }
}

template <class T>
double YNumericValue<T>::ToNormalized(double plain) const {
  // An empty range has the one position 0, for typed texts as for the value.
  if (Min == Max) return 0.0;
  return ToCurve(LimitToUnit((plain - Min) / (static_cast<double>(Max) - Min)));
}

template <class T>
double YNumericValue<T>::GetNormalized() const {
  return Min == Max ? 0.0 : ToNormalized(Get());
}

template <class T>
std::int32_t YNumericValue<T>::GetStepCount() const {
  if constexpr (std::is_floating_point_v<T>) {
    return 0;
  } else {
    // A reversed range has no steps; a 64-bit range wider than the count can say has the most.
    if (Max < Min) return 0;
    // Max - Min, exact in unsigned arithmetic since Max >= Min.
    const std::uint64_t span =
        static_cast<std::uint64_t>(std::int64_t{Max}) - static_cast<std::uint64_t>(std::int64_t{Min});
    constexpr std::uint64_t kMostSteps = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(span >= kMostSteps ? kMostSteps : span + 1);
  }
}

template <class T>
void YNumericValue<T>::UpdateSteps() {
  Clamp();
  if constexpr (std::is_floating_point_v<T>) {
    const double inc = (Max - Min) * 0.00025;
    Inc = inc > 0.0 ? inc : 1.0;
    MaxInc = 10.0 * Inc;
  } else {
    Inc = std::max<T>(1, SaturatedTruncation<T>((static_cast<double>(Max) - Min) * 0.00025));
    MaxInc = Saturated<T>(std::int64_t{10} * Inc);
  }
}

template <class T>
T YNumericValue<T>::FromNormalized(double x) const {
  if constexpr (std::is_floating_point_v<T>) {
    return Min + (Max - Min) * FromCurve(x);
  } else {
    return SaturatedTruncation<T>(Min + std::trunc((static_cast<double>(Max) - Min) * FromCurve(x) + 0.5));
  }
}

template <class T>
double YNumericValue<T>::ParseNormalized(const YString& text) const {
  T value{};
  return ParseFormatted(text, value) ? ToNormalized(value) : 0.0;
}

template <class T>
void YNumericValue<T>::FillPlain(double* values, std::int32_t count) const {
  FromCurveBlock(values, count);
  SimdKernelTable::Get<KernelSlot::ScaleOffsetDouble>()(values, values, count, static_cast<double>(Max) - Min, Min);
}

template <class T>
void YNumericValue<T>::FillPlainFloat(float* values, std::int32_t count) const {
  FromCurveBlockFloat(values, count);
  SimdKernelTable::Get<KernelSlot::ScaleOffsetFloat>()(values, values, count,
                                                       static_cast<float>(static_cast<double>(Max) - Min),
                                                       static_cast<float>(Min));
}

template <class T>
bool YNumericValue<T>::ReadNumber(YXMLItem& item, const YHashedName& name, T& number) {
  if (!item.HasAttribute(name)) return false;
  const YVariant& attribute = item.GetAttribute();
  const bool floating = attribute.GetType() == YVariant::Float || attribute.GetType() == YVariant::Double;
  if (floating && !std::isfinite(attribute.AsDouble())) return false;
  if constexpr (std::is_floating_point_v<T>) {
    return ReadFiniteDouble(attribute.AsDouble(), number);
  } else {
    if constexpr (kIsSwitch<T> || std::is_same_v<T, std::int32_t>) {
      // A switch keeps the low byte of the number, as the description language defines it.
      number = static_cast<T>(attribute.AsInt32());
    } else {
      number = Saturated<T>(attribute.AsInt64());
    }
  }
  return true;
}

template <class T>
void YNumericValue<T>::ReadDefinition(YXMLItem& item) {
  YValue::ReadDefinition(item);
  T number{};
  if (ReadNumber(item, "min", number)) Min = number;
  if (ReadNumber(item, "max", number)) Max = number;
  const bool hasDefault = ReadNumber(item, "default", number);
  if (hasDefault) {
    Default = number;
    Put(number);
    MarkChanged();
  }
  if (ReadNumber(item, "value", number)) {
    Put(number);
    MarkChanged();
    if (!hasDefault) Default = number;
  }
  if (ReadNumber(item, "inc", number)) Inc = number;
  if (ReadNumber(item, "maxinc", number)) {
    MaxInc = number;
  } else {
    MaxInc = std::max(MaxInc, Inc);
  }
  if (item.HasAttribute("format")) Format = item.GetAttribute().AsString();
  UpdateSteps();
}

template class YNumericValue<std::int32_t>;
template class YNumericValue<double>;
template class YNumericValue<std::int8_t>;
template class YNumericValue<float>;
template class YNumericValue<std::int16_t>;
template class YNumericValue<std::int64_t>;
