#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"
#include "gui/binding/skinned/YControlTemplateFont.h"
#include "gui/binding/skinned/YSkinScale.h"
#include "gui/binding/skinned/YSlicedSkin.h"
#include "gui/controls/standard/YValueEditor.h"

class YImageRepository;
class YParameter;
class YXMLItem;

// The current item of a list value over a sliced background image, with optional arrows at both
// ends. A click in the middle opens the menu of all items, clicks on the end zones, the wheel and
// Up and Down step through them; in click-switch mode the left and right buttons cycle. No
// dragging. A node whose image the skin lacks gives a selector painted by the style. GUI thread
// only.
class YSkinnedMenuSelector : public YValueEditor, public YSkinScale {
 public:
  YSkinnedMenuSelector(YControl* parent, const YString& name, YParameter* parameter);

  // Raises the required-attribute error of "size" for a node without images.
  virtual void ReadTemplate(YXMLItem& node, YImageRepository& images);

  bool PaintBackground(YDrawer& drawer) override;
  std::int32_t WantsMouseWheel() override { return 1; }
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint point) override;

  YControlTemplateFont& GetFont() { return font; }
  bool PaintsPlainLook() const { return plainLook; }
  // The item text as painted: the category cut off with "hidecategory", then transformed.
  YString GetShownText() const;

 private:
  // The scaled length of an end zone: up the height when "arrowheight" is set, else across.
  std::int32_t ZoneLength() const;
  // -1 back, +1 forward, 0 the middle (the menu).
  std::int32_t ZoneAt(YPoint point) const;
  // The item e steps from the current one, wrapped into the list.
  void SelectRelative(std::int32_t offset);
  void StepAndNotify(std::int32_t units);
  bool OpensMenuOnReturn() const;
  void PaintArrows(YDrawer& drawer, YSize size, std::uint32_t stateAlpha) const;

  YControlTemplateFont font;
  std::int32_t zoneWidth = 0;
  std::int32_t zoneHeight = 0;
  YSlicedSkin skin;
  std::uint32_t backgroundColor = 0;
  YPoint contentCorner;
  std::uint8_t disabledAlpha = 30;
  bool showArrows = false;
  bool clickSwitch = false;
  bool hideCategory = false;
  std::uint32_t arrowColor = 0xFFFFFFFF;
  std::uint32_t arrowFillColor = 0xFFFFFFFF;
  std::int32_t arrowX = 0;
  std::int32_t arrowWidth = 0;
  std::int32_t arrowHeight = 0;
  bool plainLook = false;
};
