/*
 * Turns stored paint mode names into PaintMode values through a table whose positions are the
 * enum's values: "Copy" stands at 12, kPaintCopy.
 */
#include "gui/drawing/drawer/PaintMode.h"

namespace {
constexpr const char* kPaintModeNames[] = {
    "None",       "AlphaBlend",  "Combine",    "Modulate",       "Screen",
    "ModulateScreen", "ScreenModulate", "Color", "ColorWithSaturation", "ColorMulSaturation",
    "CopyS",      "CopyV",       "Copy",       "Overlay",        "Invert",
    "Add",        "Subtract",    "Average",    "Min",            "Max",
    "Lighten",    "Darken",      "Difference", "IncContrast",    "DecContrast",
    "LightenByContrast", "DarkenByContrast", ""};
}  // namespace

constinit YKeywordTable<kPaintModeCount + 1> PaintModeNames{kPaintModeNames};

PaintMode PaintModeFromName(const YString& name) {
  // The upper bound rejects index 27, the closing empty entry, which has no enum value.
  const std::int32_t index = PaintModeNames.Lookup(name);
  return index >= 0 && index < kPaintModeCount ? static_cast<PaintMode>(index) : kPaintAlphaBlend;
}
