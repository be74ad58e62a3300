#pragma once

#include <cstdint>

#include "foundation/containers/YHashTable.h"
#include "foundation/events/YEvent.h"
#include "foundation/text/YString.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/editors/modulators/YBarGestureDisplay.h"

// A coverage mask with the text and the font it was rendered from, so that it is rendered again
// only when either changes (a new zoom brings a font of another height).
class YTextMask : public YAlphaMask {
 public:
  YString Text;
  YFontRequest Font;
};

// One array of harmonic values (levels or phases) as bars in a graph editor, edited with the bar
// gestures. The octave harmonics (1, 2, 4, 8, …) stand on a band of the highlight colour and carry
// an upright label, "Fundamental" or "+k oct", whose mask is kept per bar. Values and Count belong
// to the caller; at most 256 bars are read. GUI thread.
class YHarmonicBarsDisplay : public YBarGestureDisplay {
 public:
  static constexpr std::int32_t kMaxBars = 256;

  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;

  // The bars in use: Count within 0..256, 0 without storage.
  std::int32_t GetBarCount() const override;
  // "Fundamental" for the first bar, "+k oct" for harmonic 2^k, empty for the others.
  static YString GetOctaveLabel(std::int32_t bar);
  // Black over a light colour, white over a dark one, with the colour's alpha.
  static std::uint32_t GetLabelColor(std::uint32_t barColor);
  // The labels rendered so far, one per octave bar painted.
  std::int32_t GetCachedLabelCount() const { return labels.GetCount(); }
  const YHashTable<std::int64_t, YTextMask*>& GetLabelCache() const { return labels; }
  // How many times a label was rendered (not taken from the cache).
  std::int32_t GetLabelRenderCount() const { return labelRenders; }

  float* Values = nullptr;
  std::int32_t* Count = nullptr;
  std::int32_t BarColour = 1;
  std::int32_t HighlightColour = 4;
  std::uint8_t BarAlpha = 220;

 protected:
  std::int32_t BarAt(YDisplayElementOwner& owner, YPoint point) const override;
  double GetBarValue(std::int32_t bar) const override { return Values[bar]; }
  double ValueAtPoint(YDisplayElementOwner& owner, YPoint point) const override;
  std::int32_t FineDistance(YPoint point) const override { return Anchor.y - point.y; }
  void SetBar(YDisplayElementOwner& owner, std::int32_t bar, double value) override;

 private:
  // The mask of the bar's label, rendered when the cached one shows another text or font.
  YTextMask* GetLabelMask(YDrawer& drawer, std::int32_t bar, const YString& text);

  YHashTable<std::int64_t, YTextMask*> labels;
  std::int32_t labelRenders = 0;
};
