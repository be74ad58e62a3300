/*
 * Finds a size for a control whose height depends on its width by searching for the width and
 * height pair nearest to a wanted aspect. Two starting pairs come from the content's own width and
 * from the shorter side of the work area; a few rounds of averaging then replace the worse one.
 * The result only raises the caller's width and height.
 */
#include <algorithm>
#include <cmath>

#include "gui/controls/base/YControl.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowSystem.h"

namespace {

// When the desktop reports no work area.
constexpr YSize kFallbackWorkArea{1920, 1080};

struct PlasticPair {
  std::int32_t width;
  std::int32_t height;
};

}  // namespace

// Tries the given control's monitor, then the system's default area, then the fixed size, moving
// on whenever the area is still empty. Edges are inclusive, so a width of 1920 gives a right edge
// of 1919.
YRect YControl::GetLayoutWorkArea(const YControl* onMonitorOf) const {
  YRect area;
  if (YWindowSystem* system = GetWindowSystem()) {
    if (onMonitorOf != nullptr && onMonitorOf->HasNativeWindow()) area = system->GetWindowWorkArea(*onMonitorOf);
    if (area.IsEmpty()) area = system->GetWorkAreaAt(nullptr);
  }
  if (area.IsEmpty()) area = {0, 0, kFallbackWorkArea.width - 1, kFallbackWorkArea.height - 1};
  return area;
}

void YControl::PlasticAdaptSize(std::int32_t& width, std::int32_t& height) {
  SetFlag(flags::kPlastic, true);
  // Cleared on every path, also when the control cannot size itself plastically.
  struct PlasticFor {
    YControl& control;
    ~PlasticFor() { control.SetFlag(flags::kPlastic, false); }
  } plasticFor{*this};

  PlasticPair first{width, 0};
  GetContentSize(first.width, first.height);
  first.height = ComputePlasticSize(0, first.width);

  double scale = 1.0;
  if (YWindowSystem* system = GetWindowSystem()) scale = system->GetWindowScale(*window, GetGPUSettings().highDpi);
  // Written this way round so that a NaN scale is replaced too; the scale divides below.
  if (!(scale > 0)) scale = 1.0;
  const YRect area = GetLayoutWorkArea(window);
  // An inclusive area from 0 to 1919 at scale 1.5 gives 1920 / 1.5 = 1280.
  const std::int32_t areaWidth = std::max(1, std::int32_t(std::lround((area.right - area.left + 1) / scale)));
  const std::int32_t areaHeight = std::max(1, std::int32_t(std::lround((area.bottom - area.top + 1) / scale)));
  const std::int32_t shorter = std::min(areaWidth, areaHeight);
  // On a landscape area the shorter side is the height and k is aspectFactor itself; on 1080 by
  // 1920 it drops to 0.5625 of it.
  const double k = double(shorter) * aspectFactor / areaHeight;

  YStyle* scaled = GetStyle();
  const std::int32_t shorterContent = scaled != nullptr ? scaled->RemoveFrame(*this, false, shorter) : shorter;
  PlasticPair second;
  second.height = ComputePlasticSize(0, shorterContent);
  second.width = ComputePlasticSize(1, second.height);

  // How far a pair is from the wanted aspect, 1 at best.
  const auto error = [k](const PlasticPair& pair) {
    const double r = pair.height * k / std::max(pair.width, 1);
    if (!(r > 0)) return HUGE_VAL;
    return r < 1 ? 1 / r : r;
  };
  const auto candidate = [&] {
    // The width that the mean height asks for: heights 300 and 500 with k 1.5 give 1200 / 2 = 600.
    // If that leads back to a width already held, the mean of both widths is tried instead.
    std::int32_t mid = std::int32_t(std::lround((first.height + second.height) * k)) / 2;
    PlasticPair between;
    between.height = ComputePlasticSize(0, mid);
    between.width = ComputePlasticSize(1, between.height);
    if (between.width == first.width || between.width == second.width) {
      mid = (first.width + second.width) / 2;
      between.height = ComputePlasticSize(0, mid);
      between.width = ComputePlasticSize(1, between.height);
    }
    return between;
  };
  for (std::int32_t round = 0; round < 3; ++round) {
    const PlasticPair between = candidate();
    if (error(first) > error(second)) first = between;
    else second = between;
  }
  // The last candidate is taken only when it comes closer than both pairs kept.
  const PlasticPair fourth = candidate();
  PlasticPair result = error(first) > error(second) ? second : first;
  if (error(fourth) < error(result)) result = fourth;
  width = std::max(width, result.width);
  height = std::max(height, result.height);
}
