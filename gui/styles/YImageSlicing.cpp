#include "gui/styles/YImageSlicing.h"

#include <algorithm>

#include "gui/drawing/drawer/YBitmapLayout.h"
#include "gui/styles/StyleReading.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Empty keeps the template's layout, an unknown name stretches.
std::uint8_t ReadFill(YXMLItem& element, const char* name, std::uint8_t templ) {
  const YString text = style::ReadText(element, YHashedName(YString::Literal(name)));
  if (text.IsEmpty()) return templ;
  return static_cast<std::uint8_t>(std::max(BitmapLayoutNames.Lookup(text), 0));
}

}  // namespace

void YImageSlicing::Read(YImageSlicing& record, YXMLItem& element, const YImageSlicing& templ) {
  const YImageSlicing from = templ;
  record.minw = style::ReadInt32(element, "minw", from.minw);
  record.minh = style::ReadInt32(element, "minh", from.minh);
  record.hcorner = style::ReadInt32(element, "hcorner", from.hcorner);
  record.vcorner = style::ReadInt32(element, "vcorner", from.vcorner);
  // A divisor of every size read for the image: below 1 it could only divide by zero or flip signs.
  record.oversampling = std::max(style::ReadInt32(element, "Oversampling", 1), 1);
  record.vfill = ReadFill(element, "vfill", from.vfill);
  record.hfill = ReadFill(element, "hfill", from.hfill);
  record.fill = ReadFill(element, "fill", from.fill);
  YColorization::Read(record, element, from, YString());
}

void YImageSlicing::ApplyCornerRule() {
  if (minw <= 2 * std::int64_t{hcorner}) minw = style::RoundToInt32(2.0 * hcorner + 1);
  if (minh <= 2 * std::int64_t{vcorner}) minh = style::RoundToInt32(2.0 * vcorner + 1);
}
