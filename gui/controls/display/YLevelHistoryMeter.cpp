/*
 * Feeds a meter's look and its source's history into one graph element, which Attach hands to the
 * editor. UpdateDisplay writes only the appearance and Update only the samples, so the two can be
 * refreshed independently. The graph points at this meter's History, which therefore has to stay
 * in place while the graph is in use.
 */
#include "gui/controls/display/YLevelHistoryMeter.h"

#include <algorithm>

#include "foundation/threads/YLockable.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "modulation/meters/YLevelSource.h"

YColor YLevelHistoryMeter::RescaledColor(YColor color, const std::uint32_t* styleColor) {
  if (styleColor == nullptr) return color;
  const std::uint32_t style = *styleColor;
  const std::uint32_t styleLargest = std::max({(style >> 16) & 0xFF, (style >> 8) & 0xFF, style & 0xFF});
  const std::uint32_t largest = std::max({color.r, color.g, color.b});
  const std::uint32_t t = styleLargest >= 128 ? styleLargest : std::min<std::uint32_t>(128, largest);
  // Black has no proportions to scale and would divide by zero below.
  if (largest == 0) return YColor::FromRGB(std::uint8_t(t), std::uint8_t(t), std::uint8_t(t), color.a);
  // With a style maximum of 255, the colour 200, 100, 50 becomes 255, 127, 63; with a style
  // maximum of 100, t is 128 and it becomes 128, 64, 32.
  auto scale = [&](std::uint8_t byte) { return static_cast<std::uint8_t>(byte * t / largest); };
  return YColor::FromRGB(scale(color.r), scale(color.g), scale(color.b), color.a);
}

void YLevelHistoryMeter::UpdateDisplay(const std::uint32_t* styleColor) {
  // Only the visible flag is cleared here; the other graph settings keep their last values until
  // the host is enabled again.
  if (!HostEnabled()) {
    Graph.Flags &= static_cast<std::uint8_t>(~YDisplayElement::kVisible);
    return;
  }
  const bool shown = PanelVisible && Visible;
  Graph.Flags = shown ? Graph.Flags | YDisplayElement::kVisible
                      : Graph.Flags & static_cast<std::uint8_t>(~YDisplayElement::kVisible);
  Graph.Opacity = Alpha;
  Graph.OwnColor = RescaledColor(Color, styleColor).ToARGB();
  Graph.FillAlpha = FillAlpha;
  Graph.LineAlpha = LineAlpha;
  Graph.LineWidth = LineWidth;
  Graph.MarkerAlpha = MarkerSize > 0 ? 1.0f : 0.0f;
  Graph.MarkerSize = MarkerSize;
  Graph.Baseline = Source != nullptr ? Source->GetFloor() : 0.0;
}

void YLevelHistoryMeter::Attach(YDisplayElementOwner& editor) {
  Graph.FirstHistory = &History;
  editor.AddGraph(Graph, 1);
}

void YLevelHistoryMeter::Update(std::int32_t length) {
  if (Source == nullptr) return;
  // The feeder writes the ring under the same lock, so the ring is resized only while holding it;
  // when busy the length follows at the next refresh.
  if (length != Source->GetHistoryLength()) {
    YLockable* lock = Source->HistoryLock;
    // A source without a lock is resized directly. The qualified call runs the base method, not
    // this override again.
    if (lock == nullptr || lock->Lock(false, true)) {
      YMeter::Update(length);
      if (lock != nullptr) lock->Unlock(true);
    }
  }
  if (!Source->CopyHistory(History, HistoryPosition)) return;
  Graph.FirstHistory = &History;
  Graph.FirstWritePosition = HistoryPosition;
  Graph.LoadHistory();
}
