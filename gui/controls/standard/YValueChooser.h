#pragma once

#include <cstdint>

class YControl;
class YValue;

// Lets the user pick one step of a discrete value from all its steps instead of dragging through
// them: a grid of buttons when the value asks for columns, a window with one column per group of
// steps for long lists whose captions name groups, else a plain list menu. The windows run
// modally at the pointer and are gone when it returns. GUI thread only.
class YValueChooser {
 public:
  static constexpr std::int32_t kCancelled = -1;
  // Too many steps to list: the value is better typed.
  static constexpr std::int32_t kTextEntry = -2;

  // The chosen step, kCancelled or kTextEntry. The windows are owned by the editor's window and
  // named after the editor; the grouped window only with multiColumn.
  static std::int32_t Choose(YControl& editor, const YValue& value, bool multiColumn);
  // The step becomes the value's, the editor's "changed" fires, the editor is laid out anew.
  static void Apply(YControl& editor, YValue& value, std::int32_t step);
};
