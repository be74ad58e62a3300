/*
 * Fills an axis with round frequencies at logarithmic positions. The constructor walks a fixed
 * table, keeps the entries inside the requested range and adds each with its label, with or
 * without a unit. One shared axis for the audible range is built on first use and handed out by
 * const reference.
 */
#include "analyzer/axes/YFrequencyAxis.h"

#include <cmath>

namespace {

struct FrequencyMark {
  double frequency;
  std::int8_t level;
  const char* label;
};

// Must stay in ascending order: the constructor stops at the first entry above the range, and the
// layout expects ascending positions.
constexpr FrequencyMark kFrequencyMarks[77] = {
    {1.0, 0, "1"}, {1.5, 2, "1.5"}, {2.0, 0, "2"}, {2.5, 2, "2.5"}, {3.0, 1, "3"}, {3.5, 2, "3.5"},
    {4.0, 1, "4"}, {4.5, 2, "4.5"}, {5.0, 0, "5"}, {5.5, 2, "5.5"}, {6.0, 1, "6"}, {6.5, 2, "6.5"},
    {7.0, 1, "7"}, {7.5, 2, "7.5"}, {8.0, 1, "8"}, {8.5, 2, "8.5"}, {9.0, 1, "9"}, {9.5, 2, "9.5"},
    {10.0, 0, "10"}, {15.0, 2, "15"}, {20.0, 0, "20"}, {25.0, 2, "25"}, {30.0, 1, "30"}, {35.0, 2, "35"},
    {40.0, 1, "40"}, {45.0, 2, "45"}, {50.0, 0, "50"}, {55.0, 2, "55"}, {60.0, 1, "60"}, {65.0, 2, "65"},
    {70.0, 1, "70"}, {75.0, 2, "75"}, {80.0, 1, "80"}, {85.0, 2, "85"}, {90.0, 1, "90"}, {95.0, 2, "95"},
    {100.0, 0, "100"}, {150.0, 2, "150"}, {200.0, 0, "200"}, {250.0, 2, "250"}, {300.0, 1, "300"},
    {350.0, 2, "350"}, {400.0, 1, "400"}, {450.0, 2, "450"}, {500.0, 0, "500"}, {550.0, 2, "550"},
    {600.0, 1, "600"}, {650.0, 2, "650"}, {700.0, 1, "700"}, {750.0, 2, "750"}, {800.0, 1, "800"},
    {850.0, 2, "850"}, {900.0, 1, "900"}, {950.0, 2, "950"}, {1000.0, 0, "1k"}, {1500.0, 2, "1.5k"},
    {2000.0, 0, "2k"}, {2500.0, 2, "2.5k"}, {3000.0, 1, "3k"}, {3500.0, 2, "3.5k"}, {4000.0, 1, "4k"},
    {4500.0, 2, "4.5k"}, {5000.0, 0, "5k"}, {5500.0, 2, "5.5k"}, {6000.0, 1, "6k"}, {6500.0, 2, "6.5k"},
    {7000.0, 1, "7k"}, {7500.0, 2, "7.5k"}, {8000.0, 1, "8k"}, {8500.0, 2, "8.5k"}, {9000.0, 1, "9k"},
    {9500.0, 2, "9.5k"}, {10000.0, 0, "10k"}, {12000.0, 2, "12k"}, {15000.0, 2, "15k"}, {18000.0, 2, "18k"},
    {20000.0, 0, "20k"},
};

// "1.5k" as "1.5 kHz", "20" as "20 Hz".
YString LabelWithUnit(const char* label) {
  YString text = YString::Literal(label);
  const std::int32_t last = text.GetLength() - 1;
  // The length check keeps an empty label from being indexed at -1. The k moves into the unit, so
  // "1.5k" loses its last character and gains " kHz".
  if (last >= 0 && text[last] == u'k') {
    text.Delete(last, 1);
    text.Append(YString::Literal(" kHz"));
  } else {
    text.Append(YString::Literal(" Hz"));
  }
  return text;
}

}  // namespace

YFrequencyAxis::YFrequencyAxis(std::int32_t low, std::int32_t high, bool withUnits) {
  // Keeps the logarithm finite and the range above 0, since the positions below divide by it.
  if (low < 1 || high <= low) return;
  const double logLow = std::log(static_cast<double>(low));
  const double logRange = std::log(static_cast<double>(high)) - logLow;
  for (const FrequencyMark& mark : kFrequencyMarks) {
    const double rounded = std::nearbyint(mark.frequency);
    if (rounded < low) continue;
    if (rounded > high) break;
    const YCaptionRef caption = withUnits ? YCaptionRef(LabelWithUnit(mark.label), YCaption::kSingleLineCentred)
                                          : YCaptionRef(mark.label, YCaption::kSingleLineCentred);
    // The base of the logarithm cancels out. From 20 to 20000 Hz, 200 Hz lands at ln 10 / ln 1000,
    // a third of the way.
    AddMark((std::log(mark.frequency) - logLow) / logRange, caption, mark.level);
  }
}

const YFrequencyAxis& AudibleFrequencyAxis() {
  // Constructed on the first call; the language makes concurrent first calls wait for that one
  // construction.
  static const YFrequencyAxis axis(20, 20000);
  return axis;
}
