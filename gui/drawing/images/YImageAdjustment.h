#pragma once

#include <cstdint>

#include "foundation/graphics/YColor.h"
#include "foundation/text/YString.h"

class YBitmap;
struct YStoreContext;

// The recolouring of a skin image: an optional colourisation towards one colour, then brightness,
// contrast, saturation and hue. Adjusted copies of an image are kept as "name#key".
class YImageAdjustment {
 public:
  void Store(const YStoreContext& context);
  void GetKey(YString& key) const;
  // Enabled and changing something: only then does Apply touch a bitmap.
  bool IsActive() const;
  void Apply(YBitmap& bitmap) const;

  bool enabled = false;
  // Its alpha is the strength of the colourisation.
  YColor color = YColor::FromRGB(128, 0, 0, 255);
  double brightness = 0;
  double contrast = 1;
  double saturation = 0;
  double hue = 0;
  bool colorizeSaturation = false;
  bool colorizeBrightness = false;
  // A ColorizeMode.
  std::int32_t algorithm = 0;
};
