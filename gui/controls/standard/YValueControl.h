#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"
#include "gui/controls/standard/YValueEditor.h"

class YXMLItem;

// Turns mouse, wheel and keys into changes of the edited value: vertical (or horizontal) drags
// at a coarse and a fine speed that keep the pointer where the drag began, wheel turns, arrows,
// Home and End, Escape to undo a drag, Ctrl + right click for the default, Shift + click or a
// double click for text entry or the chooser, and Alt + press and release as a time tap.
class YValueControl : public YValueEditor {
 public:
  // Drag flags.
  static constexpr std::uint8_t kDragging = 0x01;
  static constexpr std::uint8_t kClickOpensChooser = 0x02;
  static constexpr std::uint8_t kClickStepsChoice = 0x04;
  static constexpr std::uint8_t kSlowCoarseSpeed = 0x08;
  static constexpr std::uint8_t kHorizontalDrag = 0x10;
  // Drag units that make the whole range of a stepped value.
  static constexpr std::int32_t kUnitsPerRange = 1000;

  YValueControl(YControl* parent, const YString& name, YValue* value, bool ownsValue);

  // Whether a click at a point (control coordinates) opens the text entry as Shift does; no part
  // does here.
  virtual bool IsTextEntryZone(YPoint point);
  virtual void EndDrag(const YInputEvent* event);
  // The usage lines every value control shares.
  void ExportHelp(YXMLItem& node) override;

  std::uint8_t GetDragFlags() const { return dragFlags; }
  void SetDragFlag(std::uint8_t flag, bool on) { dragFlags = std::uint8_t(on ? dragFlags | flag : dragFlags & ~flag); }
  bool HasDragFlag(std::uint8_t flag) const { return (dragFlags & flag) != 0; }
  bool IsDragging() const { return HasDragFlag(kDragging); }
  std::int32_t GetUnitsPerStep() const { return unitsPerStep; }
  std::int32_t GetDragRemainder() const { return dragRemainder; }
  YPoint GetDragAnchor() const { return lastPointer; }

  std::int32_t WantsMouseWheel() override { return 1; }
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint point) override;

 private:
  void StartDrag(YPoint point);
  void DragTo(YPoint point, const YInputEvent& event);
  // The chooser for a stepped single value when it may be offered, else the text entry.
  void OpenChooserOrTextEntry();
  void OnRightUp(const YInputEvent& event);
  std::int32_t OnKeyDown(YInputEvent* event);

  YPoint lastPointer;
  std::int32_t unitsPerStep = 1;
  std::int32_t dragRemainder = 0;
  // Less than half a drag unit, carried to the next move.
  double dragCarry = 0.0;
  double startPosition = 0.0;
  std::uint8_t dragFlags = 0;
};
