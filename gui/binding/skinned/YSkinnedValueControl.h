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
  std::uint32_t GetBarColor() const { return barColor; }
  bool PaintsPlainLook() const { return plainLook; }

 private:
  void PaintBar(YDrawer& drawer, YSize size, double imageScale);

  YControlTemplateFont font;
  YParameter* parameter;
  YSlicedSkin skin;
  YPoint barCorner;
  YPoint barBorder;
  YPoint barOffset;
  std::uint32_t barColor = 0;
  std::int32_t barRounding = 0;
  bool plainLook = false;
};
