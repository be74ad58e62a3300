/*
 * Maps a frequency to a position from 0 to 1 and back through natural logarithms. UpdateSteps
 * stores the logarithms of the range in LogMin and LogMax, and the conversions read those instead
 * of Max, so it must run again after the range changes. The end-text variants test for their end
 * first and otherwise use the ordinary text.
 */
#include "values/YLogarithmicValue.h"

#include <cmath>

#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/Diagnostics.h"
#include "foundation/text/YFormatter.h"

namespace {

constexpr double kLowestMinimum = 1e-10;
constexpr double kEndTolerance = 1e-10;

}  // namespace

YLogarithmicValue::YLogarithmicValue(double min, double max) {
  Put(0.0);
  Default = 0.0;
  Min = min;
  Max = max;
  Format = YTinyString();
  YLogarithmicValue::UpdateSteps();
}

YLogarithmicValue::YLogarithmicValue(double& variable, double min, double max) : YFrequencyValue(variable, min, max) {
  // While the base constructor runs, this class's override cannot be reached, so the logarithms
  // are filled here.
  YLogarithmicValue::UpdateSteps();
}

YLogarithmicValue::YLogarithmicValue(const YDoubleRef& binding, double min, double max) {
  Bind(binding);
  Min = min;
  Max = max;
  Format = YTinyString();
  YLogarithmicValue::UpdateSteps();
}

void YLogarithmicValue::UpdateSteps() {
  // The negated comparison also catches a minimum that is not a number.
  if (!(Min > 0.0) || !std::isfinite(Min)) {
    LogDiagnostic(StartFormat(YString("Logarithmic value \"{0}\": minimum {1} raised to 1e-10."))
                      .ArgString(YString(Key))
                      .ArgDouble(Min)
                      .GetResult());
    Min = kLowestMinimum;
  }
  // Runs after the minimum is raised, so the value is clamped to the same minimum the logarithm
  // uses.
  YFrequencyValue::UpdateSteps();
  LogMin = std::log(Min);
  // A maximum below the minimum makes an empty range, not a logarithm of 0 or less.
  LogMax = std::log(std::fmax(Max, Min));
}

double YLogarithmicValue::ToNormalized(double plain) const {
  const double span = LogMax - LogMin;
  // An empty range would divide by zero, and an infinite maximum gives an infinite span.
  if (!(span != 0.0) || !std::isfinite(span)) return 0.0;
  // For 20 to 20000, a plain value of 200 gives ln 10 / ln 1000, a third of the travel.
  return LimitToUnit((std::log(std::fmax(plain, Min)) - LogMin) / span);
}

// x is not limited, so a position outside 0 to 1 lands outside the range.
double YLogarithmicValue::FromNormalized(double x) const { return std::exp((LogMax - LogMin) * x + LogMin); }

// The exponential dominates both forms. In doubles the interpolation rides in the same pass; in
// floats the vector kernel interpolates first, and the plain exponential loop after it measured
// faster than one fused loop.
void YLogarithmicValue::FillPlain(double* values, std::int32_t count) const {
  const double span = LogMax - LogMin;
  for (std::int32_t i = 0; i < count; ++i) values[i] = std::exp(span * values[i] + LogMin);
}

void YLogarithmicValue::FillPlainFloat(float* values, std::int32_t count) const {
  SimdKernelTable::Get<KernelSlot::ScaleOffsetFloat>()(values, values, count, static_cast<float>(LogMax - LogMin),
                                                       static_cast<float>(LogMin));
  for (std::int32_t i = 0; i < count; ++i) values[i] = std::exp(values[i]);
}

template <YValueEnd End>
const YValueTypeRecord& YLogarithmicValueWithEndText<End>::GetTypeRecord() const {
  static constexpr YValueTypeRecord record{End == YValueEnd::Low ? "YLogarithmicValueWithLowText"
                                                                 : "YLogarithmicValueWithHighText"};
  return record;
}

template <YValueEnd End>
YString YLogarithmicValueWithEndText<End>::GetFormattedText() const {
  const bool atEnd = End == YValueEnd::Low ? Get() <= Min + kEndTolerance : Get() >= Max - kEndTolerance;
  if (atEnd) return YString(EndText);
  return YLogarithmicValue::GetFormattedText();
}

template <YValueEnd End>
YString YLogarithmicValueWithEndText<End>::GetTextForNormalized(double x) const {
  // At the high end a position that is not a number compares false and gets the ordinary text.
  const bool atEnd = End == YValueEnd::Low ? !(x > kEndTolerance) : x + kEndTolerance >= 1.0;
  if (atEnd) return YString(EndText);
  return YLogarithmicValue::GetTextForNormalized(x);
}

// The header declares both instantiations extern, so their members are emitted here.
template class YLogarithmicValueWithEndText<YValueEnd::Low>;
template class YLogarithmicValueWithEndText<YValueEnd::High>;
