/*
 * Binds seven host parameters to the fields of one band and describes them to the host. The
 * constructor stores pointers into the band, so the band must outlive this object. Setup then
 * gives each parameter its range and format before the matching setup call, and finally walks the
 * slots through Get to set labels and owner.
 */
#include "product/saldrey/SaldreyBandParameters.h"

#include "dsp/filters/YFilterSection.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YString.h"
#include "plugin/parameters/YParameterOwner.h"

namespace {

constexpr std::int32_t kBandTypes = 10;  // Peak to Notch

YString Numbered(const char* name, std::int32_t number) {
  YString text = YString::Literal(name);
  text.Append(YString(" "));
  text.Append(FormatInteger(number, 10, 0, u' '));
  return text;
}

template <class Parameter>
void SetRange(Parameter& parameter, double min, double max, double defaultValue) {
  parameter.Value.Min = min;
  parameter.Value.Max = max;
  parameter.Value.Default = defaultValue;
}

}  // namespace

SaldreyBandParameters::SaldreyBandParameters(SaldreyBand& band, std::int32_t index, std::int32_t count,
                                             YBandSetLink* bandSet)
    : enable(band.Enabled),
      frequency(band.X),
      gain(band.Y, -24.0, 24.0),
      type(band.Type),
      harmonics(band.HarmonicsDepth),
      semitones(band.HarmonicsSemitones),
      index(index),
      count(count) {
  // The width parameter takes no field through its constructor, so it is bound here.
  q.Value.Target = &band.Width;
  frequency.Applied = &band.AppliedX;
  gain.Applied = &band.AppliedY;
  q.Applied = &band.AppliedWidth;
  // Depth and semitones have no separate applied copy: the applied value lands in the set field
  // itself, which the design reads.
  harmonics.Applied = &band.HarmonicsDepth;
  semitones.Applied = &band.HarmonicsSemitones;
  enable.BandSet = frequency.BandSet = gain.BandSet = q.BandSet = type.BandSet = harmonics.BandSet =
      semitones.BandSet = bandSet;
}

YParameter& SaldreyBandParameters::Get(std::int32_t slot) {
  // This order defines the slot numbers. The labels in Setup follow it, so a parameter added or
  // moved here must change there too, along with kCount. The slot is not checked and must lie in 0
  // to kCount - 1.
  YParameter* const all[kCount] = {&enable, &frequency, &gain, &q, &type, &harmonics, &semitones};
  return *all[slot];
}

void SaldreyBandParameters::Setup(YParameterOwner* plugin) {
  const std::int32_t n = index + 1;
  const YString key("~");
  const YString help;
  enable.SetupBoolParameter(nullptr, Numbered("Enable", n), key, help, true, 0, true);
  // The defaults spread the bands evenly over the three decades from 20 Hz to 20 kHz, with both
  // ends left free. With ten bands, band 1 sits 3/11 of a decade above 20 Hz, at about 37.5 Hz,
  // and band 10 at about 10.7 kHz.
  SetRange(frequency, SaldreyBand::kMinimumX, SaldreyBand::kMaximumX,
           SaldreyBand::kMinimumX + 3.0 * n / (count + 1));
  frequency.Value.Inc = 0.00075;
  frequency.Value.MaxInc = 0.0075;
  frequency.SetupContinuousParameter(nullptr, Numbered("Frequency", n), key, help);
  SetRange(gain, -24.0, 24.0, 0.0);
  gain.Value.Format = "{+0.2} dB";
  gain.SetupContinuousParameter(nullptr, Numbered("Gain", n), key, help);
  SetRange(q, 0.0, 1.0, DefaultBandWidth);
  q.Value.Inc = 0.00025;
  q.Value.MaxInc = 0.0025;
  q.SetupContinuousParameter(nullptr, Numbered("Q", n), key, help);
  // Only the first ten section names are offered, so the all-pass types further on in the table
  // cannot be chosen here.
  type.Value.SetItems(YFilterSection::SectionTypeNames, kBandTypes);
  type.SetupEnumParameter(nullptr, Numbered("Type", n), key, help, YFilterSection::Peak);
  SetRange(harmonics, -1.0, 1.0, 0.0);
  harmonics.SetupContinuousParameter(nullptr, Numbered("Harmonics", n), key, help);
  SetRange(semitones, 1.0, 48.0, 12.0);
  semitones.Value.Format = "{0.2}";
  semitones.SetupContinuousParameter(nullptr, Numbered("Harmonics semitones", n), key, help);
  // Host labels carry no band number, unlike the names above, and are listed in the slot order of
  // Get.
  const char* const labels[kCount] = {"Enable", "Frequency", "Gain", "Q", "Type", "Harmonics", "Semitones"};
  for (std::int32_t slot = 0; slot < kCount; ++slot) {
    YParameter& parameter = Get(slot);
    parameter.HostName = YTinyString(YString::Literal(labels[slot]));
    parameter.Plugin = plugin;
  }
  // The continuous ones ramp in short sub-blocks; the switch and the type apply at once.
  for (YParameter* p : {static_cast<YParameter*>(&frequency), static_cast<YParameter*>(&gain),
                        static_cast<YParameter*>(&q)}) {
    p->SetFlags(YParameterBase::ShortSubBlocks, true);
  }
}
