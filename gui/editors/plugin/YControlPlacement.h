#pragma once

#include <cstdint>

class YControl;

// Where the product editor placed one control: its rectangle in pixels of the background image
// (right and bottom inclusive), and the control's pair of scale factors (horizontal, vertical)
// that its painting reads, or none. The control itself is the editor's child, not the record's.
struct YControlPlacement {
  YControl* control = nullptr;
  double* scalePair = nullptr;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = -1;
  std::int32_t bottom = -1;
};
