#include "gui/editors/analysis/Sonogram.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "analyzer/engine/SpectrumAnalyzerBase.h"
#include "analyzer/engine/YSonogramLayer.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/Guard.h"
#include "foundation/threads/RelaxedAccess.h"
#include "foundation/threads/YLocker.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/analysis/ColorBlend.h"
#include "gui/editors/analysis/SpectrumColumnReader.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

constexpr std::int32_t kPoints = YSpectrumLayer::kPoints;
constexpr std::uint32_t kDefaultColors[5] = {0x00000000, 0xFF143C78, 0xFFBE6E00, 0xFFFFBE00, 0xFFFFFFFF};

bool Differs(double a, double b) { return !(std::fabs(a - b) < 1e-10); }

// Colour k blended with colour k + 1 by weight t, at index k × 256 + t.
std::uint32_t BlendAt(const std::uint32_t* colors, std::uint32_t index) {
  const std::uint32_t k = index >> 8;
  return BlendColors(colors[k], colors[k + 1], index & 255);
}

}  // namespace

void YLevelPalette::Use(const std::uint32_t* levelColors) {
  if (made && std::equal(levelColors, levelColors + 5, colors)) return;
  std::copy(levelColors, levelColors + 5, colors);
  table.Make(colors);
  made = true;
}

Sonogram::Sonogram(YSonogramLayer& sonogramLayer) : layer(sonogramLayer) {}

Sonogram::~Sonogram() = default;

const YBitmap* Sonogram::GetStrip(std::int32_t index) const {
  return index >= 0 && index < GetStripCount() ? strips[static_cast<std::size_t>(index)].get() : nullptr;
}

std::uint32_t Sonogram::PaletteColour(const std::uint32_t* colors, float level) {
  return BlendAt(colors, YLevelPalette::Index(level));
}

void Sonogram::ReleaseStrips() {
  strips.clear();
  strips.shrink_to_fit();
  rowCount = uncoloured = 0;
}

void Sonogram::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  // A set-up on another thread may switch the sonogram off and free its ring meanwhile.
  YLocker ring(&layer.GetRingLock());
  if (!layer.IsVisible() || layer.GetRowCount() == 0) {
    // Switched off or cleared: the pixels go as the spectra went. The next paint of a shown
    // sonogram sizes it again.
    if (rowCount != 0 || !strips.empty()) ReleaseStrips();
    if (!layer.IsVisible()) return;
  }
  Frame frame;
  frame.plot = owner.GetPlotRect();
  const YRect& plot = frame.plot;
  const std::int32_t width = plot.right - plot.left + 1, height = plot.bottom - plot.top + 1;
  const std::int32_t arrived = layer.TakePending();
  // The write index alone cannot tell a ring that went round once since the last colouring from
  // one that got nothing: the rows are counted instead, at most the whole ring.
  if (rowCount > 0) {
    uncoloured = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{uncoloured} + arrived, rowCount));
  }
  // Nothing to colour or draw into; the stored rows stay.
  if (width < 1 || height < 1) return;

  owner.GetHorizontalView(frame.xMin, frame.xMax);
  const YSpectrumAnalyzerBase* analyzer = layer.owner;
  double floorDb = analyzer != nullptr ? RelaxedLoad(analyzer->displayFloorDb) : -60.0;
  // A floor at or above −1 dB leaves no range to colour, or turns the scale round.
  if (!(floorDb < -1.0)) floorDb = -60.0;
  frame.floorDb = static_cast<float>(floorDb);
  frame.colors = analyzer != nullptr ? analyzer->levelColors : kDefaultColors;
  palette.Use(frame.colors);

  if (rowCount == layer.GetRowCount() && rowCount > 0) ColourNewRows(frame);

  Keys now;
  now.slope = layer.display.GetSlope();
  now.gain = layer.display.GetGain();
  now.xMin = frame.xMin;
  now.xMax = frame.xMax;
  now.floorDb = floorDb;
  now.width = width;
  std::copy(frame.colors, frame.colors + 5, now.colors);
  const bool changed = height != layer.GetRowCount() || height != rowCount || now.width != keys.width ||
                       Differs(now.slope, keys.slope) || Differs(now.gain, keys.gain) ||
                       Differs(now.xMin, keys.xMin) || Differs(now.xMax, keys.xMax) ||
                       Differs(now.floorDb, keys.floorDb) || !std::equal(now.colors, now.colors + 5, keys.colors);
  if (changed) {
    keys = now;
    if (height != layer.GetRowCount() || height != rowCount) {
      layer.Resize(height);
      strips.resize(static_cast<std::size_t>((height + kStripRows - 1) / kStripRows));
      for (std::unique_ptr<YBitmap>& strip : strips) {
        if (strip == nullptr) strip = std::make_unique<YBitmap>();
      }
      rowCount = height;
    }
    for (std::int32_t r = 0; r < rowCount; ++r) CreateBitmap(frame, r);
    uncoloured = 0;
  }

  const std::uint32_t style = drawer.GetStyleColor(style::kColorShape);
  // The stored alphas are not bounded: an opacity beyond 1 stays opaque instead of wrapping round.
  const float stored = RelaxedLoad(layer.look.opacity);
  const float opacity = stored == stored ? std::clamp(stored, 0.0f, 1.0f) : 0.0f;
  const std::uint32_t alpha = ((static_cast<std::uint32_t>(opacity * 255.0f) + 1) * (style >> 24)) >> 8;
  DrawRing(drawer, plot, alpha);
}

