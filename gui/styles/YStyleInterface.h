/*
 * Declares the contract between controls and the style that measures, colours and paints them.
 * Pure virtual queries have to be answered by a derived style, while the others have a default. A
 * style first gets its resources and settings; controls then ask it for images, colours, metrics
 * and geometry, and have it paint them. The control comes in with the call that concerns it, and
 * the fields declared here hold just the owning module and the styles folder.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/events/YTrackedObject.h"
#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YSize.h"
#include "foundation/text/YString.h"
#include "gui/drawing/drawer/YDrawerTypes.h"
#include "gui/windows/YRegisteredStyle.h"

// Declarations are enough because these types appear here as pointers, references or unique_ptr
// arguments. A source file that creates or destroys such a unique_ptr needs the full type.
class YAlphaMask;
class YAttachedObject;
class YBitmap;
class YDrawer;
class YFont;
struct YInputEvent;
class YResourceLibrary;
class YStream;
class YStringList;
class YStyle;
class YStyleCursor;
class YStyledControl;
class YWindowsModule;
class YXMLItem;

// What GetDescription fills; nothing reads it.
struct YStyleDescription {
  std::int32_t first = 0;
  std::int32_t second = 0;
  YString className;
  YString description;
  YString extra;
};

// The style interface: every query a control, a layout or a drawer puts to its style, in a fixed
// order that other parts of the framework count on. Never made itself; YStyle is its base
// implementation and YTexturedStyle the one concrete style. GUI thread only, except the reference
// count, which the window manager changes under its lock.
class YStyleInterface : public YTrackedObject, public YRegisteredStyle {
 public:
  ~YStyleInterface() override;

  virtual void GetDescription(YStyleDescription& description) = 0;
  // This or SetResources has to succeed before SaveResources, LoadStyle or StoreSettings is
  // called, since YStyle throws from those while it has no library.
  virtual void LoadResources(YStream& stream) = 0;
  // The instance that serves the window's scale; valid only for the call that asked for it.
  virtual YStyle* GetStyleForWindow(const YStyledControl* window) = 0;
  // The style takes ownership. In YStyle the library held before is destroyed, so references into
  // it end with this call.
  virtual void SetResources(std::unique_ptr<YResourceLibrary> library) = 0;
  virtual void SaveResources(YStream& stream) = 0;
  virtual YString GetStylesFolder();
  // Names are added to the list, which is not cleared first. YStyle adds the style files of its
  // folder without their extension, sorted without regard to case.
  virtual void GetStyleNames(YStringList& names);
  // The tree is not const because YStyle may merge a colour preset into it, or take its colours
  // out when that preset cannot be read. Pass a copy if the original must stay as it was.
  virtual void LoadStyle(YXMLItem& settings);
  virtual void StoreSettings(YXMLItem& settings);
  // Can change the tree in the same way as LoadStyle, so a comparison is not free of side effects
  // in YStyle. The base answers false, which means that it matches no settings.
  bool MatchesSettings(YXMLItem& settings) override;
  // Throws unless the style overrides it, so a caller must be ready for a YException.
  virtual std::unique_ptr<YStyle> Clone();
  virtual void ReadDefinition(YWindowsModule* owner);
  virtual YStyledControl* CreateSettingsPanel(YStyledControl* parent);
  // YStyle returns a mask that it keeps itself, so the caller must not delete it. An index out of
  // range or a missing icon gives an empty mask there, not null, so test the size and not the
  // pointer.
  virtual YAlphaMask* GetIconMask(std::int32_t index, const YDrawOwner* control, std::uint8_t state) = 0;
  virtual YBitmap* GetSymbolBitmap(std::int32_t index, const YDrawOwner* control, std::uint8_t state) = 0;
  virtual YFont* GetFont(std::int32_t index, const YDrawOwner* control, std::uint8_t state) = 0;
  // Null for an index outside the cursors.
  virtual YStyleCursor* GetCursor(std::int32_t index, const YDrawOwner* control, std::uint8_t state) = 0;
  virtual std::uint32_t GetColor(std::int32_t index, const YDrawOwner* control, std::uint8_t state) = 0;
  virtual std::uint32_t GetInactiveOverlayColor();
  virtual std::uint32_t AdjustColor(std::uint32_t color, const YDrawOwner* control, std::uint8_t state);
  virtual std::int32_t GetMetric(std::int32_t index) = 0;
  virtual std::uint8_t GetTextShadowAlpha(const YDrawOwner& control);
  virtual void ExcludeCaption(const YStyledControl& control, YRect& rect) = 0;
  virtual std::int32_t AddFrame(const YStyledControl& control, bool vertical, std::int32_t length) = 0;
  virtual std::int32_t RemoveFrame(const YStyledControl& control, bool vertical, std::int32_t length) = 0;
  virtual void GetContentRect(const YStyledControl& control, YRect& frame, YRect& content) = 0;
  virtual bool IsInCaption(const YStyledControl& control, YPoint point) = 0;
  virtual YSize GetFrameOverhang(const YStyledControl& control) = 0;
  virtual YSize GetDefaultLayoutBorder(const YStyledControl& control);
  virtual YSize GetCollapsedSize(const YStyledControl& control) = 0;
  virtual void OnCollapsed(YStyledControl& control) = 0;
  virtual YStyledControl* GetCaptionButton(YStyledControl& control, YAttachedObject* object) = 0;
  // ScaleX, ScaleY and GetScaleFactor have to agree: YStyle decides by the factor whether a bitmap
  // is rescaled and then takes the new size from the two lengths.
  virtual std::int32_t ScaleX(std::int32_t length);
  virtual std::int32_t ScaleY(std::int32_t length);
  virtual double GetScaleFactor();
  virtual YSize GetSizeForContent(const YStyledControl& control, YSize content, bool flag) = 0;
  virtual void PrepareCaption(YStyledControl& control) = 0;
  // Non-zero ends the event's dispatch.
  virtual std::int32_t PreviewEvent(YStyledControl& control, const YInputEvent& event) = 0;
  virtual void UpdateTextInversion(YStyledControl& control);
  virtual bool PaintLook(YStyledControl& control, YDrawer& drawer) = 0;
  virtual void ReleaseCaption(YStyledControl& control) = 0;
  virtual void ReservedHook();
  virtual double TrackerPositionToValue(const YStyledControl& control, std::int32_t position) = 0;
  virtual YRect GetTrackerValueButtonRect(const YStyledControl& control) = 0;
  virtual YRect GetVTrackerValueButtonRect(const YStyledControl& control) = 0;
  virtual void MeasureKnobTexts(const YStyledControl& control, std::int32_t& width, std::int32_t& height);
  virtual std::uint32_t GetValueColor(const YStyledControl& control);
  virtual std::uint32_t GetSelectorColor(const YStyledControl& control);
  virtual std::uint32_t GetBarMeterColor(const YStyledControl& control);
  // StyleScrollBarClick holds the common handling; a style can forward to it with its own arrow
  // and thumb lengths.
  virtual void ScrollBarClick(YStyledControl& control, const YInputEvent& event) = 0;
  virtual std::int32_t GetScrollBarCursor(const YStyledControl& control, YPoint point) = 0;
  virtual void PaintCheckIcon(YStyledControl& control, YDrawer& drawer, std::int32_t checkState,
                              const YRect& rect) = 0;
  virtual bool PaintListItem(YStyledControl& control, YDrawer& drawer, const YRect& rect, std::int32_t itemFlags,
                             bool withNormal) = 0;
  virtual void PaintTreeNodeMark(YStyledControl& control, YDrawer& drawer, const YRect& rect, std::int32_t x,
                                 std::int32_t y, bool open) = 0;
  virtual void PaintTreeLine(YStyledControl& control, YDrawer& drawer, std::int32_t x1, std::int32_t y1,
                             std::int32_t x2, std::int32_t y2) = 0;
  virtual bool PaintTab(YStyledControl& control, YDrawer& drawer, const YRect& rect, bool selected) = 0;
  virtual bool PaintMenuBarItem(YStyledControl& control, YDrawer& drawer, const YRect& rect, bool selected,
                                bool enabled) = 0;
  virtual void PaintSplitterBar(YStyledControl& control, YDrawer& drawer, const YRect& rect,
                                std::int32_t orientation, bool dragged) = 0;

  YWindowsModule* GetOwner() const { return owner; }
  // Writes the same field as the base ReadDefinition, so the later of the two calls wins.
  void SetOwner(YWindowsModule* module) { owner = module; }
  // Where the style files lie, when not beside the plug-in file.
  const YString& GetOwnStylesFolder() const { return stylesFolder; }
  // An empty folder counts as none and brings back the default that GetStylesFolder falls back to.
  void SetStylesFolder(const YString& folder) { stylesFolder = folder; }

 protected:
  YStyleInterface() = default;

 private:
  // Not owned: the defaulted destructor leaves the module alone, so it must live as long as anyone
  // uses this pointer.
  YWindowsModule* owner = nullptr;
  // While empty, the base looks in the global "YStyles" data path and YStyle in the folder of the
  // library path.
  YString stylesFolder;
};
