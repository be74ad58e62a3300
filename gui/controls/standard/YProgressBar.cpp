/*
 * Turns a value within a range into a fraction of that range and into the rounded percentage text
 * painted over the bar. The range and value are plain fields, set by the owner or read from a
 * definition node, and each result is worked out from them when asked for, so there is no derived
 * state to keep in step.
 */
#include "gui/controls/standard/YProgressBar.h"

#include <cmath>
#include <cstdio>

#include "foundation/graphics/YColor.h"
#include "gui/controls/base/ControlHelpExport.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "storage/values/YVariant.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::int32_t kMetricTextAlpha = 46;
// Centred both ways, single line.
constexpr std::uint8_t kTextFlags = 0x19;
constexpr double kLeastRange = 1e-10;

}  // namespace

YProgressBar::YProgressBar(YControl* parent, const YString& name) : YControl(parent, name) {
  SetControlType(style::kLookProgressBar);
  SetLayoutRatio(GetLayoutRatioX(), 0);
  SetFlag(flags::kTabStop, false);
  SetFlag(flags::kNoStateRepaint, true);
}

// Tests the absolute width so that a reversed range works too: 25 in 100 to 0 gives -75 / -100 =
// 0.75. The result is not clamped, so 150 in 0 to 100 gives 1.5.
double YProgressBar::GetNormalizedValue(double x) const {
  const double range = maximum - minimum;
  return std::fabs(range) >= kLeastRange ? (x - minimum) / range : 1.0;
}

YString YProgressBar::GetPercentText() const {
  const double range = maximum - minimum;
  double percent = std::fabs(range) >= kLeastRange ? (value - minimum) * 100.0 / range : 100.0;
  // NaN or an infinity from whoever drives the bar would print as "nan%": show the start instead.
  if (!std::isfinite(percent)) percent = 0.0;
  // Adding 0 turns a rounded -0 into 0, which prints without a sign.
  char text[32];
  // A value of 1 in 0 to 8 is 12.5 percent and prints as "12%". The size limit makes snprintf cut
  // off a huge percentage instead of overrunning the buffer.
  std::snprintf(text, sizeof text, "%.0f%%", std::nearbyint(percent) + 0.0);
  return YString::FromLatin1(text);
}

void YProgressBar::ExportHelp(YXMLItem& node) {
  YControl::ExportHelp(node);
  SetControlHelpNames(node, "Progress-bar",
                      "Progress bar shows the state during a time-consuming operation. The operation is finished "
                      "when the progress percentage reaches 100%.");
}

void YProgressBar::ReadDefinition(YXMLItem& node) {
  YControl::ReadDefinition(node);
  // GetAttribute takes no name and reads the attribute found by the HasAttribute just before it,
  // so each pair must stay together.
  if (node.HasAttribute("min")) minimum = node.GetAttribute().AsDouble();
  if (node.HasAttribute("max")) maximum = node.GetAttribute().AsDouble();
  if (node.HasAttribute("value")) value = node.GetAttribute().AsDouble();
}

YFont* YProgressBar::GetTextFont(YDrawer* drawer) {
  YFont* font = nullptr;
  if (YStyle* scaled = GetStyle()) font = scaled->GetFont(GetFontIndex(), this, GetDrawState());
  if (font == nullptr && drawer != nullptr) font = const_cast<YFont*>(drawer->GetStyleFont(GetFontIndex()));
  return font;
}

void YProgressBar::GetContentSize(std::int32_t& width, std::int32_t& height) {
  YFont* font = GetTextFont(nullptr);
  // Without a style font both sizes are left as the caller set them.
  if (font == nullptr) return;
  const YSize extent = font->GetTextExtent(YString::Literal("100%"));
  width = extent.width;
  height = extent.height;
}

void YProgressBar::Paint(YDrawer& drawer) {
  YColor color = YColor::FromARGB(drawer.GetStyleColor(style::kColorShape));
  const std::int32_t m = drawer.GetStyleMetric(kMetricTextAlpha) & 0xFF;
  // The + 1 lets an opaque colour take the full metric, (255 + 1) * 128 >> 8 = 128, while alpha 0
  // stays 0.
  color.a = std::uint8_t(((color.a + 1) * m) >> 8);
  drawer.AlignedTextOut(GetTextFont(&drawer), GetFrameRect(), GetPercentText(), kTextFlags, color.ToARGB(),
                        kPaintAlphaBlend);
}
