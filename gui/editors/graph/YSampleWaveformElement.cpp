#include "gui/editors/graph/YSampleWaveformElement.h"

#include <algorithm>
#include <cmath>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/RenderWaveform.h"
#include "foundation/graphics/YColor.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"

namespace {

constexpr std::uint8_t kRightTop = 18;

std::uint32_t WithHue(std::uint32_t color, std::uint8_t hue, std::uint8_t saturation, std::uint8_t value) {
  YColor rgb = YColor::FromARGB(color);
  HSVToRGB(rgb, hue, saturation, value);
  return rgb.ToARGB() | 0xFF000000u;
}

// The two waveform colours: the owner's colour and the same turned by 40 of 256 in hue; without
// an own colour red and green at the brightness of the style colour (at least 64).
void WaveColours(std::uint32_t drawColor, std::uint32_t ownColor, std::uint32_t& even, std::uint32_t& odd) {
  std::uint8_t hue = 0, saturation = 0, value = 0;
  RGBToHSV(YColor::FromARGB(drawColor | 0xFF000000u), hue, saturation, value);
  if ((ownColor >> 24) != 0) {
    even = drawColor | 0xFF000000u;
    odd = WithHue(even, std::uint8_t(hue + 40), saturation, value);
    return;
  }
  value = std::max<std::uint8_t>(value, 64);
  even = WithHue(0xFF000000u, 0, 255, value);
  odd = WithHue(0xFF000000u, 96, 255, value);
}

std::int32_t FrameAt(double fraction, std::int32_t frames) {
  const double frame = std::trunc(fraction * double(frames));
  if (!(frame > 0.0)) return 0;
  return frame >= double(frames - 1) ? frames - 1 : std::int32_t(frame);
}

}  // namespace

void YSampleWaveformElement::SetSample(const YSampleBuffer* sample) {
  Sample = sample;
  Picture.Clear();
  WaveFlags |= kRenderAgain;
}

YString YSampleWaveformElement::FormatLength(std::int32_t frames, double sampleRate) {
  const double ms = sampleRate > 0.0 ? std::round(double(frames) * 1000.0 / sampleRate) : 0.0;
  const std::int64_t whole = std::isfinite(ms) && ms > 0.0 ? std::int64_t(ms) : 0;
  return StartFormat(YString::Literal("{0}.{1;03}")).ArgInt(whole / 1000).ArgInt(whole % 1000).GetResult();
}

void YSampleWaveformElement::Render(YDisplayElementOwner& owner, YDrawer& drawer) {
  const YRect plot = owner.GetPlotRect();
  const std::int32_t width = plot.right - plot.left + 1, height = plot.bottom - plot.top + 1;
  if (Sample == nullptr || width < 1 || height < 1) {
    Picture.Clear();
    return;
  }
  if ((WaveFlags & kRenderAgain) == 0 && Picture.GetWidth() == width && Picture.GetHeight() == height) return;
  WaveFlags &= std::uint8_t(~kRenderAgain);
  Picture.SetSize({width, height});
  Picture.Fill(0x00FFFFFF);
  ++RenderCount;
  std::uint32_t even = 0, odd = 0;
  WaveColours(GetColor(drawer), OwnColor, even, odd);
  const bool vertical = (WaveFlags & kVertical) != 0;
  double t0 = 0.0, t1 = 1.0, a0 = 0.0, a1 = 1.0;
  owner.GetHorizontalView(t0, t1);
  owner.GetVerticalView(a0, a1);
  if (vertical) {
    std::swap(t0, a0);
    std::swap(t1, a1);
  }
  const std::int32_t frames = Sample->GetLength();
  if (frames < 1 || Sample->GetChannelCount() < 1) {
    Picture.SetChanged();
    return;
  }
  const std::int32_t first = FrameAt(t0, frames), last = FrameAt(t1, frames);
  const double low = AmplitudeMode != 0 ? a0 : 2.0 * a0 - 1.0, high = AmplitudeMode != 0 ? a1 : 2.0 * a1 - 1.0;
  if (Channel >= 0) {
    if (Channel >= Sample->GetChannelCount()) {
      Picture.Clear();
      return;
    }
    // A view of the one channel: the renderer only reads it.
    float* const channel[1] = {const_cast<float*>(Sample->GetChannel(Channel))};
    YSampleBuffer single;
    single.SetChannels(channel, 1, frames, 0);
    RenderWaveform(single, Picture, vertical, first, last, low, high, even, odd, AmplitudeMode);
  } else {
    RenderWaveform(*Sample, Picture, vertical, first, last, low, high, even, odd, AmplitudeMode);
  }
  Picture.SetChanged();
}

void YSampleWaveformElement::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  if (Sample == nullptr) return;
  Render(owner, drawer);
  if (Picture.GetWidth() < 1 || Picture.GetHeight() < 1) return;
  const YRect plot = owner.GetPlotRect();
  const std::uint32_t color = GetColor(drawer);
  drawer.StretchBlt(plot, Picture, {0, 0, Picture.GetWidth() - 1, Picture.GetHeight() - 1}, color >> 24,
                    kPaintAlphaBlend);
  if ((WaveFlags & kPrintLength) == 0) return;
  const YRect text{plot.left + 2, plot.top + 1, plot.right - 2, plot.bottom};
  drawer.AlignedTextOut(drawer.GetStyleFont(TextFont), text,
                        FormatLength(Sample->GetLength(), Sample->GetSampleRate()), kRightTop, color | 0xFF000000u,
                        kPaintAlphaBlend);
}
