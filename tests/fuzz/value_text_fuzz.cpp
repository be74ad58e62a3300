// Value formats come from GUI descriptions and skins, value texts from users and hosts: any format
// and any text must read or be rejected without leaving the range, and every text a value shows
// must be made without a fault. A format may only raise the formatter's one error.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/system/YException.h"
#include "values/YBoolValue.h"
#include "values/YDoubleValue.h"
#include "values/YFloatValue.h"
#include "values/YGainValue.h"
#include "values/YIntValue.h"
#include "values/YListValue.h"
#include "values/YPercentValue.h"
#include "values/YPhaseValue.h"
#include "values/YPowerOfTwoValue.h"

namespace {

constexpr const char* kItems[3] = {"Low", "Mid", "High"};

void CheckPosition(double x) {
  if (!(x >= 0.0 && x <= 1.0)) std::abort();
}

template <class Value>
void Exercise(Value& value, const YString& format, const YString& text) {
  value.Format = format;
  try {
    value.SetFormattedText(text);
    CheckPosition(value.ParseNormalized(text));
    value.GetFormattedText();
    for (double x : {0.0, 0.37, 1.0, -4.0, 1e300}) value.GetTextForNormalized(x);
  } catch (const YException&) {
  }
  value.SetText(text);
  value.GetText();
  value.WheelStep(static_cast<std::int32_t>(text.GetLength()) - 8);
  value.Step(-3, text.GetLength());
  const auto v = value.Get();
  if (!(v >= value.Min && v <= value.Max)) std::abort();
  CheckPosition(value.GetNormalized());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The format up to the first zero byte, the text after it.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\0');
  const YString format = YString::FromLatin1(bytes.substr(0, split).c_str());
  const YString text = split == std::string::npos ? YString() : YString::FromLatin1(bytes.substr(split + 1).c_str());

  YIntValue integer;
  integer.Min = -1000;
  integer.Max = 100000;
  integer.UpdateSteps();
  Exercise(integer, format, text);
  YDoubleValue continuous;
  continuous.Min = -24.0;
  continuous.Max = 24.0;
  continuous.UpdateSteps();
  Exercise(continuous, format, text);
  if (!std::isfinite(continuous.Get())) std::abort();
  YBoolValue on;
  Exercise(on, format, text);
  YPercentValue percent;
  Exercise(percent, format, text);
  YPowerOfTwoValue power;
  power.Min = 5;
  power.Max = 15;
  Exercise(power, format, text);
  YGainValue gain;
  gain.Max = 4.0;
  Exercise(gain, format, text);
  YPhaseValue phase;
  Exercise(phase, format, text);
  YFloatValue single;
  single.Min = -24.0f;
  single.Max = 24.0f;
  single.UpdateSteps();
  Exercise(single, format, text);
  if (!std::isfinite(single.Get())) std::abort();

  YListValue list;
  list.SetItems(kItems, 3);
  list.SetFormattedText(text);
  CheckPosition(list.ParseNormalized(text));
  list.WheelStep(static_cast<std::int32_t>(text.GetLength()) - 8);
  if (list.Get() < 0 || list.Get() > 2) std::abort();
  return 0;
}
