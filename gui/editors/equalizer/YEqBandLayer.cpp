/*
 * Turns band values into pixels and back, and finds the band or handle under a point.
 * UpdateMapping has to run first with the current plot and view: until both axes have an extent,
 * no band has a pixel and the hit tests return -1. Bands are reached through bandAccess, whereas
 * saving and loading use the layer's own set. The event helpers take no lock, so their callers
 * must have released it.
 */
#include "gui/editors/equalizer/YEqBandLayer.h"

#include <cmath>
#include <cstdlib>

#include "dsp/filters/BandWidth.h"
#include "dsp/filters/YFilterSectionDesign.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "storage/tree/YXMLItem.h"

namespace {

YVariant TextValue(const char* text) {
  YVariant value;
  value.SetString(YString::Literal(text));
  return value;
}

}  // namespace

YEqBandLayer::YEqBandLayer() {
  Bands.MinX = 0.0;
  Bands.MaxX = 1.0;
  Bands.MinY = 0.0;
  Bands.MaxY = 1.0;
  Flags = 0x73;
}

YEqBandLayer::~YEqBandLayer() = default;

void YEqBandLayer::GetDataRange(double& xMinimum, double& xMaximum, double& yMinimum, double& yMaximum) const {
  bandAccess->GetBandRanges(xMinimum, xMaximum, yMinimum, yMaximum);
}

// Rebuilds both mappings from the band ranges, the plot and, for an axis that follows the view,
// its visible fraction. With a range of 1 to 4 on a plot from 100 to 400 a unit takes 100 pixels;
// when the view shows 0.5 to 1, start is 2.5, the span 1.5 and a unit takes 200.
void YEqBandLayer::UpdateMapping(YDisplayElementOwner& owner) {
  double minX = 0.0, maxX = 1.0, minY = 0.0, maxY = 1.0;
  bandAccess->GetBandRanges(minX, maxX, minY, maxY);
  const YRect plot = owner.GetPlotRect();
  const auto map = [](AxisMapping& mapping, double minimum, double maximum, bool follows, double viewStart,
                      double viewEnd, std::int32_t from, std::int32_t to) {
    const double range = maximum - minimum;
    mapping.start = follows ? minimum + viewStart * range : minimum;
    const double span = follows ? (viewEnd - viewStart) * range : range;
    mapping.origin = from;
    mapping.pixelsPerUnit = (to - from) / span;
    mapping.unitsPerPixel = span / (to - from);
    // A plot without extent, or an empty range, maps nothing.
    mapping.valid = to != from && span != 0.0 && std::isfinite(mapping.pixelsPerUnit) &&
                    std::isfinite(mapping.unitsPerPixel) && std::isfinite(mapping.start);
  };
  double start = 0.0, end = 1.0;
  owner.GetHorizontalView(start, end);
  map(MappingX, minX, maxX, (Flags & kFollowsHorizontalView) != 0, start, end, plot.left, plot.right);
  start = 0.0, end = 1.0;
  owner.GetVerticalView(start, end);
  // Bottom comes before top, so pixelsPerUnit is negative and larger values lie higher: with −24
  // to 24 on a plot from 480 up to 0 it is −10, and 0 lands on pixel 240.
  map(MappingY, minY, maxY, (Flags & kFollowsVerticalView) != 0, start, end, plot.bottom, plot.top);
}

// On false the pixel is left untouched. The negated comparisons below also turn down NaN, whose
// conversion to an integer would be undefined.
bool YEqBandLayer::BandPixel(std::int32_t band, bool rounded, YPoint& pixel) const {
  if (!MappingX.valid || !MappingY.valid) return false;
  const YEqBandFields fields = bandAccess->GetBandFields(band);
  const double x = (*fields.X - MappingX.start) * MappingX.pixelsPerUnit + MappingX.origin;
  const double y = (*fields.Y - MappingY.start) * MappingY.pixelsPerUnit + MappingY.origin;
  // Only finite values inside the int range become pixels.
  if (!(std::fabs(x) < 1e9) || !(std::fabs(y) < 1e9)) return false;
  pixel = rounded ? YPoint{static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))}
                  : YPoint{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
  return true;
}

// Inverse of BandPixel, without clamping: a pixel outside the plot gives values outside the
// ranges, so code that stores them in a band clamps them first.
bool YEqBandLayer::PixelToValue(YPoint pixel, double& x, double& y) const {
  if (!MappingX.valid || !MappingY.valid) return false;
  x = (pixel.x - MappingX.origin) * MappingX.unitsPerPixel + MappingX.start;
  y = (pixel.y - MappingY.origin) * MappingY.unitsPerPixel + MappingY.start;
  return true;
}

