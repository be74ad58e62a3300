#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/styles/YStyle.h"
#include "gui/styles/YTexturedLooks.h"
#include "storage/tree/YXMLItem.h"

// The one concrete style: built from a style definition, loaded by name from the styles folder
// (falling back to "Neon" and then to the first style file) or given as the module's built-in
// one, and kept once more for every other window scale it is asked for.
class YTexturedStyle : public YStyle {
 public:
  YTexturedStyle();
  ~YTexturedStyle() override;

  void GetDescription(YStyleDescription& description) override;
  // The instance whose scale factor serves the window: this one, or a copy made for the window's
  // scale. A copy is only valid during the call that asked for it: a new definition read destroys
  // the copies, so nothing may keep one.
  YStyle* GetStyleForWindow(const YStyledControl* window) override;
  void LoadStyle(YXMLItem& settings) override;
  void StoreSettings(YXMLItem& settings) override;
  bool MatchesSettings(YXMLItem& settings) override;
  std::unique_ptr<YStyle> Clone() override;
  void ReadDefinition(YWindowsModule* owner) override;
  YStyledControl* CreateSettingsPanel(YStyledControl* parent) override;

  std::int32_t GetCaptionHeight(std::int32_t lookKind, std::int32_t captionType, bool windowFrame) override;
  YSize GetLookBorders(std::int32_t lookKind, std::int32_t flag) override;
  // The panel look of a panel-like kind (display and editor by their look pointers); null for any
  // other.
  YPanelLook* GetPanelLook(std::int32_t lookKind);
  // The caption look of a panel-like kind and a caption type 1 to 3; null for any other.
  YCaptionLook* GetCaptionLook(std::int32_t lookKind, std::int32_t captionType);
  void GetContentRect(const YStyledControl& control, YRect& frame, YRect& content) override;
  YSize GetSizeForContent(const YStyledControl& control, YSize content, bool flag) override;

  // The painting and the look operations read the look records of the textured definition; until
  // a definition gives them they paint nothing and answer neutrally.
  bool PaintLook(YStyledControl& control, YDrawer& drawer) override;
  void UpdateTextInversion(YStyledControl& control) override;
  void PrepareCaption(YStyledControl& control) override;
  void ReleaseCaption(YStyledControl& control) override;
  YStyledControl* GetCaptionButton(YStyledControl& control, YAttachedObject* object) override;
  // Without caption look (0, 2 x bordery); with one the caption height (and bordery over a
  // background not under the caption) and the caption row's least width.
  YSize GetCollapsedSize(const YStyledControl& control) override;
  void MeasureKnobTexts(const YStyledControl& control, std::int32_t& width, std::int32_t& height) override;
  double TrackerPositionToValue(const YStyledControl& control, std::int32_t position) override;
  YRect GetTrackerValueButtonRect(const YStyledControl& control) override;
  YRect GetVTrackerValueButtonRect(const YStyledControl& control) override;
  void ScrollBarClick(YStyledControl& control, const YInputEvent& event) override;
  std::int32_t GetScrollBarCursor(const YStyledControl& control, YPoint point) override;
  void PaintCheckIcon(YStyledControl& control, YDrawer& drawer, std::int32_t checkState, const YRect& rect) override;
  bool PaintListItem(YStyledControl& control, YDrawer& drawer, const YRect& rect, std::int32_t itemFlags,
                     bool withNormal) override;
  void PaintTreeNodeMark(YStyledControl& control, YDrawer& drawer, const YRect& rect, std::int32_t x, std::int32_t y,
                         bool open) override;
  void PaintTreeLine(YStyledControl& control, YDrawer& drawer, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                     std::int32_t y2) override;
  bool PaintTab(YStyledControl& control, YDrawer& drawer, const YRect& rect, bool selected) override;
  bool PaintMenuBarItem(YStyledControl& control, YDrawer& drawer, const YRect& rect, bool selected,
                        bool enabled) override;
  void PaintSplitterBar(YStyledControl& control, YDrawer& drawer, const YRect& rect, std::int32_t orientation,
                        bool dragged) override;

