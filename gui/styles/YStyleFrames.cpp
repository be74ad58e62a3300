/*
 * Converts between a control's outer size, its frame and its content area. GetFrameBorders
 * supplies the border widths, from the window metrics for a control with a window frame and from
 * its look otherwise, and most of the other methods build on it. A caption takes the place of the
 * top border instead of adding to it, a rule that the rectangles and GetSizeForContent must keep
 * alike.
 */
#include <algorithm>

#include "gui/styles/YStyle.h"
#include "gui/styles/YStyledControl.h"


YSize YStyle::GetFrameBorders(const YStyledControl& control, std::int32_t flag) {
  if (control.HasWindowFrame())
    return {GetMetric(style::kMetricWindowBorderSizeX), GetMetric(style::kMetricWindowBorderSizeY)};
  return GetLookBorders(control.GetLookKind(), flag);
}

void YStyle::ExcludeCaption(const YStyledControl& control, YRect& rect) {
  if (control.GetCaptionType() == style::kCaptionNone) return;
  // The top is overwritten, not moved down, so the caption height is measured from the control's
  // upper edge.
  rect.top = GetCaptionHeight(control.GetLookKind(), control.GetCaptionType(), control.HasWindowFrame());
}

std::int32_t YStyle::AddFrame(const YStyledControl& control, bool vertical, std::int32_t length) {
  const YSize borders = GetFrameBorders(control, 0);
  return length + 2 * (vertical ? borders.height : borders.width);
}

std::int32_t YStyle::RemoveFrame(const YStyledControl& control, bool vertical, std::int32_t length) {
  const YSize borders = GetFrameBorders(control, 0);
  // Undoes AddFrame: with a border of 3, 100 becomes 106 there and 100 again here. A length
  // shorter than both borders gives a negative result.
  return length - 2 * (vertical ? borders.height : borders.width);
}

void YStyle::GetContentRect(const YStyledControl& control, YRect& frame, YRect& content) {
  const YSize size = control.GetMeasuredSize();
  YSize borders = GetFrameBorders(control, 0);
  // Right and bottom are inclusive, hence the - 1: a width of 100 with borders of 3 spans 3 to 96.
  frame = {borders.width, borders.height, size.width - 1 - borders.width, size.height - 1 - borders.height};
  ExcludeCaption(control, frame);
  // With a window frame both rectangles come out the same; otherwise the content uses the look's
  // borders for flag 1.
  if (!control.HasWindowFrame()) borders = GetLookBorders(control.GetLookKind(), 1);
  content = {borders.width, borders.height, size.width - 1 - borders.width, size.height - 1 - borders.height};
  ExcludeCaption(control, content);
}

bool YStyle::IsInCaption(const YStyledControl& control, YPoint point) {
  const std::int32_t line = control.GetCaptionType() != style::kCaptionNone
                                ? GetCaptionHeight(control.GetLookKind(), control.GetCaptionType(), false)
                                : GetLookBorders(control.GetLookKind(), 1).height;
  return point.y < line;
}

YSize YStyle::GetFrameOverhang(const YStyledControl& control) {
  const std::int32_t kind = control.GetLookKind();
  if (kind < 0 || kind >= style::kLookKindCount) return {};
  const YSize borders = GetFrameBorders(control, 0);
  // A negative border reaches outside the control; -4 gives 8 for both sides together, while a
  // positive one gives 0.
  return {std::max(0, -2 * borders.width), std::max(0, -2 * borders.height)};
}

YSize YStyle::GetDefaultLayoutBorder(const YStyledControl& control) {
  const std::int32_t kind = control.GetLookKind();
  if (kind < 0 || kind >= style::kLookKindCount) return {};
  return defaultLayoutBorders[static_cast<std::size_t>(kind)];
}

YSize YStyle::GetCollapsedSize(const YStyledControl& control) {
  if (control.GetCaptionType() != style::kCaptionNone)
    return {0, GetCaptionHeight(control.GetLookKind(), control.GetCaptionType(), control.HasWindowFrame())};
  return {0, 2 * GetLookBorders(control.GetLookKind(), 1).height};
}

void YStyle::OnCollapsed(YStyledControl& control) {
  control.SetHeight(0);
  control.SetMinimalHeight(0);
}

YSize YStyle::GetSizeForContent(const YStyledControl& control, YSize content, bool flag) {
  const YSize borders = GetFrameBorders(control, flag ? 1 : 0);
  // With a caption only the bottom border is added: content 50, border 3 and caption 20 give 73,
  // against 56 without a caption.
  const std::int32_t height =
      control.GetCaptionType() != style::kCaptionNone
          ? content.height + borders.height +
                GetCaptionHeight(control.GetLookKind(), control.GetCaptionType(), control.HasWindowFrame())
          : content.height + 2 * borders.height;
  return {content.width + 2 * borders.width, height};
}
