#pragma once

#include <cstdint>
#include <vector>

#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlEvents.h"
#include "gui/controls/display/YLevelBand.h"

class YButton;
class YLevelBarRecord;

// A bar showing value bands along itself: a faint background band over the whole range, then the
// bands of its records in order. The records belong to whoever attached them.
class YLevelBar : public YControl {
 public:
  YLevelBar(YControl* parent, const YString& name);
  // With a readout: a button "text" at the end (right when horizontal, else below) of that least
  // client width or height, whose clicks reach ClickEvent as they came (posted or at once).
  YLevelBar(YControl* parent, const YString& name, bool withReadout, bool horizontal, std::int32_t readoutFont,
            std::int32_t readoutWidth, std::int32_t readoutHeight);
  ~YLevelBar() override;

  YButton* GetReadout() const { return readout; }

  void GetContentSize(std::int32_t& width, std::int32_t& height) override { width = height = 10; }
  void Paint(YDrawer& drawer) override;
  // Paints the values a..b along the bar; the colour's alpha is adjusted in place.
  void PaintBand(YDrawer& drawer, double a, double b, std::uint32_t& color) const;
  // The colour of bands with the shape colour's index; the shape colour until the style offers a level colour.
  virtual std::uint32_t GetLevelColor(YDrawer& drawer) const;

  std::vector<YLevelBarRecord*> Records;
  double RangeMinimum = 0.0;
  double RangeMaximum = 1.0;
  std::int32_t SegmentPitch = 0;
  std::int32_t Orientation = YLevelBand::kAutomatic;
  // The readout's clicks.
  YEventOf<YControlEventArgs> ClickEvent;

 private:
  YButton* readout = nullptr;
};
