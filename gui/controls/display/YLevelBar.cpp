/*
 * Paints a level bar in layers: the background over the whole range first, then the enabled
 * records in their order, so later records cover earlier ones. Paint refreshes the values of the
 * enabled records before it paints any, then each record cuts its span into bands, picks their
 * colours with BandColor and passes them back to PaintBand. The template's Paint is defined here,
 * so a further band count needs its own instantiation at the end.
 */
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
  // Without a readout the pointer stays null, so users of GetReadout have to check it.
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

std::uint32_t YLevelBar::GetLevelColor(YDrawer& drawer) const { return drawer.GetStyleColor(style::kColorShape); }

void YLevelBar::PaintBand(YDrawer& drawer, double a, double b, std::uint32_t& color) const {
  const YLevelBand band{GetFrameRect(), Orientation, SegmentPitch, RangeMinimum, RangeMaximum};
  band.Paint(drawer, a, b, color);
}

void YLevelBar::Paint(YDrawer& drawer) {
  std::uint32_t background = drawer.GetStyleColor(style::kColorShape);
  const std::int32_t metric = drawer.GetStyleMetric(YLevelBand::kBackgroundAlphaMetric);
  // A metric of 0 or less falls back to 32: a background alpha of 255 then becomes 256 * 32 / 256
  // = 32.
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
  const std::uint32_t color = index == style::kColorShape ? bar.GetLevelColor(drawer) : drawer.GetStyleColor(index);
  const std::uint32_t tintAlpha = tint >> 24;
  if (tintAlpha == 0) return color;
  // A tint of 0x80FF0000 on a colour of alpha 255 gives 255 * 129 / 256 = 128, so the band is
  // painted in 0x80FF0000.
  return ((((color >> 24) * (tintAlpha + 1)) / 256) << 24) | (tint & 0x00FFFFFF);
}

template <std::size_t N>
void YBandedBarRecord<N>::Paint(YLevelBar& bar, YDrawer& drawer) {
  std::uint32_t first = BandColor(bar, drawer, Bands[0].ColorIndex, Bands[0].Tint);
  bar.PaintBand(drawer, Start, std::min(Thresholds[0], End), first);
  for (std::size_t i = 1; i < N; ++i) {
    const double from = Thresholds[i - 1];
    // With thresholds 1/3 and 2/3 and a span of 0 to 0.5, the first band ends at 1/3, the second
    // at 0.5 and the third is skipped.
    if (!(End > from)) continue;
    std::uint32_t color = BandColor(bar, drawer, Bands[i].ColorIndex, Bands[i].Tint);
    bar.PaintBand(drawer, std::max(Start, from), i + 1 < N ? std::min(End, Thresholds[i]) : End, color);
  }
}

template class YBandedBarRecord<2>;
template class YBandedBarRecord<3>;
