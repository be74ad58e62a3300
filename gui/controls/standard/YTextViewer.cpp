#include "gui/controls/standard/YTextViewer.h"

#include <algorithm>
#include <cmath>

#include "gui/controls/layouts/YOccupyBorderLayout.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"

namespace {

constexpr std::int32_t kBorder = 10;
constexpr std::int32_t kMinimalTextWidth = 200;

}  // namespace

YTextViewer::YTextViewer(YControl* parent, const YString& name, const YCaptionRef& caption, bool fitToText)
    : YScrollContainer(parent, name, kVertical, style::kLookPanel) {
  new YOccupyBorderLayout(this, kBorder, kBorder, kBorder, kBorder);
  YCaptionRef wrapping(caption);
  wrapping.Edit().Alignment &= std::uint8_t(~YCaption::kSingleLine);
  text = new YStatic(GetInnerContainer(), YString::Literal("static"), wrapping, false);
  text->SetLayoutRatio(100, 100);
  text->SetMinimalClientSize({kMinimalTextWidth, text->GetMinimalClientSize().height});
  GetInnerContainer()->SetClientControl(text);
  SetWheelWithoutModifier(true);
  if (fitToText) FitToText();
}

YSize YTextViewer::FitToArea(YSize natural, YSize halfArea,
                             const std::function<std::int32_t(std::int32_t)>& heightForWidth) {
  const std::int32_t f = halfArea.width, g = halfArea.height;
  if (natural.width > f) {
    natural = {f, heightForWidth(f)};
    if (natural.height > g) return {f, g};
  }
  // The width at which the text's area takes the work area's aspect ratio.
  const double area = double(f) * natural.height * natural.width / std::max(g, 1);
  const std::int32_t width = std::min(f, std::int32_t(std::floor(std::sqrt(area))));
  // A text of many short lines would otherwise make the window taller than the monitor, its
  // buttons out of reach: beyond half the work area it scrolls.
  return {width, std::min(heightForWidth(width), std::max(g, 1))};
}

void YTextViewer::FitToText() {
  const YRect work = GetLayoutWorkArea(GetWindow());
  const YSize half{(work.right - work.left + 1) / 2, (work.bottom - work.top + 1) / 2};
  std::unique_ptr<YDrawer> drawer = text->AcquireMeasuringDrawer();
  if (drawer == nullptr) return;
  const YCaptionRef caption = text->GetCaption(nullptr, {});
  const YSize fitted = FitToArea(YCaption::GetSize(caption, *drawer), half, [&](std::int32_t width) {
    return YCaption::GetHeightForWidth(caption, *drawer, width, nullptr);
  });
  text->ReleaseMeasuringDrawer(std::move(drawer));
  YStyle* scaled = GetStyle();
  const double scale = scaled != nullptr && scaled->GetScaleFactor() > 0 ? scaled->GetScaleFactor() : 1.0;
  const YSize minimal{std::int32_t(std::lround(fitted.width / scale)), std::int32_t(std::lround(fitted.height / scale))};
  text->SetMinimalClientSize(minimal);
  SetMinimalClientSize(minimal);
}
