/*
 * Builds a fixed axis of 17 marks in ascending order, the positions being fractions of four bars.
 */
#include "analyzer/axes/YBeatAxis.h"

#include "foundation/text/YFormatter.h"

YBeatAxis::YBeatAxis() {
  for (std::int32_t bar = 1; bar <= 4; ++bar) {
    const double start = (bar - 1) / 4.0;
    AddMark(start, YCaptionRef(FormatInteger(bar, 10, 0, u' '), YCaption::kSingleLineCentred), 0);
    // Beat 1 is the bar mark itself. Bar 2, beat 3 lands at 0.25 + 2/16 = 0.375.
    for (std::int32_t beat = 2; beat <= 4; ++beat) {
      AddMark(start + (beat - 1) / 16.0,
              YCaptionRef(StartFormat("{0}.{1}").ArgInt(bar).ArgInt(beat).GetResult(), YCaption::kSingleLineCentred),
              1);
    }
  }
  AddMark(1.0, YCaptionRef(YString(), YCaption::kSingleLineCentred), 0);
}
