#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"
#include "gui/binding/skinned/YControlTemplateFont.h"
#include "gui/binding/skinned/YSkinScale.h"
#include "gui/binding/skinned/YSlicedSkin.h"
#include "gui/controls/standard/YValueControl.h"
#include "gui/styles/StyleVocabulary.h"

class YImageRepository;
class YParameter;
class YXMLItem;

// A parameter's value text over a nine-sliced background image, with an optional value bar from
// the origin to the value. Edited as every value control. GUI thread only.
class YSkinnedValueControl : public YValueControl, public YSkinScale {
 public:
  static constexpr std::int32_t kPlainLookKind = style::kLookValue;

  YSkinnedValueControl(YControl* parent, const YString& name, YParameter* parameter);

  virtual void ReadTemplate(YXMLItem& node, YImageRepository& images);
  bool PaintBackground(YDrawer& drawer) override;

  YControlTemplateFont& GetFont() { return font; }
  std::uint32_t GetBarColor() const { return bar.color; }
  bool PaintsPlainLook() const { return plainLook; }

 private:
  // The value bar (the "hl" attributes): from the origin to the value, inside the control less the
  // corner (in image pixels) and the border, moved by the offset; none while its colour is
  // transparent.
  struct ValueBar {
    YPoint corner;
    YPoint border;
    YPoint offset;
    std::uint32_t color = 0;
    std::int32_t rounding = 0;
  };

  void PaintBar(YDrawer& drawer, YSize size, double imageScale);

  YControlTemplateFont font;
  YParameter* parameter;
  YSlicedSkin skin;
  ValueBar bar;
  bool plainLook = false;
};
