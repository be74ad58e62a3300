/*
 * Builds a level axis whose marks crowd together towards silence.
 */
#include "analyzer/axes/YLevelAxis.h"

#include <cmath>
#include <cstdlib>

#include "foundation/math/Decibels.h"
#include "foundation/text/YFormatter.h"

YLevelAxis::YLevelAxis(std::int32_t maxDb) {
  static constexpr std::int8_t kLevels[6] = {0, 2, 2, 1, 2, 2};
  AddMark(0.0, YCaptionRef("silence", YCaption::kSingleLineCentred), 0);
  for (std::int64_t i = -120; i <= maxDb; ++i) {
    // With maxDb 0, -12 dB is an amplitude of about 0.25 and lands near 0.5.
    const double position = std::sqrt(std::exp(static_cast<double>(i - maxDb) * kNepersPerDecibel));
    // The absolute value keeps the table index from going negative; -9 gives index 3, level 1.
    AddMark(position, YCaptionRef(StartFormat("{0} dB").ArgInt(i).GetResult(), YCaption::kSingleLineCentred),
            kLevels[std::llabs(i) % 6]);
  }
}
