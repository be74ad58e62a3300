#pragma once

#include <cstdint>

#include "gui/binding/YOrderEditor.h"
#include "gui/binding/skinned/YControlTemplateFont.h"
#include "gui/binding/skinned/YSkinScale.h"
#include "gui/drawing/files/YImageSet.h"

class YImageRepository;
class YXMLItem;

// The order editor with its items painted from a skin: frames of one strip, frame i always for
// item i, or, without the strip (or when the skin lacks it), rounded rectangles of the items'
// colours with their texts. Switched-off items show faded. GUI thread only.
class YSkinnedOrderControl : public YOrderEditor, public YSkinScale {
 public:
  static constexpr std::int32_t kMaxItems = 12;

  YSkinnedOrderControl(YControl* parent, const YString& name, YValue* orderValue);

  // Creates the items on the first reading only. Raises "Unusable number of items for order
  // control.", "Incorrect number of item colors for order control." or the required-attribute
  // error of "size" or "count".
  void ReadTemplate(YXMLItem& node, YImageRepository& images);

  bool PaintBackground(YDrawer& drawer) override;
  void PaintItem(YDrawer& drawer, std::int32_t position, std::int32_t index, const YRect& rect,
                 bool selected) override;

  bool IsImageMode() const { return normalImages.GetCount() > 0; }
  YControlTemplateFont& GetFont() { return font; }

 private:
  void AddTextItems(YXMLItem& node);
  void AddImageItems(YXMLItem& node);
  void PaintImageItem(YDrawer& drawer, bool on, std::int32_t index, const YRect& rect);
  void PaintTextItem(YDrawer& drawer, bool on, std::int32_t index, const YRect& rect, bool selected);

  YControlTemplateFont font;
  YImageSet normalImages;
  YImageSet disabledImages;
  std::uint8_t disabledAlpha = 30;
  std::int32_t round = 0;
  std::uint8_t backgroundAlpha = 160;
  std::uint8_t selectedBackgroundAlpha = 160;
};
