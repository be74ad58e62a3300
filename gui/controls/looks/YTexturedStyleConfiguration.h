#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/text/YStringList.h"
#include "gui/controls/looks/YBaseStyleConfiguration.h"
#include "gui/styles/StyleVocabulary.h"

class YColorSelectButton;
class YEnumValue;
class YPanel;
class YSelector;

// The textured style's configuration window: the "Styles" selector, the size selector, the
// colour-scheme presets, the five main colours, "Invert" and "Upper-case", and Ok and Cancel.
// Each control's change loads the settings it gives into the style at once.
class YTexturedStyleConfiguration : public YBaseStyleConfiguration {
 public:
  // Percentages of the size table; "Resize" is a hundredth of the selected one.
  static constexpr std::array<std::int32_t, 11> kSizePercents{60, 80, 90, 100, 120, 140, 160, 180, 200, 250, 300};
  static constexpr std::int32_t kDefaultSizeIndex = 2;

  YTexturedStyleConfiguration(YControl* owner, YStyle* style);
  ~YTexturedStyleConfiguration() override;

  void ApplySettings(bool styleChanged, bool presetRestored) override;

  // The size table's entry a style of the factor opens with: the first percentage not below the
  // rounded factor, the default entry above the table (and for a factor that is no number).
  static std::int32_t SizeIndexFor(double factor);
  // min(floor(sqrt(n)), 4) columns, at least one.
  static std::int32_t StyleColumnsFor(std::int32_t styles);

  YSelector* GetStylesSelector() const { return stylesSelector; }
  YSelector* GetSizeSelector() const { return sizeSelector; }
  YControl* GetColorsPanel() const;
  const YStringList& GetStyleNames() const { return styleNames; }
  std::int32_t GetSizeIndex() const { return sizeIndex; }
  std::uint32_t GetColorCopy(std::int32_t index) const { return colors[static_cast<std::size_t>(index)]; }
  // The working copy a colour button edits: tests and the colour editor write it, then fire the
  // button's change event.
  std::uint32_t& ColorCopy(std::int32_t index) { return colors[static_cast<std::size_t>(index)]; }
  bool GetInvertFlag() const { return invertFlag != 0; }
  bool GetUpperCaseFlag() const { return upperCaseFlag != 0; }
  std::uint8_t* InvertFlag() { return &invertFlag; }
  std::uint8_t* UpperCaseFlag() { return &upperCaseFlag; }
  YColorSelectButton* GetColorButton(std::int32_t index) const { return colorButtons[static_cast<std::size_t>(index)]; }

 private:
  class ColorSettingsPanel;

  void BuildStylesSelector(YLayout& layout, const YString& styleName);
  void BuildSizePanel(YLayout& layout);
  void BuildColorsPanel(YLayout& layout);
  void CopyFromStyle();
  YString GetSelectedStyleName() const;

  YStringList styleNames;
  std::int32_t sizeIndex = kDefaultSizeIndex;
  std::unique_ptr<YEnumValue> sizeValue;
  std::array<std::uint32_t, style::kMainColorCount> colors{};
  std::uint8_t invertFlag = 0;
  std::uint8_t upperCaseFlag = 0;
  // The style the window was made for matches no name: nothing is selected until the user picks.
  std::int32_t selectedStyle = -1;
  YSelector* stylesSelector = nullptr;
  YSelector* sizeSelector = nullptr;
  ColorSettingsPanel* colorsPanel = nullptr;
  std::array<YColorSelectButton*, style::kMainColorCount> colorButtons{};
};
