#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/YString.h"

class YBitmap;
class YStyle;
class YXMLItem;

// The colour-scheme presets of one style: the collection of kind "StyleSettings_" and the
// style's name in ASCII letters and digits, and the preset target that stores a style's colours
// into a preset, puts them back and shows them as a preview icon.
class YStyleSettingsPresets {
 public:
  explicit YStyleSettingsPresets(YStyle* style = nullptr);

  void SetStyle(YStyle* newStyle) { style = newStyle; }
  YStyle* GetStyle() const { return style; }
  void SetStyleName(const YString& name);
  const YString& GetKind() const { return kind; }

  // The settings of preset n of the collection; raises "Preset hasn't been found." beyond it.
  void GetPresetSettings(std::int32_t n, YXMLItem& settings);

  // The preset target. Presets are read unpacked, so that the preview sees their colours.
  bool WantsPresetContent() const { return true; }
  // Five stripes of the preset's main colours, each stripe size wide, copied unblended.
  std::unique_ptr<YBitmap> MakePreviewIcon(YXMLItem& preset) const;
  bool StorePreset(YXMLItem& preset);
  // Colours as they are; inversion off and upper case on when the preset does not say.
  bool RestorePreset(YXMLItem& preset);

  std::int32_t GetStripeWidth() const { return stripeWidth; }
  std::int32_t GetStripeHeight() const { return stripeHeight; }

 private:
  YStyle* style;
  YString kind;
  std::int32_t stripeWidth = 24;
  std::int32_t stripeHeight = 24;
};