bool YEqBandLayer::TypeHasWidth(std::int32_t type) {
  return type != YFilterSectionDesign::LowPass6 && type != YFilterSectionDesign::HighPass6 &&
         type != YFilterSectionDesign::AllPass6;
}

bool YEqBandLayer::TypeHasGain(std::int32_t type) {
  return type == YFilterSectionDesign::Peak || type == YFilterSectionDesign::PeakAnalog ||
         type == YFilterSectionDesign::LowShelf || type == YFilterSectionDesign::HighShelf;
}

std::int32_t YEqBandLayer::HitBand(YPoint mouse) const {
  // A square reach around the point, not a circle: a scaled radius of 8 gives 12 pixels to each
  // side.
  const std::int32_t reach = 3 * ScaledPointRadius / 2;
  std::int32_t last = -1;
  for (std::int32_t i = 0; i < bandAccess->GetBandCount(); ++i) {
    YPoint at;
    if (!BandPixel(i, false, at)) continue;
    if (std::abs(mouse.x - at.x) > reach || std::abs(mouse.y - at.y) > reach) continue;
    // The first enabled band wins at once. Disabled bands are only remembered, so one is returned
    // only when no enabled point is in reach, and then the one with the highest index.
    if (*bandAccess->GetBandFields(i).Enabled) return i;
    last = i;
  }
  return last;
}

YEqBandLayer::Metrics YEqBandLayer::GetMetrics(YDisplayElementOwner& owner) const {
  return {owner.ScaleX(PointRadius + 10), owner.ScaleX(PointRadius + 50)};
}

// Accepts a strip as high as the point and metrics.far wide to each side. It covers the point
// itself too, so callers try HitBand first. Of several matching bands the lowest index wins.
std::int32_t YEqBandLayer::HitWidthHandle(YPoint mouse, PointerState* pointer) const {
  if ((HandleFlags & kWidthHandles) == 0 || Owner == nullptr) return -1;
  const Metrics metrics = GetMetrics(*Owner);
  for (std::int32_t i = 0; i < bandAccess->GetBandCount(); ++i) {
    const YEqBandFields band = bandAccess->GetBandFields(i);
    YPoint at;
    if (!*band.Enabled || !TypeHasWidth(band.Type) || !BandPixel(i, false, at)) continue;
    if (std::abs(mouse.y - at.y) > ScaledPointRadius || std::abs(mouse.x - at.x) > metrics.far) continue;
    // The side is kept for the whole drag and decides which direction counts as outwards; with a
    // signed width it is true on both sides.
    if (pointer != nullptr) pointer->handleSide = (HandleFlags & kSignedWidth) != 0 || mouse.x < at.x;
    return i;
  }
  return -1;
}

std::int32_t YEqBandLayer::HitDynamicGainHandle(YPoint mouse, PointerState* pointer) const {
  if ((HandleFlags & kDynamicHandles) == 0 || Owner == nullptr) return -1;
  const Metrics metrics = GetMetrics(*Owner);
  const bool above = (HandleFlags & kUpperDynamicHandle) != 0;
  const bool below = (HandleFlags & kLowerDynamicHandle) != 0;
  for (std::int32_t i = 0; i < bandAccess->GetBandCount(); ++i) {
    const YEqBandFields band = bandAccess->GetBandFields(i);
    YPoint at;
    if (!*band.Enabled || !TypeHasGain(band.Type) || !band.DynamicsOn || !BandPixel(i, false, at)) continue;
    if (std::abs(mouse.x - at.x) > ScaledPointRadius) continue;
    const std::int32_t dy = mouse.y - at.y;
    if (std::abs(dy) > metrics.far) continue;
    // With both flags either side is accepted, with only the upper one dy must be 0 or less, with
    // only the lower one 0 or more, and with neither nothing hits.
    if (!(above && below) && ((above && dy > 0) || (below && dy < 0) || (!above && !below))) continue;
    if (pointer != nullptr) pointer->handleSide = (HandleFlags & kSignedDynamicGain) != 0 || mouse.y < at.y;
    return i;
  }
  return -1;
}

YString YEqBandLayer::GetWidthText(double width) {
  return StartFormat("Q {0;.2}").ArgDouble(BandWidthToQ(width)).GetResult();
}

YString YEqBandLayer::GetDynamicGainText(double gain) {
  return StartFormat("Dynamic gain {+0.2} dB").ArgDouble(gain).GetResult();
}

