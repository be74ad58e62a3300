#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyleCursor.h"
#include "gui/styles/YStyleInterface.h"
#include "storage/resources/YResourceLibrary.h"

class YStyleImageTables;

// The base of every style: the loaded style definition (its resource library) and what every
// look needs of it — the five style colours and their inverted twins, the metrics, the fonts,
// the message symbols, the standard icons and cursors (decoded on first use), the state alphas,
// the user's main colours and switches, and the scale factor. It answers the drawers' queries.
class YStyle : public YStyleInterface, public YDrawerStyle {
 public:
  ~YStyle() override;

  void LoadResources(YStream& stream) override;
  YStyle* GetStyleForWindow(const YStyledControl* window) override;
  void SetResources(std::unique_ptr<YResourceLibrary> library) override;
  void SaveResources(YStream& stream) override;
  YString GetStylesFolder() override;
  void GetStyleNames(YStringList& names) override;
  void LoadStyle(YXMLItem& settings) override;
  void StoreSettings(YXMLItem& settings) override;
  bool MatchesSettings(YXMLItem& settings) override;
  void ReadDefinition(YWindowsModule* owner) override;
  // Decoded on first use; an index outside the icons gives an empty mask.
  YAlphaMask* GetIconMask(std::int32_t index, const YDrawOwner* control, std::uint8_t state) override;
  YBitmap* GetSymbolBitmap(std::int32_t index, const YDrawOwner* control, std::uint8_t state) override;
  // Font 0 for an index outside the fonts.
  YFont* GetFont(std::int32_t index, const YDrawOwner* control, std::uint8_t state) override;
  YStyleCursor* GetCursor(std::int32_t index, const YDrawOwner* control, std::uint8_t state) override;
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner* control, std::uint8_t state) override;
  std::uint32_t GetInactiveOverlayColor() override;
  std::uint32_t AdjustColor(std::uint32_t color, const YDrawOwner* control, std::uint8_t state) override;
  std::int32_t GetMetric(std::int32_t index) override;
  std::uint8_t GetTextShadowAlpha(const YDrawOwner& control) override;
  void ExcludeCaption(const YStyledControl& control, YRect& rect) override;
  std::int32_t AddFrame(const YStyledControl& control, bool vertical, std::int32_t length) override;
  std::int32_t RemoveFrame(const YStyledControl& control, bool vertical, std::int32_t length) override;
  void GetContentRect(const YStyledControl& control, YRect& frame, YRect& content) override;
  bool IsInCaption(const YStyledControl& control, YPoint point) override;
  YSize GetFrameOverhang(const YStyledControl& control) override;
  YSize GetDefaultLayoutBorder(const YStyledControl& control) override;
  YSize GetCollapsedSize(const YStyledControl& control) override;
  void OnCollapsed(YStyledControl& control) override;
  YStyledControl* GetCaptionButton(YStyledControl& control, YAttachedObject* object) override;
  std::int32_t ScaleX(std::int32_t length) override;
  std::int32_t ScaleY(std::int32_t length) override;
  double GetScaleFactor() override;
  YSize GetSizeForContent(const YStyledControl& control, YSize content, bool flag) override;
  void PrepareCaption(YStyledControl& control) override;
  std::int32_t PreviewEvent(YStyledControl& control, const YInputEvent& event) override;
  void ReleaseCaption(YStyledControl& control) override;
  std::uint32_t GetValueColor(const YStyledControl& control) override;
  std::uint32_t GetSelectorColor(const YStyledControl& control) override;
  std::uint32_t GetBarMeterColor(const YStyledControl& control) override;

  virtual bool IsTextInverted(const YDrawOwner& control, std::uint8_t state);
  virtual std::int32_t GetCaptionHeight(std::int32_t lookKind, std::int32_t captionType, bool windowFrame) = 0;
  virtual YSize GetLookBorders(std::int32_t lookKind, std::int32_t flag) = 0;

  // The drawers' side of the same queries.
  const YAlphaMask* GetIcon(std::int32_t index, const YDrawOwner* owner, std::uint8_t state) override {
    return GetIconMask(index, owner, state);
  }
  const YBitmap* GetSymbol(std::int32_t index, const YDrawOwner* owner, std::uint8_t state) override {
    return GetSymbolBitmap(index, owner, state);
  }
  std::uint8_t GetTextShadowStrength(const YDrawOwner* owner) override {
    return owner != nullptr ? GetTextShadowAlpha(*owner) : 0;
  }

  // Raises "Style resources have not been loaded." without a library.
  YResourceLibrary& GetResources();
  bool HasResources() const { return resources != nullptr; }
  bool AreResourcesGiven() const { return resourcesGiven; }
  // Gives the library up without destroying it (a copy sharing its instance's library).
  YResourceLibrary* DetachResources();

  // From the resources: a TGA, else a JPEG; 1 x 1 transparent when the name is not there. With
  // rescale it is resampled to the scale unless that lies in [1, 1.5).
  void LoadBitmap(YBitmap& bitmap, const YString& name, bool rescale);
  // From the resources; emptied when the name is not there or the mask cannot be read.
  void LoadAlphaMask(YAlphaMask& mask, const YString& name, bool rescale);
  // The module's built-in "ystyle" definition, else LoadStyle with an empty settings tree.
  void LoadBuiltInResources();
  // The module's built-in definition read by the caller (ahead of the style), given as SetResources
  // gives a library.
  void SetBuiltInResources(std::unique_ptr<YResourceLibrary> library);
  // The resources are the module's built-in definition, read by LoadBuiltInResources or given by
  // SetBuiltInResources.
  bool HasBuiltInResources() const { return resources != nullptr && builtInResources; }
  // Merges the colour scheme preset into the settings when they ask for it.
  void ApplyDefaultColors(YXMLItem& settings);
  // The five colours "MainColor0" to "MainColor4" of an item, absent ones by the defaults.
  static void ReadMainColors(YXMLItem& item, std::array<std::uint32_t, style::kMainColorCount>& colors);

  // The user's settings as the definition read them.
  std::uint32_t GetMainColor(std::int32_t index) const { return mainColors[ClampIndex(index, 5)]; }
  std::uint32_t GetSettingsColor(std::int32_t index) const { return settingsColors[ClampIndex(index, 5)]; }
  std::uint32_t GetInvertedColor(std::int32_t index) const { return invertedColors[ClampIndex(index, 5)]; }
  bool GetInvertColors() const { return invertColors; }
  bool GetEnableUpperCase() const { return enableUpperCase; }
  double GetResize() const { return resize; }
  std::int32_t GetColorScheme() const { return colorScheme; }
  std::int32_t GetIconSize() const { return iconSize; }
  float GetStateAlpha(std::int32_t bit) const { return stateAlphas[ClampIndex(bit, 4)]; }
  // A colour-scheme preset's colours and switches, as they are, without inversion.
  void SetColorSettings(const std::array<std::uint32_t, style::kMainColorCount>& colors, bool invert,
                        bool upperCase);
  // The user's colours and switches as one value, for a reading that must see them as they were.
  struct UserColors {
    std::array<std::uint32_t, style::kMainColorCount> main{};
    std::array<std::uint32_t, style::kMainColorCount> settings{};
    bool invert = false;
    bool upperCase = false;
  };
  UserColors GetUserColors() const { return {mainColors, settingsColors, invertColors, enableUpperCase}; }
  void RestoreUserColors(const UserColors& kept) {
    mainColors = kept.main;
    settingsColors = kept.settings;
    invertColors = kept.invert;
    enableUpperCase = kept.upperCase;
  }

 protected:
  YStyle();
  // Resize times the window system's scale; copies set their own.
  void SetScaleFactor(double factor) { scaleFactor = factor; }
  void ClearResources() { resources.reset(); }
  void SetDefaultLayoutBorder(std::int32_t lookKind, YSize border) {
    defaultLayoutBorders[ClampIndex(lookKind, style::kLookKindCount)] = border;
  }

 private:
  static std::size_t ClampIndex(std::int32_t index, std::int32_t count) {
    return static_cast<std::size_t>(index >= 0 && index < count ? index : 0);
  }
  void ReadFonts(YXMLItem& root);
  void ReadFont(YFont& font, YXMLItem& element, double factor);
  void ReadTextAndShapeColors();
  void ReadAccentColors(YXMLItem& colorsItem, std::int32_t brightness);
  std::uint32_t ApplyStateAlpha(std::uint32_t color, std::uint8_t state) const;
  // Colour 1 of the control in its draw state, on this instance.
  std::uint32_t GetControlShapeColor(const YStyledControl& control);
  std::uint32_t TintValueColor(const YStyledControl& control, std::int16_t colorize);
  // The frame border pair: the window border metrics, else the look's borders.
  YSize GetFrameBorders(const YStyledControl& control, std::int32_t flag);
  YStyleImageTables* GetImageTables();

  std::array<YStyleCursor, style::kCursorCount> cursors;
  std::array<YFont, style::kFontCount> fonts;
  std::array<YAlphaMask, style::kIconCount> iconMasks;
  std::array<YBitmap, style::kSymbolCount> symbols;
  std::array<std::uint32_t, style::kStyleColorCount> colors;
  std::array<std::uint32_t, style::kStyleColorCount> invertedColors;
  std::array<std::int32_t, style::kMetricCount> metrics{};
  // 0 none yet, else 13 or 26: which built-in icon table serves the icon size.
  std::int32_t iconSet = 0;
  std::int32_t iconSize = 0;
  // Disabled, focused, highlighted, clicked.
  std::array<float, 4> stateAlphas{1.0f, 1.0f, 1.0f, 1.0f};
  std::unique_ptr<YResourceLibrary> resources;
  bool invertColors = false;
  bool enableUpperCase = false;
  std::array<std::uint32_t, style::kMainColorCount> mainColors{};
  std::array<std::uint32_t, style::kMainColorCount> settingsColors{};
  double resize = 1.0;
  double scaleFactor = 1.0;
  std::int32_t colorScheme = -1;
  bool resourcesGiven = false;
  bool builtInResources = false;
  std::array<YSize, style::kLookKindCount> defaultLayoutBorders{};
  std::array<std::uint8_t, style::kLookKindCount> textShadowAlphas{};
  std::shared_ptr<YStyleImageTables> imageTables;
  YAlphaMask emptyMask;
  YBitmap emptyBitmap;
};
