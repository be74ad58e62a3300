#pragma once

#include <cstdint>

class YControl;

// Where the product editor placed one control: its rectangle in pixels of the background image
// (right and bottom inclusive), and how the placement factor reaches the scale the control's
// painting reads: its pair of doubles (horizontal, vertical), or its class's scale setter, or
// neither. The control itself is the editor's child, not the record's.
struct YControlPlacement {
  using ScaleSetter = void (*)(YControl& control, double factor);

  YControl* control = nullptr;
  double* scalePair = nullptr;
  ScaleSetter setScale = nullptr;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = -1;
  std::int32_t bottom = -1;
};
