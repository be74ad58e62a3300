#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/standard/YValueEditor.h"

// The horizontal slider ("tracker"): the left button drags the handle to a position, Ctrl + left
// or the middle button drags vertically in fine steps. With a second value it is the interval
// tracker: the left button edits the bottom limit, the right one the top limit, and Alt sends
// keys and fine drags to the top limit. The style maps pixel columns to positions and tells
// where the value text lies. GUI thread only.
class YTracker : public YValueEditor {
 public:
  // Drag state.
  static constexpr std::uint8_t kFineDrag = 0x01;
  static constexpr std::uint8_t kPositionDrag = 0x02;
  // The style metrics of the caption's opacity and of the value colour's tint of the text.
  static constexpr std::int32_t kMetricOpacity = 45;
  static constexpr std::int32_t kMetricTint = 49;

  YTracker(YControl* parent, const YString& name, YValue* value, bool ownsValue, YValue* maximum = nullptr,
           bool ownsMaximum = false);

  std::uint8_t GetDragState() const { return dragState; }
  YPoint GetReferencePoint() const { return reference; }

  std::uint8_t GetCustomGUIFlags() override { return kStretchesWidth; }
  void ExportHelp(YXMLItem& node) override;
  std::int32_t WantsMouseWheel() override { return 1; }
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint point) override;

 private:
  // The position the style gives the pointer's column.
  double FractionAt(std::int32_t x) const;
  bool InText(YPoint point) const;
  bool IsTextEntryGesture(const YInputEvent& event, YPoint point) const;
  // Alt held and a top limit to apply it to.
  bool ForTop(const YInputEvent& event) const;
  // The positions Escape puts back: those of both limits at the press that began the drag.
  void RememberStart();
  void StartFineDrag(YPoint point);
  void FineDragTo(YPoint point, const YInputEvent& event);
  void OnLeftDown(const YInputEvent& event, YPoint point);
  // From the Alt test on.
  void OnRightDown(const YInputEvent& event, YPoint point);
  void OnLeftUp(const YInputEvent& event, YPoint point);
  void OnRightUp(const YInputEvent& event, YPoint point);
  std::int32_t OnKeyDown(YInputEvent* event);

  YPoint reference;
  std::uint8_t dragState = 0;
  double startPosition = 0.0;
  double startMaximum = 0.0;
};
