#pragma once

#include "gui/controls/base/YControl.h"
#include "gui/windows/CursorKinds.h"

class YImageRepository;
class YParameter;
class YXMLItem;

// An invisible click area: a left press sets its parameter to a fixed position, then applies
// and announces it. GUI thread only.
class YSkinnedValueSetter : public YControl {
 public:
  YSkinnedValueSetter(YControl* parent, const YString& name);

  // Raises the required-attribute error of "value" or "size".
  virtual void ReadTemplate(YXMLItem& node, YImageRepository& images);
  // The position a press sets: the ratio when there is one, else the value text's; within 0..1.
  double GetTarget() const;

  void SetParameter(YParameter* bound) { parameter = bound; }
  bool PaintBackground(YDrawer&) override { return false; }
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint) override { return kCursorHand; }

 private:
  YParameter* parameter = nullptr;
  YString valueText;
  double ratio = -1.0;
};