void YEqBandLayer::ExportHelpItems(YXMLItem& node) const {
  for (const char* text :
       {"<control>Left mouse button</control> can be used to drag a <i>point</i> or <i>point width</i>. Hold "
        "<control>Ctrl</control> for more precision. Hold <control>Shift</control> to keep the X coordinate fixed "
        "and move just with Y. Hold <control>Alt</control> to keep the Y coordinate fixed and move just with X. "
        "Hold <control>Alt + Shift</control> to control the X coordinate and point width.",
        "<control>Left mouse button double-click</control> enables or disables the point.",
        "<control>Shift and left mouse button click</control> on a point adds the point to the selection, which is "
        "highlighted by a circle around the point. It then lets you drag and change the parameters of all points in "
        "the selection at once.",
        "<control>Mouse wheel</control> modifies a <i>point width</i>. Hold <control>Ctrl</control> for more "
        "accuracy."}) {
    node.AddSubItem(YString::Literal("controlitem"))->GetValue() = TextValue(text);
  }
}

void YEqBandLayer::ExportHelp(YXMLItem& node) { ExportHelpItems(node); }

bool YEqBandLayer::SaveState(YXMLItem& node) {
  Bands.Store(YStoreContext{YStoreContext::kSaving, &node});
  // Tells whether the layer's own set has any bands, not whether the writing worked.
  return Bands.GetCount() > 0;
}

void YEqBandLayer::LoadState(const YXMLItem& node) {
  // One Store serves both directions through a context whose node pointer is not const, hence the
  // cast; without kSaving it loads.
  Bands.Store(YStoreContext{0, const_cast<YXMLItem*>(&node)});
  // Stored positions may lie outside the current ranges.
  Bands.ClampBands();
}

const YAlphaMask& YEqBandLayer::GetRingMask(std::int32_t ringRadius, std::int32_t pointRadius) {
  const std::int32_t size = 2 * ringRadius + 1;
  // Only the ring size decides on a rebuild. The full disc is filled first and the point's disc
  // then cut out of it, so the order matters: radii of 16 and 8 give a 33-pixel square with a ring
  // 8 pixels thick.
  if (size != ringMaskSize) {
    ringMask.SetSize({size, size});
    ringMask.Fill(0);
    ringMask.FillCircle(ringRadius, ringRadius, ringRadius, 255);
    ringMask.FillCircle(ringRadius, ringRadius, pointRadius, 0);
    ringMaskSize = size;
  }
  return ringMask;
}

// Runs the handlers before returning, so a caller that still needs band indices afterwards works
// from its own copies.
void YEqBandLayer::Raise(YEventOf<YEqBandEventArgs>& event, std::int32_t band) {
  YEqBandEventArgs args;
  args.layer = this;
  args.band = band;
  event.ExecuteImmediately(args);
}

// Puts the record on the global event queue instead of running the handlers here.
void YEqBandLayer::Post(YEventOf<YEqBandEventArgs>& event, std::int32_t band) {
  YEqBandEventArgs args;
  args.layer = this;
  args.band = band;
  event.Post(&GlobalEventQueue(), args);
}

void YEqBandLayer::RaiseDrag(YEventOf<YEqBandDragArgs>& event, std::int32_t band, const YInputEvent& input) {
  YEqBandDragArgs args;
  args.band = band;
  args.event = input;
  event.ExecuteImmediately(args);
}

// Without kReportAtOnce a band is only marked, so that many moves of one drag end in a single
// event at the left release; the default BehaviourFlags have the bit set and report every move.
void YEqBandLayer::ReportChange(PointerState& pointer, std::int32_t band) {
  // Sets hold bands below 256; a band beyond them is reported at once.
  if ((BehaviourFlags & kReportAtOnce) != 0 || band >= kTrackedBands) {
    Raise(OnBandChanged, band);
  } else if (band >= 0) {
    pointer.changed.set(static_cast<std::size_t>(band));
  }
}

// With 1, 3 and 5 selected, band 3 gives 1 and 5. A lone selected band gives an empty list, even
// if it is not the band acted on.
std::vector<std::int32_t> YEqBandLayer::Others(std::int32_t band) const {
  std::vector<std::int32_t> selected;
  for (std::int32_t i = 0; i < bandAccess->GetBandCount(); ++i)
    if (*bandAccess->GetBandFields(i).Selected) selected.push_back(i);
  if (selected.size() < 2) return {};
  std::erase(selected, band);
  return selected;
}

// Raises no event, and an index outside the set clears the whole selection.
void YEqBandLayer::SelectOnly(std::int32_t band) {
  for (std::int32_t i = 0; i < bandAccess->GetBandCount(); ++i) *bandAccess->GetBandFields(i).Selected = i == band;
}
