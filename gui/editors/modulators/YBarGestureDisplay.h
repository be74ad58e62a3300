#pragma once

#include <cstdint>

#include "foundation/events/YEvent.h"
#include "foundation/graphics/YPoint.h"
#include "gui/controls/display/YDisplayElement.h"

class YBarGestureDisplay;

// The argument of a bar's change: the display and the bar whose value changed.
struct YBarChange : YEventRecord {
  YBarGestureDisplay* display = nullptr;
  std::int32_t bar = 0;
};

// The gestures of a display that edits an array of values as bars: pressing and dragging sets the
// bar under the pointer, Ctrl fine-adjusts the bar the drag first reached by a thousandth of the
// range a pixel with the pointer put back, and the right button resets a bar (exactly Ctrl) or
// opens the parameter menu. Each of 16 pointers keeps its own gesture. GUI thread.
class YBarGestureDisplay : public YDisplayElement {
 public:
  static constexpr std::int32_t kPointers = 16;
  static constexpr double kFineStep = 0.001;

  bool OnEvent(YDisplayElementOwner& owner, const YInputEvent& event) override;
  std::int32_t GetCursorShape(YDisplayElementOwner& owner, YPoint point) override;
  // An existing bar back to the default value, stored as every edit is.
  void ResetBar(YDisplayElementOwner& owner, std::int32_t bar);

  double MinValue = 0.0;
  double MaxValue = 1.0;
  double DefaultValue = 0.0;
  struct PointerState {
    bool LeftDown = false;
    bool RightDown = false;
    std::int32_t LockedBar = -1;
  };
  PointerState PointerStates[kPointers];
  // Where the current fine drag anchors, relative to the owner.
  YPoint Anchor;
  // Told at once after every stored value.
  YEventOf<YBarChange> Changed;

 protected:
  // The bars in use, never more than the storage holds.
  virtual std::int32_t GetBarCount() const = 0;
  // The bar under the point, or -1.
  virtual std::int32_t BarAt(YDisplayElementOwner& owner, YPoint point) const = 0;
  virtual double GetBarValue(std::int32_t bar) const = 0;
  // The value the point stands for; not finite when it stands for none.
  virtual double ValueAtPoint(YDisplayElementOwner& owner, YPoint point) const = 0;
  // The pixels from the anchor to the point towards larger values.
  virtual std::int32_t FineDistance(YPoint point) const = 0;
  // Stores the value of an existing bar, tells the listeners and invalidates the owner.
  virtual void SetBar(YDisplayElementOwner& owner, std::int32_t bar, double value) = 0;
  // The value as a fraction of the range from MinValue to MaxValue; 0 when the range is empty.
  double ToNormalised(double value) const;
  // The end of every SetBar: the listeners told, the owner invalidated.
  void TellChange(YDisplayElementOwner& owner, std::int32_t bar);

 private:
  bool OnMove(YDisplayElementOwner& owner, const YInputEvent& event, YPoint point);
  bool OnRightButton(YDisplayElementOwner& owner, const YInputEvent& event, YPoint point);
};