void Sonogram::ColourNewRows(const Frame& frame) {
  std::int32_t r = (layer.GetWriteIndex() - uncoloured + rowCount) % rowCount;
  for (; uncoloured > 0; --uncoloured) {
    CreateBitmap(frame, r);
    r = r + 1 == rowCount ? 0 : r + 1;
  }
}

void Sonogram::CreateBitmap(const Frame& frame, std::int32_t row) {
  Guarded("Sonogram::CreateBitmap", [&] {
    const YRect& plot = frame.plot;
    const std::int32_t width = plot.right - plot.left + 1;
    YBitmap& strip = *strips[static_cast<std::size_t>(row / kStripRows)];
    strip.SetSize(YSize{width, kStripRows});
    const YBitmapWriter write(strip);
    std::uint32_t* line = write.Pixels() + std::int64_t{row % kStripRows} * width;

    std::memcpy(work, layer.GetRow(row), sizeof work);
    if (layer.owner != nullptr) layer.owner->ApplyPrefiltering(work);
    layer.display.Apply(work);
    std::memcpy(levels, work, sizeof levels);
    SpectrumToDecibels(levels);
    const float f = frame.floorDb;
    SimdKernelTable::Get<KernelSlot::OffsetScaleClampFloat>()(levels, levels, kPoints, -f, -1.0f / f, 0.0f, 1.0f);

    const double span = frame.xMax - frame.xMin;
    const SpectrumColumnReader reader = SpectrumColumnReader::ForPointsPerColumn(span * kPoints / width);
    const std::int32_t last = plot.right - plot.left;
    for (std::int32_t j = 0; j < width; ++j) {
      // A single column shows the left end of the view.
      const double x = last > 0 ? frame.xMin + span * j / last : frame.xMin;
      line[j] = palette.Colour(static_cast<float>(reader.Read(levels, x)));
    }
    ++colouredRows;
  });
}

void Sonogram::DrawRing(YDrawer& drawer, const YRect& plot, std::uint32_t alpha) {
  if (rowCount < 1) return;
  const std::int32_t start = layer.GetWriteIndex() % rowCount;
  std::int32_t y = plot.top;
  // The oldest rows first, from the write index to the end, then from row 0 up to it.
  const std::int32_t passes[2][2] = {{start, rowCount}, {0, start}};
  for (const auto& pass : passes) {
    for (std::int32_t i = pass[0]; i < pass[1];) {
      const std::int32_t run = std::min(pass[1] - i, kStripRows - i % kStripRows);
      // One column short of the plot's right edge, as the picture has always been drawn.
      drawer.BitBlt(YRect{plot.left, y, plot.right - 1, y + run - 1}, *strips[static_cast<std::size_t>(i / kStripRows)],
                    YPoint{0, i % kStripRows}, alpha, kPaintAlphaBlend);
      i += run;
      y += run;
    }
  }
}
