#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/graphics/YRect.h"
#include "gui/controls/display/YDisplayElement.h"
#include "gui/editors/analysis/ColorBlend.h"

class YBitmap;
class YSonogramLayer;

// Sonogram::PaletteColour of one set of five level colours, for every level step k (0 … 3) and
// weight t (0 … 255): made once, and again only when the colours change.
class YLevelPalette {
 public:
  // Holds the table of these colours from here on.
  void Use(const std::uint32_t* colors);
  // As Sonogram::PaletteColour(colors, level) of the last colours used.
  std::uint32_t Colour(float level) const { return table.Mix(Index(level)); }

  // The level step k (0 … 3) and the weight t (0 … 255) of the upper colour, as k × 256 + t.
  static std::uint32_t Index(float level) {
    const float g = level == level ? std::max(std::min(level * 5.0f, 4.0f), 0.0f) : 0.0f;
    const std::int32_t k = std::min(static_cast<std::int32_t>(g), 3);
    // Rounded to nearest: the product is never negative, so adding a half and truncating is exact.
    const auto t = static_cast<std::uint32_t>((g - static_cast<float>(k)) * 255.0f + 0.5f);
    return static_cast<std::uint32_t>(k) * 256 + std::min(t, 255u);
  }

 private:
  YColorRampTable<4> table;
  std::uint32_t colors[5] = {};
  bool made = false;
};


// Paints the analyzer's sonogram over a graph: one pixel row per stored spectrum, the oldest at
// the top of the plot and the newest at the bottom, one column per position on the horizontal
// view. Rows are coloured once into strips of 64 rows and kept; a paint colours only the rows
// that arrived since the last one, or every row when the plot, the view, the tilt, the gain, the
// dB floor or the level colours changed. The layer keeps the spectra; a paint holds the layer's
// ring lock, so a set-up elsewhere that clears the sonogram waits for it. GUI thread only.
class Sonogram : public YDisplayElement {
 public:
  static constexpr std::int32_t kStripRows = 64;

  explicit Sonogram(YSonogramLayer& layer);
  ~Sonogram() override;

  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;

  // The colour of a level (0 … 1) on the five level colours; every level from 0.8 up is the last.
  static std::uint32_t PaletteColour(const std::uint32_t* colors, float level);

  // What the last paint left, for the painting's own checks.
  const YBitmap* GetStrip(std::int32_t index) const;
  std::int32_t GetStripCount() const { return static_cast<std::int32_t>(strips.size()); }
  std::int32_t GetColouredRowCount() const { return colouredRows; }

 private:
  struct Keys {
    double slope = 0.0, gain = 0.0, xMin = 0.0, xMax = 0.0, floorDb = 0.0;
    std::int32_t width = 0;
    std::uint32_t colors[5] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  };
  // What one paint colours with.
  struct Frame {
    YRect plot;
    double xMin = 0.0, xMax = 1.0;
    float floorDb = -60.0f;
    const std::uint32_t* colors = nullptr;
  };

  // Colours stored row r into line r % 64 of its strip, inside the exception guard.
  void CreateBitmap(const Frame& frame, std::int32_t row);
  void ColourNewRows(const Frame& frame);
  void DrawRing(YDrawer& drawer, const YRect& plot, std::uint32_t alpha);
  void ReleaseStrips();

  YSonogramLayer& layer;
  std::vector<std::unique_ptr<YBitmap>> strips;
  std::int32_t rowCount = 0;
  // Rows stored since they were last coloured, up to the whole ring.
  std::int32_t uncoloured = 0;
  std::int32_t colouredRows = 0;
  Keys keys;
  float work[1024] = {};
  float levels[1024] = {};
  YLevelPalette palette;
};
