#include "dsp/filters/PassFilter.h"

#include <algorithm>
#include <cmath>

#include "dsp/filters/ButterworthQTable.h"

namespace {

constexpr double FirstOrderQ = 0.7071067811865476;

}  // namespace

YString PassFilter::GetTypeName(Side side, std::int32_t type) {
  static constexpr const char* Names[2][TypeCount] = {
      {"Off", "HP 6", "HP 12", "HP 24", "HP 36", "HP 48", "HP 60", "HP 72", "HP 84", "HP 96", "HP 108", "HP 120"},
      {"Off", "LP 6", "LP 12", "LP 24", "LP 36", "LP 48", "LP 60", "LP 72", "LP 84", "LP 96", "LP 108", "LP 120"}};
  if (type < 0 || type >= TypeCount) return YString();
  return YString::Literal(Names[side == HighPass ? 0 : 1][type]);
}

void PassFilter::Design(Side side, double log10Frequency, std::int32_t type, double sampleRate) {
  On = false;
  const double frequency = std::pow(10.0, log10Frequency);
  // Written so that a frequency or rate that is not a number designs nothing either.
  if (!(sampleRate >= 1.0) || !(frequency <= 0.499 * sampleRate)) return;
  // The fixed limits are compared as the parameters hold them, so a value of exactly log10 21 or
  // log10 19999 counts as that frequency whatever pow rounds it to.
  if (side == HighPass ? !(log10Frequency >= std::log10(21.0)) : !(log10Frequency <= std::log10(19999.0))) return;
  On = true;
  type = std::clamp(type, 0, TypeCount - 1);
  if (type == 0) {
    Count = 0;
    return;
  }
  if (type == 1) {
    Sections[0].Design(side == HighPass ? YFilterSection::HighPass6 : YFilterSection::LowPass6, 0.0, frequency,
                       sampleRate, FirstOrderQ);
    Count = 1;
    return;
  }
  const std::int32_t row = type - 2;
  const std::int32_t type2 = side == HighPass ? YFilterSection::HighPass : YFilterSection::LowPass;
  for (std::int32_t k = 0; k <= row; ++k) Sections[k].Design(type2, 0.0, frequency, sampleRate, ButterworthQTable[row][k]);
  Count = row + 1;
}
