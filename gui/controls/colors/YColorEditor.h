#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gui/controls/base/YValueLink.h"
#include "gui/controls/presets/YPresetsBar.h"
#include "gui/controls/standard/YCheckBoxGroup.h"
#include "gui/controls/standard/YPanel.h"

class YCheckBox;
class YColorBox;
class YColorButton;
class YColorField;
class YEdit;
class YTracker;

// The colour editor ("coloreditor"): one 32-bit colour with alpha (bytes blue, green, red, alpha),
// shown and edited through grey and palette swatches, the hue/saturation/value field with its
// mode boxes, a tracker per red, green, blue, alpha, hue, saturation and value, a hexadecimal
// entry (RRGGBBAA), boxes with the current and the starting colour, two randomise buttons and
// presets of the kind "ycolor". Every change goes through NotifyChange, which rewrites all the
// views; changes made in the editor post its change event. GUI thread only.
class YColorEditor : public YPanel, public YPresetNameSource {
 public:
  // The components in the order of the trackers.
  enum Component : std::int32_t { kRed, kGreen, kBlue, kAlpha, kHue, kSaturation, kValue, kComponentCount };
  static constexpr std::int32_t kGreySwatchCount = 9;
  static constexpr std::int32_t kPaletteColumns = 21;

  // Bound like a YValueLink: a link holding its own value leaves the editor its own storage
  // (opaque white, or the link's value when it was written); a link to other storage is used.
  YColorEditor(YControl* parent, const YString& name,
               const YValueLink<std::uint32_t>& link = YValueLink<std::uint32_t>());
  ~YColorEditor() override;

  // Binds or writes the colour from the link, then rewrites every view; with updateField the
  // field follows, with updatePrevious the box of the starting colour too. Posts nothing.
  void NotifyChange(const YValueLink<std::uint32_t>& link, bool updateField, bool updatePrevious);
  std::uint32_t GetColor() const { return color.Get(); }
  const YValueLink<std::uint32_t>& GetColorLink() const { return color; }
  // The colour of the red, green, blue and alpha components as they stand.
  std::uint32_t GetComponentColor() const;
  std::int32_t GetComponent(Component which) const { return components[std::size_t(which)]; }

  // The randomise buttons: four draws of the shared generator give alpha, blue, green and red;
  // without alpha the first draw is dropped and the alpha stays. Posts the change event.
  void Randomize(bool withAlpha);

  YColorField* GetField() const { return field; }
  YEdit* GetHexEdit() const { return hexEdit; }
  YColorBox* GetColorBox() const { return colorBox; }
  YColorBox* GetPreviousColorBox() const { return previousBox; }
  YTracker* GetTracker(Component which) const { return trackers[std::size_t(which)]; }
  YCheckBox* GetModeBox(std::int32_t mode) const { return modeBoxes[std::size_t(mode)]; }
  // The nine grey swatches, then the 80 palette swatches in grid order.
  const std::vector<YColorButton*>& GetSwatches() const { return swatches; }

  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  void ReadDefinition(YXMLItem& node) override;
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;
  // Presets of single colours under "value".
  std::int32_t StorePreset(YXMLItem& node) override;
  bool RestorePreset(YXMLItem& node) override;
  // A swatch of the preset's colour as the caption's icon; no caption text.
  void ReadPresetName(YXMLItem& node, YCaptionRef& caption) override;

 private:
  void BuildSwatches();
  void BuildComponentGrid();
  YColorButton* AddSwatch(std::uint32_t swatchColor);
  void AddTracker(Component which, const char* caption);
  // The colour written, every view updated, the change event posted.
  void ApplyEdited(std::uint32_t newColor, bool updateField);
  void RenderField();

  // The descriptions of the randomise buttons, which the hosting window shows.
  void AttachRandomButton(const char* id, const char* caption, const char* help,
                          std::int32_t (YColorEditor::*action)(YControlEventArgs&));
  std::int32_t OnRandom(YControlEventArgs& args);
  std::int32_t OnRandomWithAlpha(YControlEventArgs& args);
  std::int32_t OnSwatchClicked(YControlEventArgs& args);
  std::int32_t OnFieldChanged(YControlEventArgs& args);
  std::int32_t OnRGBAChanged(YControlEventArgs& args);
  std::int32_t OnHSVChanged(YControlEventArgs& args);
  std::int32_t OnModeChanged(YControlEventArgs& args);
  std::int32_t OnHexKey(YControlInputArgs& args);
  std::int32_t OnPreviousClicked(YControlEventArgs& args);

  // The component values, each the storage of its tracker's value object (which the tracker owns,
  // so that no tracker outlives its value).
  std::array<std::int32_t, kComponentCount> components{};
  YValueLink<std::uint32_t> color{0xFFFFFFFFu};
  YColorField* field = nullptr;
  YCheckBoxGroup modeGroup;
  std::array<YCheckBox*, 3> modeBoxes{};
  std::array<YTracker*, kComponentCount> trackers{};
  YEdit* hexEdit = nullptr;
  YColorBox* colorBox = nullptr;
  YColorBox* previousBox = nullptr;
  std::vector<YColorButton*> swatches;
  std::unique_ptr<YPresetsBar> presets;
};
