#pragma once

#include "gui/binding/skinned/YControlTemplateFont.h"
#include "gui/controls/base/YControl.h"

class YImageRepository;
class YXMLItem;

// One fixed text in the look of its font template; takes no input. GUI thread only.
class YSkinnedText : public YControl {
 public:
  YSkinnedText(YControl* parent, const YString& name);
  ~YSkinnedText() override;

  // The text is transformed once, here. Raises the required-attribute error of "size".
  virtual void ReadTemplate(YXMLItem& node, YImageRepository& images);
  bool PaintBackground(YDrawer& drawer) override;

  void SetScale(double x, double y) { scaleX = x, scaleY = y; }
  const YString& GetText() const { return text; }
  YControlTemplateFont& GetFont() { return font; }

 private:
  YControlTemplateFont font;
  YString text;
  double scaleX = 1.0;
  double scaleY = 1.0;
};
