/*
 * Turns a control node and its optional template node into a text look, and that look into a font
 * and drawn text. ReadDefinition fills the fields but does not touch the font, so it belongs
 * before the first PrepareFont: a face already made is kept while the scale stays the same.
 * PaintValueText calls PrepareFont itself, then dims the colour, shifts the rectangle and passes
 * the text through TransformText if asked. AssignFont is the slow step behind PrepareFont and
 * reads the prepared scales from the fields.
 */
#include "gui/binding/skinned/YControlTemplateFont.h"

#include <cmath>

#include "foundation/graphics/YColor.h"
#include "foundation/system/YException.h"
#include "foundation/text/YCaption.h"
#include "foundation/text/YKeywordTable.h"
#include "gui/binding/skinned/SkinnedAttributes.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr const char* kLayoutNames[] = {"Left", "Center", "Right"};
constexpr double kLargestFontPixels = 1000.0;

// Where one attribute comes from: the control node (typed) or the template node (text).
class TemplateSource {
 public:
  TemplateSource(YXMLItem& node, YXMLItem* templateNode) : node(node), templateNode(templateNode) {}

  // The node that has the attribute, with the value found; null for none.
  YXMLItem* Find(const YHashedName& name) {
    // HasAttribute also selects what GetAttribute returns on that node, so a caller has to read
    // the value before it asks the same node for another name.
    if (node.HasAttribute(name)) return &node;
    if (templateNode != nullptr && templateNode->HasAttribute(name)) return templateNode;
    return nullptr;
  }
  std::int32_t Int(const YHashedName& name, std::int32_t defaultValue) {
    YXMLItem* from = Find(name);
    if (from == nullptr) return defaultValue;
    return from == &node ? from->GetAttribute().AsInt32() : ParseLeadingInt32(from->GetAttribute().AsString());
  }
  double Double(const YHashedName& name, double defaultValue) {
    YXMLItem* from = Find(name);
    if (from == nullptr) return defaultValue;
    return from == &node ? from->GetAttribute().AsDouble() : StringToDouble(from->GetAttribute().AsString());
  }
  YString Text(const YHashedName& name, const YString& defaultText) {
    YXMLItem* from = Find(name);
    return from == nullptr ? defaultText : from->GetAttribute().AsString();
  }

 private:
  YXMLItem& node;
  YXMLItem* templateNode;
};

// A font size the font engine can be given: NaN, tiny and huge sizes take the default.
double SaneFontPixels(double value, double defaultValue) {
  // The default need not lie in the range itself: a width of 0.5 becomes 0, the same value a
  // missing "fontwidth" gives.
  return std::isfinite(value) && value >= 1.0 && value <= kLargestFontPixels ? value : defaultValue;
}

YXMLItem* FindTemplateNode(YXMLItem& node) {
  static const YHashedName kFontTemplate("fonttemplate");
  // The test selects the attribute read two lines below, so no other lookup on the node may come
  // between them.
  if (!node.HasAttribute(kFontTemplate) || node.GetParent() == nullptr) return nullptr;
  YString name = YString::Literal("font");
  name.Append(node.GetAttribute().AsString());
  return node.GetParent()->FindSubItem(name);
}

}  // namespace

YControlTemplateFont::YControlTemplateFont()
    : spaceCharacters(YString::Literal(" ")), family(YString::Literal("Roboto")) {}

std::int32_t YControlTemplateFont::ReadDefinition(YXMLItem& node) {
  static YKeywordTable<3> layouts(kLayoutNames);
  YXMLItem* templateNode = FindTemplateNode(node);
  TemplateSource source(node, templateNode);
  family = source.Text("font", YString::Literal("Roboto"));
  height = SaneFontPixels(source.Double("fontheight", kDefaultHeight), kDefaultHeight);
  const double readWidth = source.Double("fontwidth", 0.0);
  width = SaneFontPixels(readWidth, 0.0);
  bold = std::uint8_t(source.Int("fontbold", 0));
  italic = std::uint8_t(source.Int("fontitalic", 0));
  letterSpacing = source.Double("fontspacebetweenchars", 0.0);
  if (!std::isfinite(letterSpacing)) letterSpacing = 0.0;
  verticalShift = source.Int("fontverticalshift", 0);
  verticalSpace = source.Int("fontverticalspace", 0);
  YXMLItem* shiftNode = source.Find("fontshift");
  shift = shiftNode == nullptr ? YPoint{0, 0} : ParsePair(shiftNode->GetAttribute().AsString());
  upperCase = source.Int("uppercase", 0) != 0;
  removeUnits = source.Int("removeunits", 0) != 0;
  removeDecimals = source.Int("removedecimals", 0) != 0;
  spaceIsNewLine = source.Int("spaceisnewline", 0) != 0;
  spaceCharacters = source.Text("spacechars", YString::Literal(" "));
  const std::int32_t layoutIndex = layouts.Lookup(source.Text("fontlayout", YString()));
  // The index is added to kLeft, so the order of kLayoutNames matters: the sums equal kCentred and
  // kRight only while the horizontal flags are 1 and 2. An unknown or missing name gives a
  // negative index and is centred.
  layout = layoutIndex < 0 ? kCentred : std::uint8_t(kLeft + layoutIndex);
  YXMLItem* colorNode = source.Find("color");
  color = colorNode == nullptr ? 0xFF000000u : HexToColor(colorNode->GetAttribute().AsString()).ToARGB();
  const std::int32_t alpha = ReadDisabledAlpha(templateNode != nullptr ? *templateNode : node);
  disabledAlpha = std::uint8_t(alpha);
  return alpha;
}

