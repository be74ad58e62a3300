#include "foundation/text/ValueTexts.h"

#include <cmath>
#include <cstdlib>

#include "foundation/math/Decibels.h"
#include "foundation/math/Rounding.h"
#include "foundation/text/YFormatter.h"

namespace {

constexpr const char* kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
// 12 / ln 2: semitones from a natural logarithm.
constexpr double kSemitonesPerNeper = 17.31234049066756;
// Notes are counted from 1200 semitones below note 0, so that integer division and remainder
// floor correctly for every note a frequency can have.
constexpr std::int32_t kNoteOffset = 1200;
constexpr std::int32_t kOctaveOffset = kNoteOffset / 12 + 1;

YString Joined(YString first, const YString& second) {
  first.Append(second);
  return first;
}

YString WholeNumber(std::int64_t value) { return FormatInteger(value, 10, 0, u' '); }

YString NoteName(std::int32_t offsetNote) { return YString::Literal(kNoteNames[offsetNote % 12]); }

// The semitone position of a frequency on the offset scale (note 69 is 440 Hz).
double OffsetSemitones(double hertz) { return std::log(hertz / 440.0) * kSemitonesPerNeper + (69 + kNoteOffset); }

// The rounded deviation in cents from the nearest note on the offset scale.
std::int32_t Cents(double semitones, std::int32_t note) { return RoundToInt32((semitones - note) * 100.0); }

YString DecibelNumber(double gain) {
  const double decibels = std::log(gain) * kDecibelsPerNeper;
  return FormatDouble(decibels, std::fabs(decibels) >= 10.0 ? 1 : 2);
}

const YString kDegreeSign = YString::Literal("\xB0");

}  // namespace

YString SecondsToMillisecondsText(double seconds) {
  const double magnitude = std::fabs(seconds);
  if (magnitude < 1e-10) return YString("0 ms");
  const double milliseconds = seconds * 1000.0;
  const std::int32_t decimals = magnitude < 0.0001 ? 3 : magnitude < 0.001 ? 2 : magnitude < 0.01 ? 1 : 0;
  return Joined(FormatDouble(milliseconds, decimals), YString(" ms"));
}

YString MillisecondsToText(std::int32_t milliseconds, bool compact) {
  if (milliseconds == 0) return YString("0 s");
  const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(milliseconds));
  const std::int64_t thousandths = magnitude % 1000;
  if (compact && thousandths != 0) return Joined(WholeNumber(milliseconds), YString("ms"));
  YString text = milliseconds < 0 ? YString("-") : YString();
  text.Append(WholeNumber(magnitude / 1000));
  if (thousandths == 0) return Joined(text, YString(" s"));
  YString digits = FormatInteger(thousandths, 10, 3, u'0');
  std::int32_t kept = digits.GetLength();
  while (digits[kept - 1] == u'0') --kept;
  text.Append(YString(","));
  return Joined(text, digits.Mid(0, kept));
}

YString PercentToText(double fraction) {
  return StartFormat(std::fabs(fraction) >= 0.01 ? "{0.1}%" : "{0.2}%").ArgDouble(fraction * 100.0).GetResult();
}

YString SignedPercentToText(double fraction) {
  return StartFormat(std::fabs(fraction) >= 0.01 ? "{0+.1}%" : "{0+.2}%").ArgDouble(fraction * 100.0).GetResult();
}

YString GainToDecibelText(double gain) {
  // Written so that NaN reads as silence too.
  if (!(gain >= 1e-10)) return YString("silence");
  return Joined(DecibelNumber(gain), YString(" dB"));
}

YString GainToDecibelNumber(double gain) {
  if (!(gain >= 1e-10)) return YString("-inf");
  return DecibelNumber(gain);
}

YString FrequencyToText(double hertz) {
  const double magnitude = std::fabs(hertz);
  if (magnitude < 9.9999e-6) return YString("0 Hz");
  if (magnitude >= 9999.9999999999) return Joined(FormatDouble(hertz * 0.001, 1), YString(" kHz"));
  // The thresholds sit just below each power of ten, so values that print as one do not get an
  // extra decimal.
  const std::int32_t decimals = magnitude >= 999.9999999999  ? 0
                                : magnitude >= 99.9999999999 ? 1
                                : magnitude >= 9.9999999999  ? 2
                                : magnitude >= 0.9999999999  ? 3
                                                             : 4;
  return Joined(FormatDouble(hertz, decimals), YString(" Hz"));
}

double TextToFrequency(const YString& text) {
  const double value = StringToDouble(text);
  return text.FindNoCase(YString("kHz")) >= 0 ? value * 1000.0 : value;
}

YString NoteNumberToText(std::int32_t note) {
  // Floor division keeps names and octaves right below note 0 as well.
  const std::int64_t n = note;
  const std::int64_t octave = n >= 0 ? n / 12 : -((11 - n) / 12);
  return Joined(YString::Literal(kNoteNames[n - 12 * octave]), WholeNumber(octave - 1));
}

YString FrequencyToNoteText(double hertz) {
  const std::int32_t note = RoundToInt32(std::log(hertz / 440.0) * kSemitonesPerNeper + 69.0);
  // Also catches zero, negative and NaN frequencies, whose rounding gives the most negative integer.
  if (note < -kNoteOffset) return YString();
  const std::int32_t offsetNote = note + kNoteOffset;
  return Joined(NoteName(offsetNote), WholeNumber(offsetNote / 12 - kOctaveOffset));
}

YString FrequencyToCentsText(double hertz) {
  const double semitones = OffsetSemitones(hertz);
  const std::int32_t note = RoundToInt32(semitones);
  if (note < 0) return YString();
  return StartFormat("{0+} cents").ArgInt(Cents(semitones, note)).GetResult();
}

YString FrequencyToNoteCentsText(double hertz) {
  const double semitones = OffsetSemitones(hertz);
  const std::int32_t note = RoundToInt32(semitones);
  if (note < 0) return YString();
  return StartFormat("{0}{1} ({2+} cents)")
      .ArgString(NoteName(note))
      .ArgInt(note / 12 - kOctaveOffset)
      .ArgInt(Cents(semitones, note))
      .GetResult();
}

YString PanToText(double pan) {
  if (!(std::fabs(pan) >= 1e-10)) return YString("center");
  if (pan >= 0.0) return Joined(WholeNumber(RoundToInt32(pan * 100.0)), YString("% right"));
  return Joined(WholeNumber(RoundToInt32(-pan * 100.0)), YString("% left"));
}

YString PhaseToText(double phase) {
  if (!(std::fabs(phase) >= 1e-10)) return StartFormat("0{0} (0%)").ArgString(kDegreeSign).GetResult();
  return StartFormat("{0}{1} ({2.1}%)")
      .ArgInt(RoundToInt32(360.0 * phase))
      .ArgString(kDegreeSign)
      .ArgDouble(phase * 100.0)
      .GetResult();
}
