#include "gui/controls/standard/YTextViewer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gui/controls/base/YLayoutMeasure.h"
#include "gui/controls/layouts/YCornerLayout.h"
#include "gui/controls/layouts/YOccupyBorderLayout.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

constexpr std::int32_t kBorder = 10;
constexpr std::int32_t kMinimalTextWidth = 200;

}  // namespace

// The text of a fitted viewer: its size is the viewer's fit, measured at each layout pass.
class YTextViewer::FittedText final : public YStatic {
 public:
  FittedText(YTextViewer& viewer, YControl* parent, const YCaptionRef& caption)
      : YStatic(parent, YString::Literal("static"), caption, false), viewer(viewer) {}

  void GetContentSize(std::int32_t& width, std::int32_t& height) override {
    const YSize fitted = viewer.FitText(*this);
    width = fitted.width;
    height = fitted.height;
  }

 private:
  YTextViewer& viewer;
};

YTextViewer::YTextViewer(YControl* parent, const YString& name, const YCaptionRef& caption, bool fitToText)
    : YScrollContainer(parent, name, kVertical, style::kLookPanel), fitted(fitToText) {
  borders = new YOccupyBorderLayout(this, kBorder, kBorder, kBorder, kBorder);
  YCaptionRef wrapping(caption);
  wrapping.Edit().Alignment &= std::uint8_t(~YCaption::kSingleLine);
  if (fitToText) {
    text = new FittedText(*this, GetInnerContainer(), wrapping);
  } else {
    text = new YStatic(GetInnerContainer(), YString::Literal("static"), wrapping, false);
    text->SetMinimalClientSize({kMinimalTextWidth, text->GetMinimalClientSize().height});
  }
  text->SetLayoutRatio(100, 100);
  GetInnerContainer()->SetClientControl(text);
  SetWheelWithoutModifier(true);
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

std::int32_t YTextViewer::GapBesideBar() {
  // The corners leave their layout space beside a shown bar, and do not count it when measuring.
  return GetVerticalBar()->HasFlag(flags::kVisible) ? std::max(0, GetCornerLayout().GetLayoutSpace()) : 0;
}

YSize YTextViewer::RoomAroundText() {
  YLayoutMeasure measure;
  GetCornerLayout().MeasureMinimal(*this, measure);
  borders->MeasureMinimal(*this, measure);
  return {measure.used.width + GapBesideBar(), measure.used.height};
}

YSize YTextViewer::FitText(YStatic& shown) {
  std::unique_ptr<YDrawer> drawer = shown.AcquireMeasuringDrawer();
  if (drawer == nullptr) return {};
  const YCaptionRef caption = shown.GetCaption(nullptr, {});
  const auto heightAt = [&](std::int32_t width, std::int32_t* widest) {
    return YCaption::GetHeightForWidth(caption, *drawer, width, widest);
  };
  const YRect work = GetLayoutWorkArea(GetWindow());
  const YSize half{(work.right - work.left + 1) / 2, (work.bottom - work.top + 1) / 2};
  SetScrollDirections(0);
  YSize around = RoomAroundText();
  const YSize room{std::max(1, half.width - around.width), std::max(1, half.height - around.height)};
  const YSize natural = YCaption::GetSize(caption, *drawer);
  // Never narrower than its longest word, which would be cut into pieces.
  const std::int32_t longestWord = YCaption::GetMinimalWidth(caption, *drawer);
  const YSize fit = FitToArea(natural, room, [&](std::int32_t at) { return heightAt(at, nullptr); });
  std::int32_t width = std::clamp(fit.width, std::min(longestWord, room.width), room.width);
  if (heightAt(width, nullptr) > room.height) {
    SetScrollDirections(kVertical);
    around = RoomAroundText();
    width = std::clamp(width, 1, std::max(1, half.width - around.width));
  }
  roomHeight = room.height;
  // As wide as its widest line there: the same lines at that width, and no empty margin.
  std::int32_t widest = 0;
  heightAt(width, &widest);
  width = std::clamp(widest, 1, width);
  measuredWidth = placedWidth > 0 ? placedWidth : width;
  const std::int32_t height = heightAt(measuredWidth, nullptr);
  shown.ReleaseMeasuringDrawer(std::move(drawer));
  return {width, height};
}

void YTextViewer::GetContentSize(std::int32_t& width, std::int32_t& height) {
  YScrollContainer::GetContentSize(width, height);
  if (!fitted) return;
  width += GapBesideBar();
  if ((GetScrollDirections() & kVertical) != 0) height = std::max(height, roomHeight);
}

void YTextViewer::UpdatePlacement() {
  YScrollContainer::UpdatePlacement();
  if (!fitted) return;
  // The text is placed with the inner container's children, after this: placed now, its width
  // is known here.
  GetInnerContainer()->UpdatePlacementTree();
  const YRect& frame = text->GetFrameRect();
  const std::int32_t width = frame.right - frame.left + 1;
  if (width == measuredWidth) return;
  placedWidth = width;
  relayoutWanted = true;
  YScrollContainer::UpdatePlacement();
}

bool YTextViewer::TakeRelayoutRequest() {
  const bool wanted = relayoutWanted;
  relayoutWanted = false;
  return wanted;
}