void YControlTemplateFont::AssignFont() {
  YFontRequest request;
  request.Family = family;
  request.Bold = bold != 0;
  request.Italic = italic != 0;
  request.AllowOtherStyle = true;
  request.Height = height * preparedScaleY;
  request.Width = width * preparedScaleX;
  try {
    font.Assign(request);
    if (font.GetFace() != nullptr) return;
  } catch (const YException&) {
  }
  // Reached when the wanted family threw or gave no face. The field is overwritten too, so the
  // next scale change asks for the fallback at once. These later calls stand outside the try
  // block: an exception from them reaches the caller.
  family = YString::Literal("Roboto");
  request.Family = family;
  font.Assign(request);
  // A system without the default family still shows text.
  if (font.GetFace() == nullptr) {
    request.Family = YString::Literal("DejaVu Sans");
    font.Assign(request);
  }
}

void YControlTemplateFont::PrepareFont(double scaleX, double scaleY) {
  if (font.GetFace() == nullptr || std::fabs(scaleX - preparedScaleX) >= 1e-10 ||
      std::fabs(scaleY - preparedScaleY) >= 1e-10) {
    // AssignFont multiplies the sizes by these two fields, so they have to be stored before the
    // call.
    preparedScaleX = scaleX;
    preparedScaleY = scaleY;
    AssignFont();
  }
  // The scaled spacing is stored in 64ths: 0.5 at scale 1.5 gives 0.75 x 64 = 48. The vertical
  // values below are rounded to whole units.
  font.LetterSpacing = std::int32_t(std::nearbyint(float(scaleX * letterSpacing) * 64.0f));
  font.BaselineShift = std::int32_t(std::nearbyint(double(verticalShift) * scaleY));
  font.LineGap = std::int32_t(std::nearbyint(double(verticalSpace) * scaleY));
}

// The steps run in a fixed order, each on the result of the one before. With both removals on,
// "-3.25 dB" loses everything from its first space and becomes "-3.25", then loses the dot and
// digits and becomes "-3". Spaces already turned into line breaks are no longer found by the unit
// step.
YString YControlTemplateFont::TransformText(const YString& text) const {
  YString result = FilterCaptionText(text);
  result.ReplaceAll(u'^', YString::Literal("\n"));
  if (upperCase) result.ToUpperAscii();
  if (spaceIsNewLine) result.ReplaceEachChar(spaceCharacters, YString::Literal("\n"));
  const YString space = YString::Literal(" ");
  if (removeUnits) {
    const std::int32_t at = result.Find(space);
    if (at >= 0) result.Delete(at, result.GetLength() - at);
  }
  if (removeDecimals) {
    // The dot and its digits go; a unit written close up ("100.0%") stays.
    const std::int32_t dot = result.Find(YString::Literal("."));
    if (dot >= 0) {
      // Starting behind the dot means a dot without digits is removed as well.
      std::int32_t end = dot + 1;
      while (end < result.GetLength() && result[end] >= u'0' && result[end] <= u'9') ++end;
      result.Delete(dot, end - dot);
    }
  }
  return result;
}

void YControlTemplateFont::PaintValueText(YDrawer& drawer, const YString& text, std::uint8_t layoutFlags, YSize size,
                                          double scaleX, double scaleY, bool enabled, bool transform) {
  PrepareFont(scaleX, scaleY);
  std::uint32_t textColor = color;
  if (!enabled) {
    // Adding 1 before the product keeps full opacity exact: alpha 255 with a disabled alpha of 30
    // gives 256 x 30 / 256 = 30.
    const std::uint32_t alpha = (((textColor >> 24) + 1) * disabledAlpha) >> 8;
    textColor = (textColor & 0x00FFFFFFu) | alpha << 24;
  }
  const std::int32_t fx = std::int32_t(std::nearbyint(shift.x * scaleX));
  const std::int32_t fy = std::int32_t(std::nearbyint(shift.y * scaleY));
  // Right and bottom are the last pixels inside. The shift moves both edges, so the box keeps its
  // size: width 100 shifted by 3 covers 3 to 102.
  const YRect rect{fx, fy, size.width - 1 + fx, size.height - 1 + fy};
  drawer.AlignedTextOut(&font, rect, transform ? TransformText(text) : text, layoutFlags, textColor, 1);
}
