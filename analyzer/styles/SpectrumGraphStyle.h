#pragma once

#include <cstdint>

#include "foundation/graphics/YColor.h"

struct YStoreContext;

// How one curve graph of the analyzer looks: the opacities of its fill and its line, the line
// width, peak labels, the level colour strip and two curve colours. A colour with alpha 0 lets the
// graph control use its style's colour. The stored defaults are fixed (1, 1, 1, off); only the
// colours compare against the record's own default colours.
struct YSpectrumGraphStyle {
  float Fill = 1.0f;
  float Line = 1.0f;
  std::int32_t LineWidth = 1;
  bool Peaks = false;
  bool ShowColorValues = false;
  bool ShowColorValuesFill = false;
  YColor Color0;
  YColor Color1;
  YColor DefaultColor0;
  YColor DefaultColor1;

  // The attributes of the context's item that differ from the stored defaults.
  void Store(const YStoreContext& context);
};

// The analyzer's five curve graphs, then its comparison curve.
inline constexpr std::int32_t kSpectrumGraphCount = 5;
inline constexpr std::int32_t kComparisonGraph = kSpectrumGraphCount;

// The style the analyzer starts graph 0 … 4 or the comparison curve (kComparisonGraph) with.
YSpectrumGraphStyle InitialSpectrumGraphStyle(std::int32_t graph);

// The stops of the level colour gradient, lowest level first.
inline constexpr std::int32_t kLevelColorCount = 5;
// Transparent black, dark blue, orange, yellow, white.
void SetDefaultLevelColors(YColor (&colors)[kLevelColorCount]);
// Saving writes "Color0" … "Color4" whatever their values; loading changes only the stops whose
// attribute is present.
void StoreColorGradient(YColor (&colors)[kLevelColorCount], const YStoreContext& context);
