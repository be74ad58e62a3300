#pragma once

#include "gui/binding/skinned/YControlTemplateFont.h"
#include "gui/binding/skinned/YSkinScale.h"
#include "gui/controls/base/YControl.h"

class YImageRepository;
class YXMLItem;

// One fixed text in the look of its font template; takes no input. GUI thread only.
class YSkinnedText : public YControl, public YSkinScale {
 public:
  YSkinnedText(YControl* parent, const YString& name);
  ~YSkinnedText() override;

  // The text is transformed once, here. Raises the required-attribute error of "size".
  virtual void ReadTemplate(YXMLItem& node, YImageRepository& images);
  bool PaintBackground(YDrawer& drawer) override;

  const YString& GetText() const { return text; }
  YControlTemplateFont& GetFont() { return font; }

 private:
  YControlTemplateFont font;
  YString text;
};
