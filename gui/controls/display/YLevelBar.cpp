#include "gui/controls/display/YLevelBar.h"

#include <algorithm>

#include "gui/controls/display/YLevelBarRecord.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"

YLevelBar::YLevelBar(YControl* parent, const YString& name) : YControl(parent, name) {
  SetControlType(style::kLookNoBackground);
  SetFlag(flags::kTabStop, false);
}

YLevelBar::YLevelBar(YControl* parent, const YString& name, bool withReadout, bool horizontal,
                     std::int32_t readoutFont, std::int32_t readoutWidth, std::int32_t readoutHeight)
    : YLevelBar(parent, name) {
  if (!withReadout) return;
  readout = new YButton(this, YString("text"), YCaptionRef(YString(" "), YCaption::kSingleLineCentred));
  readout->SetControlType(style::kLookNoBackground);
  readout->SetFont(readoutFont);
  readout->SetLayoutRatio(0, 0);
  auto* side = new YSideLayout(this, horizontal ? YSideLayout::kRight : YSideLayout::kBottom);
  side->AddControl(*readout);
  readout->SetMinimalClientSize(horizontal ? YSize{readoutWidth, 0} : YSize{0, readoutHeight});
  // The event relay: the button's click record goes on to the bar's click event unchanged.
  readout->AddActionHandler(&ClickEvent, &YEventOf<YControlEventArgs>::Forward);
}

YLevelBar::~YLevelBar() = default;

std::uint32_t YLevelBar::GetLevelColor(YDrawer& drawer) const { return drawer.GetStyleColor(1); }

void YLevelBar::PaintBand(YDrawer& drawer, double a, double b, std::uint32_t& color) const {
  const YLevelBand band{GetFrameRect(), Orientation, SegmentPitch, RangeMinimum, RangeMaximum};
  band.Paint(drawer, a, b, color);
}

void YLevelBar::Paint(YDrawer& drawer) {
  std::uint32_t background = drawer.GetStyleColor(1);
  const std::int32_t metric = drawer.GetStyleMetric(YLevelBand::kBackgroundAlphaMetric);
  const std::uint32_t factor = metric > 0 ? static_cast<std::uint32_t>(metric) & 0xFF : 32;
  background = ((((background >> 24) + 1) * factor / 256) << 24) | (background & 0x00FFFFFF);
  PaintBand(drawer, RangeMinimum, RangeMaximum, background);
  for (YLevelBarRecord* record : Records) {
    if (record->Enabled != 0) record->TakeValues();
  }
  for (YLevelBarRecord* record : Records) {
    if (record->Enabled != 0) record->Paint(*this, drawer);
  }
}

std::uint32_t YLevelBarRecord::BandColor(YLevelBar& bar, YDrawer& drawer, std::int32_t index, std::uint32_t tint) {
  const std::uint32_t color = index == 1 ? bar.GetLevelColor(drawer) : drawer.GetStyleColor(index);
  const std::uint32_t tintAlpha = tint >> 24;
  if (tintAlpha == 0) return color;
  return ((((color >> 24) * (tintAlpha + 1)) / 256) << 24) | (tint & 0x00FFFFFF);
}

void YTwoColorBarRecord::Paint(YLevelBar& bar, YDrawer& drawer) {
  std::uint32_t first = BandColor(bar, drawer, ColorIndex1, Tint1);
  bar.PaintBand(drawer, Start, std::min(Threshold, End), first);
  if (End > Threshold) {
    std::uint32_t second = BandColor(bar, drawer, ColorIndex2, Tint2);
    bar.PaintBand(drawer, std::max(Start, Threshold), End, second);
  }
}

void YThreeColorBarRecord::Paint(YLevelBar& bar, YDrawer& drawer) {
  std::uint32_t first = BandColor(bar, drawer, ColorIndex1, Tint1);
  bar.PaintBand(drawer, Start, std::min(Threshold1, End), first);
  if (End > Threshold1) {
    std::uint32_t second = BandColor(bar, drawer, ColorIndex2, Tint2);
    bar.PaintBand(drawer, std::max(Start, Threshold1), std::min(End, Threshold2), second);
  }
  if (End > Threshold2) {
    std::uint32_t third = BandColor(bar, drawer, ColorIndex3, Tint3);
    bar.PaintBand(drawer, std::max(Start, Threshold2), End, third);
  }
}
