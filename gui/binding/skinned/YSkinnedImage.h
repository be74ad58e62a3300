#pragma once

#include <cstdint>

#include "gui/controls/base/YControl.h"
#include "gui/drawing/files/YImageSet.h"

class YImageRepository;
class YXMLItem;

// A static picture stretched to the control, dimmed or exchanged when disabled. Takes no input
// and shows no value. GUI thread only.
class YSkinnedImage : public YControl {
 public:
  YSkinnedImage(YControl* parent, const YString& name);
  ~YSkinnedImage() override;

  // The control takes the largest normal image's size, else the disabled one's, else 0 x 0.
  virtual void ReadTemplate(YXMLItem& node, YImageRepository& images);
  bool PaintBackground(YDrawer& drawer) override;

 private:
  YImageSet normalImages;
  YImageSet disabledImages;
  std::uint8_t imageAlpha = 255;
  std::uint8_t disabledAlpha = 30;
};