  // The scroll-bar look's arrow length and least thumb along the control's bar.
  std::int32_t ScrollBarArrowLength(const YStyledControl& control);
  std::int32_t ScrollBarMinimalThumb(const YStyledControl& control);

  bool IsTextInverted(const YDrawOwner& control, std::uint8_t state) override;
  // Sets or clears the control's inverted-text flag by the state's "inversion"; true when the
  // flag was taken from the parent.
  bool ApplyTextInversion(const YStateImage& state, YStyledControl& control);
  // A font attribute: absent the default, empty or a name outside the font list 0.
  static std::int32_t ReadFontIndex(YXMLItem& element, const YString& name, std::int32_t defaultValue);

  // The records the definition read filled; empty before the first read. Looks left to their
  // first use are built here; a definition that fails then leaves them empty.
  YTexturedLooks& GetLooks() { return Looks(); }

  // When a definition read builds the looks. The module's built-in definition, which no user file
  // can break and whose editor paints few of its looks, leaves them to their first use; every
  // other definition builds them as it is read, so what can fail in it fails there.
  enum class LooksBuilding { kAtRead, kBuiltInAtFirstUse, kAtFirstUse };
  // The default is kBuiltInAtFirstUse; tests force either way.
  static void SetLooksBuilding(LooksBuilding when);
  // Whether the looks wait for their first use.
  bool AreLooksPending() const { return looksPending; }
  YSize GetDefaultLayoutBorder(const YStyledControl& control) override;

  // The loaded style's file name without extension; empty before LoadStyle.
  const YString& GetStyleName() const { return styleName; }
  double GetScaleKey() const { return scaleKey; }
  std::int32_t GetCopyCount() const { return static_cast<std::int32_t>(copies.size()); }
  // The settings last given to LoadStyle.
  YXMLItem& GetSettingsTree() { return settingsTree; }

 private:
  // The size of the bar's look along the bar, 16 scaled where the look gives none.
  std::int32_t ScrollBarLength(const YStyledControl& control, YSize YScrollBarLook::*size);
  // The tracker look's geometry over the control's whole rectangle: its travel and value button.
  YRect TrackerGeometry(const YStyledControl& control, const YTrackerLook& look, std::int32_t& start,
                        std::int32_t& end);
  // The tracker look's value button for the control's whole rectangle.
  YRect TrackerValueButtonRect(const YStyledControl& control, YTrackerLook& look);
  // The tree's line colour: the shape colour, black or white by its brightness with
  // "invertlinecolor".
  std::uint32_t TreeLineColor(const YStyledControl& control);
  // The knob body's height at the style's scale, 0 without an image.
  std::int32_t KnobImageHeight(const YKnobLook& look);
  // Opens the file and reads it as the style's resource library.
  void LoadResourcesFrom(const YString& path);
  // Copies that share this instance's library give it up before they go.
  void DestroyCopies();
  // The look elements under the definition root, then the look table.
  void ReadLooks(YXMLItem& root);
  void FillLookTable();
  // The records, built first when a definition read left them pending.
  YTexturedLooks& Looks();

  // Held apart: the records are large, and their states point into them.
  std::unique_ptr<YTexturedLooks> looks;
  // The last definition read left the looks to their first use, with the colours it read: the
  // product's editor gives the style its own colours after the read, which the looks never took.
  bool looksPending = false;
  UserColors colorsAtRead;
  YString styleName;
  // The resources came from a style file LoadStyle read, which a scaled copy reads again.
  bool styleFileRead = false;
  double scaleKey = 1.0;
  YXMLItem settingsTree;
  std::vector<std::unique_ptr<YTexturedStyle>> copies;
  // Scales whose copy could not be built: asked for before every style query of a control, they
  // are not tried again until the next definition read.
  std::vector<double> unbuildableScales;
};
