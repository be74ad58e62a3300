#include "product/saldrey/SaldreyBandModel.h"

#include "foundation/text/YFormatter.h"

#include <algorithm>
#include <cmath>

#include "storage/store/YStoreContext.h"
#include "storage/tree/YSubItemIterator.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr double kGainRange = 24.0;
constexpr std::int32_t kMaximumBands = 32;

void MakePassThrough(YFilterSection& section) {
  section.b0 = 1.0;
  section.b1 = section.b2 = section.c1 = section.c2 = 0.0;
  section.changed = 1;
}

bool IsFinite(const YFilterSection& s) {
  return std::isfinite(s.b0) && std::isfinite(s.b1) && std::isfinite(s.b2) && std::isfinite(s.c1) &&
         std::isfinite(s.c2);
}

}  // namespace

void SaldreyBandModel::CreateBandParameters(YEqualizer&, std::int32_t bandCount) {
  if (!Bands.empty()) return;
  const std::int32_t count = std::clamp(bandCount, 0, kMaximumBands);
  for (std::int32_t i = 0; i < count; ++i) {
    Bands.push_back(std::make_unique<SaldreyBand>());
    Parameters.push_back(std::make_unique<SaldreyBandParameters>(*Bands.back(), i, count, Link));
  }
}

void SaldreyBandModel::PlaceDefault(std::int32_t index) {
  const std::int32_t n = GetBandCount();
  SaldreyBand& band = GetBand(index);
  if (n == 3) {
    static constexpr double kX[] = {2.3010299956639813, 0.5 * 2.3010299956639813 + 2.0, 4.0};
    static constexpr double kY[] = {-3.0, 3.0, -3.0};
    static constexpr std::int32_t kType[] = {YFilterSection::LowShelf, YFilterSection::Peak,
                                             YFilterSection::HighShelf};
    band.X = kX[index];
    band.Y = kY[index];
    band.Type = kType[index];
    band.Width = 0.9;
    band.Enabled = false;
    return;
  }
  band.ResetToDefaults();
  band.Enabled = index == n / 2;
  band.Y = 0.0;
  band.X = SaldreyBand::kMinimumX + 3.0 * (index + 1) / (n + 1);
  if (index == 0) band.Type = YFilterSection::LowShelf;
  if (index == n - 1) band.Type = YFilterSection::HighShelf;
}

void SaldreyBandModel::ResetBand(YEqualizer& equalizer, std::int32_t index, std::int32_t flag) {
  if (index < 0 || index >= GetBandCount()) return;
  const std::int32_t n = GetBandCount();
  if (flag != 0 || laidOut != n) PlaceDefault(index);
  if (index == n - 1) laidOut = n;
  GetBand(index).RefreshProcessingValues();
  CommitBand(equalizer, index);
}

double SaldreyBandModel::DesignGain(double gain) const {
  double g = gain;
  const double h = NonlinearGain;
  if (h != 0.0 && std::isfinite(h)) {
    const double x = std::fabs(g) / kGainRange;
    const double x2 = x * x;
    const double s = h > 0.0 ? (1.0 - h) * x + h * x2 * x2
                             : (1.0 - 3.0 * h) * x + 6.0 * h * x2 - 4.0 * h * x2 * x + h * x2 * x2;
    g = std::copysign(kGainRange * s, g);
  }
  return g * Depth;
}

double SaldreyBandModel::DesignFrequency(double logFrequency, double rate) const {
  const double f = std::pow(10.0, logFrequency) * FrequencyRatio;
  return std::max(std::min(f, rate / 2.0 - 1.0), 20.0);
}

void SaldreyBandModel::CommitBand(YEqualizer& equalizer, std::int32_t index) {
  if (index < 0 || index >= equalizer.GetBandCount()) return;
  YEqualizerBand& section = equalizer.GetBand(index);
  bool runs = false;
  if (index < GetBandCount() && equalizer.SampleRate >= 1.0 && Depth - 1e-10 > 0.0) {
    const SaldreyBand& band = GetBand(index);
    const bool designable = band.Enabled && !band.Mute && band.Type >= YFilterSection::Peak &&
                            band.Type <= YFilterSection::Notch && std::isfinite(band.AppliedX) &&
                            std::isfinite(band.AppliedY) && std::isfinite(band.AppliedWidth);
    if (designable) {
      const double q = BandWidthToQ(std::clamp(band.AppliedWidth, 0.0, 1.0));
      section.Section.Design(band.Type, DesignGain(band.AppliedY), DesignFrequency(band.AppliedX, equalizer.SampleRate),
                             equalizer.SampleRate, q);
      runs = IsFinite(section.Section) && (band.L || band.R);
    }
    section.EnabledEven = runs && band.L;
    section.EnabledOdd = runs && band.R;
  }
  if (!runs) {
    MakePassThrough(section.Section);
    section.EnabledEven = section.EnabledOdd = false;
  }
}

void SaldreyBandModel::UpdateCurve(YEqualizer& equalizer) {
  ActiveSections = 0;
  const bool filtering = FilteringEnabled.load(std::memory_order_relaxed);
  for (std::int32_t i = 0; i < equalizer.GetBandCount(); ++i) {
    CommitBand(equalizer, i);
    YEqualizerBand& band = equalizer.GetBand(i);
    if (!filtering) band.EnabledEven = band.EnabledOdd = false;
    if (band.EnabledEven || band.EnabledOdd) ++ActiveSections;
  }
}

void SaldreyBandModel::StoreGraph(const YStoreContext& context, YEqualizer&) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    item.RemoveAllSubItems();
    for (const auto& band : Bands) band->Store(context.WithItem(item.AddSubItem("point")));
    return;
  }
  std::int32_t read = 0;
  YSubItemIterator children;
  for (children.Begin(&item, "point"); read < GetBandCount() && children.Next(); ++read) {
    GetBand(read).Store(context.WithItem(children.GetCurrent()));
  }
  for (std::int32_t i = 0; i < GetBandCount(); ++i) {
    SaldreyBand& band = GetBand(i);
    if (i >= read) band.Enabled = false;
    band.X = std::max(std::min(band.X, SaldreyBand::kMaximumX), SaldreyBand::kMinimumX);
    band.Y = std::max(std::min(band.Y, SaldreyBand::kMaximumY), SaldreyBand::kMinimumY);
    band.RefreshProcessingValues();
  }
}

void SaldreyBandModel::AddHostRows(YAudioPluginBase& plugin) {
  std::int32_t n = 0;
  for (const auto& set : Parameters) {
    YString group("EQ ");
    group.Append(FormatInteger(++n, 10, 0, u' '));
    for (std::int32_t slot = 0; slot < SaldreyBandParameters::kCount; ++slot) {
      plugin.AddParameterRow(&set->Get(slot), group);
    }
  }
}

void SaldreyBandModel::RefreshProcessingValues() {
  for (const auto& band : Bands) band->RefreshProcessingValues();
}
