/*
 * Turns the attributes of one style element into a shape record, with a template record supplying
 * the value of each attribute left out. Numbers come from the shared style readers, colours from a
 * local helper, and keywords from the three public readers, which wrap one table lookup and differ
 * only in table and fallback. A state is read against its set's record, and the set against a
 * record of initial values, so defaults pass down from set to state.
 */
#include "gui/styles/YRectangleShape.h"

#include <algorithm>

#include "foundation/graphics/YColor.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/styles/StyleKeywords.h"
#include "gui/styles/StyleReading.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Empty text counts as absent and returns the template's colour as it is; inverting it here would
// invert it a second time.
std::uint32_t ReadColor(YXMLItem& element, const char* name, std::uint32_t templ, bool invert) {
  const YString text = style::ReadText(element, YHashedName(YString::Literal(name)));
  if (text.IsEmpty()) return templ;
  const std::uint32_t color = HexToColor(text).ToARGB();
  return invert ? style::InvertLightness(color) : color;
}

// Keeps a missing attribute apart from an unknown word: for a gradient type with a default of 0,
// no attribute gives 0, while a word outside the table gives the fallback 2.
template <int N>
std::int32_t ReadKeyword(YXMLItem& element, const YString& name, std::int32_t defaultValue,
                         YKeywordTable<N>& table, std::int32_t fallback) {
  const YHashedName key(name);
  if (!element.HasAttribute(key)) return defaultValue;
  // GetAttribute takes no key and reads what HasAttribute has just found, so no other query of the
  // element may come between the two.
  const std::int32_t index = table.Lookup(element.GetAttribute().AsString());
  return index >= 0 ? index : fallback;
}

}  // namespace

void YRectangleShape::Read(YRectangleShape& shape, YXMLItem& element, const YStyle& style,
                           const YRectangleShape& templ) {
  // The set reader passes one record as both shape and templ, so the defaults are held in a copy
  // that the writes below cannot change.
  const YRectangleShape from = templ;
  shape.width = style::ReadInt32(element, "width", from.width);
  shape.height = style::ReadInt32(element, "height", from.height);
  shape.minimalsizebycorners =
      (style::ReadInt32(element, "minimalsizebycorners", from.minimalsizebycorners ? 1 : 0) & 0xFF) != 0;
  shape.cornersize = style::ReadInt32(element, "cornersize", from.cornersize);
  shape.linewidth = style::ReadInt32(element, "linewidth", from.linewidth);
  const YString op = style::ReadText(element, "op");
  shape.op = op.IsEmpty() ? from.op : PaintModeFromName(op);
  // Only the low byte is kept, so the usable range is 0 to 255.
  shape.alpha = static_cast<std::uint8_t>(style::ReadInt32(element, "alpha", from.alpha));
  const bool invert = style.GetInvertColors();
  shape.color = ReadColor(element, "color", from.color, invert);
  shape.rectanglecolor = ReadColor(element, "rectanglecolor", from.rectanglecolor, invert);
  shape.rectangleborderx = style::ReadInt32(element, "rectangleborderx", from.rectangleborderx);
  shape.rectanglebordery = style::ReadInt32(element, "rectanglebordery", from.rectanglebordery);
  shape.rectangleofsx = style::ReadInt32(element, "rectangleofsx", from.rectangleofsx);
  shape.rectangleofsy = style::ReadInt32(element, "rectangleofsy", from.rectangleofsy);
  shape.gradient = style::ReadInt32(element, "gradient", from.gradient);
  shape.gradienttype = ReadGradientType(element, "gradienttype", from.gradienttype);
  shape.cornertype = ReadCornerType(element, "cornertype", from.cornertype);
  shape.inversion = ReadInversion(element, "inversion", from.inversion);
}

std::int32_t YRectangleShape::ReadGradientType(YXMLItem& element, const YString& name, std::int32_t defaultValue) {
  return ReadKeyword(element, name, defaultValue, GradientTypeKeywords, 2);
}

std::int32_t YRectangleShape::ReadCornerType(YXMLItem& element, const YString& name, std::int32_t defaultValue) {
  return ReadKeyword(element, name, defaultValue, CornerTypeKeywords, 1);
}

std::int32_t YRectangleShape::ReadInversion(YXMLItem& element, const YString& name, std::int32_t defaultValue) {
  return ReadKeyword(element, name, defaultValue, InversionKeywords, kAutomatic);
}
