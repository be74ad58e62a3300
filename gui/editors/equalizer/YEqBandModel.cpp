/*
 * Turns the equalizer view's bands into filter sections. CommitBand is the centre: it reads one
 * band's applied values, designs the matching section and sets its channel flags, or makes the
 * section a pass-through when the band cannot run. ResetBand and UpdateCurve both end in it, while
 * loading through StoreGraph only repairs and refreshes the bands themselves. The band parameters
 * must be created first, since ResetBand does nothing while the view's band count is 0.
 */
#include "gui/editors/equalizer/YEqBandModel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "dsp/filters/BandWidth.h"
#include "foundation/system/YException.h"
#include "foundation/threads/RelaxedAccess.h"
#include "modulation/modulators/YEqualizer.h"

namespace {

// The types the Type parameter offers: Peak to Notch.
bool IsOfferedType(std::int32_t type) { return type >= YFilterSection::Peak && type <= YFilterSection::Notch; }

std::unique_ptr<YEqualizerBandModel> MakeModel() { return std::make_unique<YEqBandModel>(); }

}  // namespace

// The finite checks belong here because a NaN would pass through the clamps in CommitBand
// unchanged.
bool YEqBandModel::IsDesignable(const YEqBand& band) {
  return RelaxedLoad(band.Enabled) && !RelaxedLoad(band.Mute) && IsOfferedType(RelaxedLoad(band.Type)) &&
         std::isfinite(RelaxedLoad(band.AppliedX)) && std::isfinite(RelaxedLoad(band.AppliedY)) &&
         std::isfinite(RelaxedLoad(band.AppliedWidth));
}

// One coefficient that is not finite would spoil the output for good, as a recursive filter feeds
// its results back.
bool YEqBandModel::IsFinite(const YFilterSectionDesign& s) {
  return std::isfinite(s.b0) && std::isfinite(s.b1) && std::isfinite(s.b2) && std::isfinite(s.c1) &&
         std::isfinite(s.c2);
}

// With b0 at 1 and the other coefficients at 0 the output equals the input, and both channel flags
// are off as well.
void YEqBandModel::MakePassThrough(YEqualizerBand& band) {
  YFilterSectionDesign& section = band.Section;
  section.b0 = 1.0;
  section.b1 = section.b2 = section.c1 = section.c2 = 0.0;
  section.changed = 1;
  band.EnabledEven = band.EnabledOdd = false;
}

void YEqBandModel::InstallAsEqualizerFactory() { SetEqualizerBandModelFactory(&MakeModel); }

void YEqBandModel::CreateBandParameters(YEqualizer&, std::int32_t bandCount) {
  // A second call keeps the existing parameters, whatever count it asks for.
  if (View.BandParameters.GetCount() > 0) return;
  // Checked before the view is touched, so a refused count leaves it as it was.
  if (bandCount < 1 || bandCount > YEqBandParameterList::kMaxBands) throw YException("Index out of range.");
  View.BandCount = bandCount;
  View.BandParameters.Build(View, YString());
}

void YEqBandModel::ResetBand(YEqualizer& equalizer, std::int32_t index, std::int32_t flag) {
  // Without parameters there are no bands to lay out.
  if (View.BandCount == 0) return;
  // Index 0 resets all the bands at once; other indexes only commit their own. A band committed
  // before the call for 0 is thus designed from its values before the reset.
  if (index == 0) View.ResetBands(flag != 0);
  CommitBand(equalizer, index);
}

void YEqBandModel::CommitBand(YEqualizer& equalizer, std::int32_t index) {
  if (index < 0 || index >= equalizer.GetBandCount()) return;
  YEqualizerBand& section = equalizer.GetBand(index);
  // Stays false on each path that fails, so a single test at the end turns them all into a
  // pass-through.
  bool runs = false;
  // The host and the editor set the band meanwhile; each value is read once.
  if (index < GetBandCount() && equalizer.SampleRate >= 1.0 && IsDesignable(GetBand(index))) {
    const YEqBand& band = GetBand(index);
    const double x = RelaxedLoad(band.AppliedX);
    const double q = BandWidthToQ(std::clamp(RelaxedLoad(band.AppliedWidth), 0.0, 1.0));
    const double rate = equalizer.SampleRate;
    // AppliedX is the base 10 logarithm of the frequency: 3 gives 1000 Hz. At a rate of 48000, x =
    // 5 would be 100000 Hz and is held to 23999, just under half the rate.
    const double hertz = std::max(std::min(std::pow(10.0, x), rate / 2.0 - 1.0), 20.0);
    section.Section.Design(RelaxedLoad(band.Type), RelaxedLoad(band.AppliedY), hertz, rate, q);
    const bool left = RelaxedLoad(band.L);
    const bool right = RelaxedLoad(band.R);
    // Finite inputs can still give unusable coefficients, so the result is tested too. A band with
    // neither L nor R set also counts as not running.
    runs = IsFinite(section.Section) && (left || right);
    section.EnabledEven = runs && left;
    section.EnabledOdd = runs && right;
  }
  if (!runs) MakePassThrough(section);
}

void YEqBandModel::UpdateCurve(YEqualizer& equalizer) {
  for (std::int32_t i = 0; i < equalizer.GetBandCount(); ++i) CommitBand(equalizer, i);
}

void YEqBandModel::StoreGraph(const YStoreContext& context, YEqualizer& equalizer) {
  YEqBandSet& bands = View.BandLayer.Bands;
  const std::int32_t handled = bands.StoreFixedBands(context);
  // Saving changes nothing in the bands, so the repairs below are for loading only.
  if (context.IsSaving()) return;
  for (std::int32_t i = 0; i < bands.GetCount(); ++i) {
    // Read back, an all-pass is a type the bands do not offer.
    if (!IsOfferedType(bands[i].Type)) bands[i].Type = YFilterSection::Peak;
    // Only the first handled bands count as loaded: with 3 handled out of 8, bands 0 … 2 are
    // marked and the rest cleared.
    if (i < equalizer.GetBandCount()) equalizer.GetBand(i).Loaded = i < handled;
  }
  // Comes after the loop so that the refresh sees the corrected types.
  RefreshProcessingValues();
}

void YEqBandModel::RefreshProcessingValues() {
  YEqBandSet& bands = View.BandLayer.Bands;
  for (std::int32_t i = 0; i < bands.GetCount(); ++i) bands[i].RefreshProcessingValues();
}
