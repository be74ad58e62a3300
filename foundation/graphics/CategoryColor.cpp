/*
 * Picks a colour for a name in two passes, whole names before name parts, and falls back to the
 * default colour. The order of the passes matters: "Stomps FX" has its own row, but would match
 * the part "FX" and turn red if the parts came first.
 */
#include "foundation/graphics/CategoryColor.h"

namespace {

struct CategoryRow {
  const char* name;
  YColor color;
};

// Searched in order; the first match wins, so the order of each table matters.
constexpr CategoryRow kExactNames[] = {
    {"Dynamics", YColor::FromRGB(127, 93, 0)},     {"Distortion", YColor::FromRGB(127, 0, 0)},
    {"Modulation", YColor::FromRGB(0, 73, 127)},   {"Stereo", YColor::FromRGB(0, 127, 125)},
    {"Spectral", YColor::FromRGB(127, 0, 50)},     {"Special", YColor::FromRGB(127, 0, 0)},
    {"Synthesis", YColor::FromRGB(127, 42, 110)},  {"Instrument", YColor::FromRGB(127, 42, 110)},
    {"Vollick", YColor::FromRGB(0, 73, 127)},      {"Studio", YColor::FromRGB(0, 73, 127)},
    {"Guitar", YColor::FromRGB(127, 0, 0)},        {"Stomps Main", YColor::FromRGB(0, 127, 27)},
    {"Stomps FX", YColor::FromRGB(127, 93, 0)},
};

// Parts also match inside longer words, so "Sequencer" gets the "EQ" colour. Earlier rows win:
// "Filter FX" is coloured as a filter, because the general "FX" comes last.
constexpr CategoryRow kNameParts[] = {
    {"Reverb", YColor::FromRGB(114, 127, 0)},    {"Delay", YColor::FromRGB(114, 127, 0)},
    {"EQ", YColor::FromRGB(0, 127, 27)},         {"Generator", YColor::FromRGB(127, 42, 110)},
    {"Filter", YColor::FromRGB(0, 127, 27)},     {"Saturation", YColor::FromRGB(127, 0, 0)},
    {"Limit", YColor::FromRGB(127, 0, 0)},       {"Time", YColor::FromRGB(127, 42, 110)},
    {"Pitch", YColor::FromRGB(127, 0, 50)},      {"FX", YColor::FromRGB(127, 0, 0)},
};

}  // namespace

YColor CategoryColor(const YString& name) {
  for (const CategoryRow& row : kExactNames) {
    if (name.CompareNoCase(YString::Literal(row.name)) == 0) return row.color;
  }
  for (const CategoryRow& row : kNameParts) {
    if (name.FindNoCase(YString::Literal(row.name)) >= 0) return row.color;
  }
  return kDefaultCategoryColor;
}
