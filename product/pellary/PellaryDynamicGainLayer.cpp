/*
 * Copies the dynamic gain of each band out of the band filters and draws it as a bar with a ghost
 * point. ReadGains fills a scratch list under the band lock and replaces the shown list only when
 * something moved enough. Paint and GetShownGain take their gains from the shown list, so they
 * touch no filter. The caller repaints when ReadGains returns true, as nothing here asks for it.
 */
#include "product/pellary/PellaryDynamicGainLayer.h"

#include <algorithm>
#include <cmath>

#include "foundation/threads/YLocker.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/editors/equalizer/YEqBandLayer.h"
#include "product/pellary/PellaryBandLayer.h"
#include "product/pellary/PellaryBandSet.h"

namespace {

// Lighter than the band's point, so the point and its handles stay in front: the bar, and a
// faint copy of the point where the band's gain is now.
constexpr std::uint32_t kBarAlpha = 0x90;
constexpr std::uint32_t kGhostAlpha = 0xA0;

}  // namespace

PellaryDynamicGainLayer::PellaryDynamicGainLayer(PellaryBandSet& bands, YEqBandLayer& layer)
    : bandSet(bands), points(layer) {}

bool PellaryDynamicGainLayer::ReadGains() {
  PellaryBandList& list = bandSet.GetBandList();
  {
    // Only a try, so the GUI thread never waits for the lock; on failure neither list has been
    // touched.
    YTryLocker locker(bandSet.Lock);
    if (!locker.IsHeld()) return false;
    const std::int32_t count = list.Bands.GetCount();
    read.assign(static_cast<std::size_t>(std::max(count, 0)), 0.0f);
    const std::int32_t filters = std::min(bandSet.Processors.FilterCount, bandSet.Processors.Filters.GetCount());
    // A band's first filter is its own; the harmonics after it follow the same detector's gain.
    std::vector<bool> seen(read.size(), false);
    for (std::int32_t f = 0; f < filters; ++f) {
      const YEqBandFilter& filter = bandSet.Processors.Filters[f];
      if (filter.Band == nullptr || !filter.Dynamic || filter.Listen) continue;
      for (std::int32_t b = 0; b < count; ++b) {
        if (list.Bands[b] != filter.Band || seen[static_cast<std::size_t>(b)]) continue;
        seen[static_cast<std::size_t>(b)] = true;
        const float gain = filter.BlockDynamicGain.load(std::memory_order_relaxed);
        // A NaN would make every later comparison with the shown gain false and freeze the
        // display, so it becomes 0.
        read[static_cast<std::size_t>(b)] = std::isfinite(gain) ? gain : 0.0f;
        break;
      }
    }
  }
  // Compares with the gains on screen, not with the previous read, so slow drift adds up: with
  // 1.00 shown, reads of 1.02 and 1.04 give false and 1.06 gives true. A changed band count also
  // counts as moved.
  bool moved = read.size() != shown.size();
  for (std::size_t b = 0; !moved && b < read.size(); ++b) moved = std::fabs(read[b] - shown[b]) >= kShownStep;
  if (moved) shown = read;
  return moved;
}

float PellaryDynamicGainLayer::GetShownGain(std::int32_t band) const {
  return band >= 0 && static_cast<std::size_t>(band) < shown.size() ? shown[static_cast<std::size_t>(band)] : 0.0f;
}

void PellaryDynamicGainLayer::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  if (!points.MappingY.valid) return;
  YClipScope clip(drawer, owner.GetPlotRect());
  if (clip.IsEmpty()) return;
  PellaryBandList& list = bandSet.GetBandList();
  const std::int32_t count = std::min(list.Bands.GetCount(), static_cast<std::int32_t>(shown.size()));
  const std::int32_t bar = std::max(1, owner.ScaleX(3) / 2);
  for (std::int32_t b = 0; b < count; ++b) {
    const float gain = shown[static_cast<std::size_t>(b)];
    YPoint at;
    if (std::fabs(gain) < kShownStep || !list.Bands[b]->Enabled || !points.BandPixel(b, true, at)) continue;
    // Same linear mapping as the graph's y axis: Y 2, gain -5, start 0, -4 pixels per unit and
    // origin 100 give 112.
    const double y = (list.Bands[b]->Y + gain - points.MappingY.start) * points.MappingY.pixelsPerUnit +
                     points.MappingY.origin;
    // Written as a negated test so that NaN is skipped too; the limit keeps the rounded value
    // within 32 bits.
    if (!(std::fabs(y) < 1e9)) continue;
    const auto to = static_cast<std::int32_t>(std::lround(y));
    const std::uint32_t color = (PellaryBandLayer::GetBandColor(b).ToARGB() & 0x00FFFFFFu) | (kBarAlpha << 24);
    // The gain may lie above or below the point, hence the min and max.
    drawer.FillRectangle({at.x - bar, std::min(at.y, to), at.x + bar - 1, std::max(at.y, to)}, color, kPaintAlphaBlend);
    drawer.FillCircle({at.x, to}, points.ScaledPointRadius, (color & 0x00FFFFFFu) | (kGhostAlpha << 24),
                      kPaintAlphaBlend);
  }
}
