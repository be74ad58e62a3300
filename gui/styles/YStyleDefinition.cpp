/*
 * Fills a style's fields from its XML definition, using a default wherever an attribute is
 * missing. ReadDefinition drives the whole pass: main colours and scale come first, then metrics,
 * icon state and symbols, then fonts, and finally the palettes. The steps share the style's
 * fields, so their order matters: the palette step reads metrics and main colours stored earlier,
 * and hands the brightness it settles on to the accent colours.
 */
#include <algorithm>
#include <cmath>

#include "foundation/graphics/YColor.h"
#include "gui/styles/StyleKeywords.h"
#include "gui/styles/StyleReading.h"
#include "gui/styles/StyleScales.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YSubItemIterator.h"
#include "storage/tree/YXMLItem.h"

namespace {

// A row is matched to its keyword by index alone, so a metric must be inserted at the same
// position here and in the keyword list. Rows missing at the end would compile and read as zero,
// unscaled.
struct MetricRow {
  std::int32_t defaultValue;
  bool scaled;
};

// Default and scaling of each metric, in the order of the metric names.
constexpr MetricRow kMetrics[style::kMetricCount] = {
    {4, true},  // XSpaceInYContent
    {2, false}, // YSpaceInYContent
    {2, true},  // XBorderInYContent
    {0, false}, // YBorderInYContent
    {1, false}, // DefLayoutSpace
    {8, true},  // DefGridLayoutSpace
    {1, true},  // ScrollerLayoutSpace
    {0, true},  // LabelSpace
    {14, false},// DefaultListBoxItemHeight
    {8, false}, // ListBoxItemCheckBoxSize
    {14, false},// DefaultTreeItemHeight
    {8, false}, // TreeItemCheckBoxSize
    {12, false},// TabSetLeftSize
    {12, false},// TabSetRightSize
    {0, false}, // TabSetOverlapSize
    {4, false}, // MenuBarLeftSize
    {4, false}, // MenuBarRightSize
    {0, false}, // MenuBarOverlapSize
    {16, true}, // MaxStdIconSizeX
    {16, true}, // MaxStdIconSizeY
    {48, true}, // MaxStdBitmapSizeX
    {48, true}, // MaxStdBitmapSizeY
    {6, true},  // HSplitterSize
    {6, true},  // VSplitterSize
    {3, true},  // WindowBorderSizeX
    {3, true},  // WindowBorderSizeY
    {255, false},// NoColor2ForTextAndShapes
    {128, false},// AutoColorInvertLimit
    {255, false},// AutoColorInvertPhysical
    {0, false}, // BarMeterLineSize
    {0, false}, // BarMeterAlpha
    {0, false}, // BarMeterBackgroundAlpha
    {0, false}, // BarMeterColorize
    {32, false},// BarMeterMinLightness
    {40, false},// SelectorGradient
    {200, false},// SelectorAlpha
    {50, false},// ValueButtonAlpha
    {0, false}, // ValueButtonColorize
    {70, false},// GraphGridAlpha
    {35, false},// GraphGridSmallAlpha
    {140, false},// GraphUnitsAlpha
    {230, false},// PointGraphAlpha
    {25, false},// PointGraphAxisAlpha
    {255, false},// UnitAlphaValueButton
    {255, false},// UnitAlphaSwitcher
    {255, false},// UnitAlphaTracker
    {255, false},// UnitAlphaProgressBar
    {0, false}, // UnitColorizeValueButton
    {0, false}, // UnitColorizeSwitcher
    {0, false}, // UnitColorizeTracker
};

// Appended to "bitmap" to form the resource name, so the first symbol is loaded as "bitmapyes".
constexpr const char* kSymbolNames[style::kSymbolCount] = {"yes", "no", "notice", "question", "exclamation"};
// The last entry, index 7, is the only font a definition may leave out; see ReadFonts.
constexpr const char* kFontNames[style::kFontCount] = {"normal", "bold",   "italic", "small",
                                                       "large1", "large2", "large3", "large4"};
// Entry i is stored at palette index i + 2, behind the two text and shape colours.
constexpr const char* kAccentNames[3] = {"red", "green", "blue"};

// A size from a definition: its integer part, held where scaling cannot overflow.
std::int32_t SizePart(double size) { return static_cast<std::int32_t>(std::clamp(size, -1.0e6, 1.0e6)); }

}  // namespace

// A missing colour becomes opaque mid grey, except the fifth, which takes the fourth with its
// alpha cleared. The loop must run upwards, because that fallback reads an entry written in the
// previous round.
void YStyle::ReadMainColors(YXMLItem& item, std::array<std::uint32_t, style::kMainColorCount>& read) {
  for (std::int32_t i = 0; i < style::kMainColorCount; ++i) {
    const YHashedName key(style::MainColorKey(i));
    std::uint32_t color = 0xFF7F7F7F;
    if (item.HasAttribute(key))
      color = HexToColor(item.GetAttribute().AsString()).ToARGB();
    else if (i == 4)
      color = read[3] & 0x00FFFFFF;
    read[static_cast<std::size_t>(i)] = color;
  }
}

void YStyle::ReadDefinition(YWindowsModule* module) {
  YStyleInterface::ReadDefinition(module);
  if (resources == nullptr) LoadBuiltInResources();
  YXMLItem& root = GetResources().GetDefinition();

  invertColors = style::ReadBool(root, "InvertColors", false);
  enableUpperCase = style::ReadBool(root, "EnableUpperCase", false);

  ReadMainColors(root, settingsColors);
  // settingsColors keeps the colours as the definition gives them; only mainColors carries the
  // inversion.
  for (std::size_t i = 0; i < mainColors.size(); ++i)
    mainColors[i] = invertColors ? style::InvertLightness(settingsColors[i]) : settingsColors[i];

  const double given = root.HasAttribute("Resize") ? root.GetAttribute().AsDouble() : 1.0;
  resize = style::SanitizeResize(given);
  // A corrected factor is written back so that the definition agrees with the one in use. A
  // missing attribute stays missing.
  if (resize != given && root.HasAttribute("Resize")) {
    YVariant stored;
    stored.SetDouble(resize);
    root.SetAttribute("Resize", stored);
  }
  scaleFactor = resize * style::GetBaseScale();
  for (std::size_t kind = 0; kind < 3; ++kind) defaultLayoutBorders[kind] = {};

  for (std::int32_t i = 0; i < style::kMetricCount; ++i) {
    const MetricRow& row = kMetrics[i];
    std::int32_t value = style::ReadInt32(root, YHashedName(YString::Literal(StyleMetricKeywords.GetKeyword(i))),
                                           row.defaultValue);
    // Scaling applies to values from the definition as well as to defaults, so both are given in
    // unscaled units.
    if (row.scaled) value = ScaleX(value);
    metrics[static_cast<std::size_t>(i)] = value;
  }
  std::int32_t& layoutSpace = metrics[style::kMetricDefLayoutSpace];
  // Adds only what two units gain by scaling: if ScaleX(2) is 2 the space is unchanged, if it is 4
  // a space of 1 becomes 3. The sum is formed in double so that a huge value from the definition
  // cannot overflow an integer.
  layoutSpace = style::RoundToInt32(static_cast<double>(layoutSpace) + ScaleX(2) - 2);
  // An explicit 0 is treated like a missing attribute and gets the default limit.
  if (metrics[style::kMetricAutoColorInvertLimit] == 0) metrics[style::kMetricAutoColorInvertLimit] = 128;

  iconSize = ScaleY(13);
  // Icons come in two drawn sizes; a scaled size of 17 still uses the 13 set, 18 already the 26
  // set. The masks are emptied below because both values may have changed since they were filled.
  iconSet = iconSize >= 18 ? 26 : 13;
  for (YAlphaMask& mask : iconMasks) mask.Clear();

  const bool invertBitmaps = style::ReadBool(root, "invertbitmaps", false);
  for (std::int32_t i = 0; i < style::kSymbolCount; ++i) {
    YString name("bitmap");
    name.Append(YString::Literal(kSymbolNames[i]));
    YBitmap& symbol = symbols[static_cast<std::size_t>(i)];
    LoadBitmap(symbol, name, true);
    if (invertBitmaps) symbol.Invert();
  }

  ReadFonts(root);
  // Has to follow the metrics loop and the main colours, since it uses both.
  ReadTextAndShapeColors();

  YXMLItem* contentRendering = root.GetOrAddSubItem("contentrendering");
  for (std::int32_t kind = 0; kind < style::kLookKindCount; ++kind) {
    YXMLItem* look = contentRendering->GetOrAddSubItem(YString::Literal(style::kLookKindNames[kind]));
    // Only the low byte is kept, so 256 becomes 0 and 300 becomes 44.
    textShadowAlphas[static_cast<std::size_t>(kind)] =
        static_cast<std::uint8_t>(style::ReadInt32(*look, "textshadowalpha", 0) & 0xFF);
  }
}

namespace {

// The element's size when it gives a height; else the incoming one, unscaled.
void ReadFontSize(YStyle& style, YXMLItem& element, double factor, double& width, double& height) {
  // A width given without a height is ignored.
  if (!element.HasAttribute("height")) return;
  const double h = style::ReadFloat(element, "height", 12.0f) * factor;
  double w = style::ReadFloat(element, "width", 0.0f) * factor;
  // A missing width reads as 0 and then follows the height: height 20 with factor 3 gives 60 for
  // both before scaling.
  if (w < 1) w = h;
  width = style.ScaleX(SizePart(w));
  height = style.ScaleY(SizePart(h));
}

}  // namespace

// Chooses the font source in a fixed order: the first face element with a name, then an embedded
// font resource named by id, then the default family. The spacing and shift attributes are taken
// from the element itself in all three cases.
void YStyle::ReadFont(YFont& font, YXMLItem& element, double factor) {
  double width = 0;
  double height = 12;
  ReadFontSize(*this, element, factor, width, height);

  YXMLItem* face = nullptr;
  YSubItemIterator faces;
  faces.Begin(&element, "face");
  while (face == nullptr && faces.Next())
    if (!style::ReadText(*faces.GetCurrent(), "name").IsEmpty()) face = faces.GetCurrent();

  YFontRequest request;
  request.AllowOtherStyle = true;
  if (face != nullptr) {
    // The face starts from the element's size, which is already scaled, and replaces it only if it
    // gives a height of its own.
    double faceWidth = width;
    double faceHeight = height;
    ReadFontSize(*this, *face, factor, faceWidth, faceHeight);
    request.Family = style::ReadText(*face, "name");
    request.Bold = style::ReadBool(*face, "bold", false);
    request.Italic = style::ReadBool(*face, "italic", false);
    request.Height = faceHeight;
    request.Width = faceWidth;
  } else if (element.HasAttribute("id")) {
    // The id must be fetched before the ReadBool calls below, because GetAttribute() names no key
    // and relies on the preceding HasAttribute. Family stays empty on this path, which skips the
    // request further down.
    YResource& file = GetResources().Find(element.GetAttribute().AsString());
    font.LoadFromMemory(file.OpenStream(), style::ReadBool(element, "bold", false),
                        style::ReadBool(element, "italic", false), height, width);
  } else {
    request.Family = "Roboto";
    request.Height = height;
    request.Width = width;
  }
  if (!request.Family.IsEmpty()) {
    font.Assign(request);
    // A family the system cannot serve falls back to the default one.
    if (font.GetFace() == nullptr && !(request.Family == YString("Roboto"))) {
      // Only the family is replaced, so the fallback keeps the requested size, bold and italic.
      request.Family = "Roboto";
      font.Assign(request);
    }
  }
  // Stored in 64ths, so 0.5 becomes 32; the clamp keeps the conversion to an integer in range.
  const float spacing = style::ReadFloat(element, "spacebetweenchars", 0.0f) * 64.0f;
  font.LetterSpacing = style::RoundToInt32(std::clamp(spacing, -1.0e6f, 1.0e6f));
  font.BaselineShift = style::ReadInt32(element, "verticalshift", 0);
  font.LineGap = style::ReadInt32(element, "verticalspace", 0);
}

void YStyle::ReadFonts(YXMLItem& root) {
  YXMLItem* list = root.GetRequiredSubItem("fonts");
  for (std::int32_t t = 0; t < style::kFontCount; ++t) {
    const YString name = YString::Literal(kFontNames[t]);
    YXMLItem* element = t == 7 ? list->FindSubItem(name) : list->GetRequiredSubItem(name);
    double factor = 1.0;
    // Without a "large4" element the font is built from "large3" at three times its given size: a
    // height of 20 becomes 60 before scaling.
    if (element == nullptr) {
      element = list->GetRequiredSubItem("large3");
      factor = 3.0;
    }
    ReadFont(fonts[static_cast<std::size_t>(t)], *element, factor);
  }
}

// Sets the first two palette entries so that colors holds the lighter variant and invertedColors
// the darker one. They are plain white and black unless the metric is 0; then they derive from the
// third main colour.
void YStyle::ReadTextAndShapeColors() {
  std::int32_t brightness = 255;
  if (metrics[style::kMetricNoColor2ForTextAndShapes] != 0) {
    colors[0] = colors[1] = 0xFFFFFFFF;
    invertedColors[0] = invertedColors[1] = 0xFF000000;
  } else {
    const YColor c = YColor::FromARGB(mainColors[2]);
    const std::int32_t m = std::max({c.r, c.g, c.b});
    // The second variant is the colour scaled until its largest channel equals e. For (100, 50,
    // 0), m is 100 and e is 255, giving (255, 127, 0); from m = 128 upwards e is 0 and the result
    // is black.
    const std::int32_t e = m < 128 ? 255 : 0;
    YColor d = c;
    // Black has no channel to scale and would divide by zero, so it is paired with white directly.
    if (m == 0) {
      d.r = d.g = d.b = static_cast<std::uint8_t>(e);
    } else {
      d.r = static_cast<std::uint8_t>(std::min(255, c.r * e / m));
      d.g = static_cast<std::uint8_t>(std::min(255, c.g * e / m));
      d.b = static_cast<std::uint8_t>(std::min(255, c.b * e / m));
    }
    if (m >= 128) {
      colors[0] = colors[1] = c.ToARGB();
      invertedColors[0] = invertedColors[1] = d.ToARGB();
      brightness = m;
    } else {
      colors[0] = colors[1] = d.ToARGB();
      invertedColors[0] = invertedColors[1] = c.ToARGB();
      brightness = std::max({d.r, d.g, d.b});
    }
  }
  YXMLItem& root = GetResources().GetDefinition();
  ReadAccentColors(*root.GetOrAddSubItem("colors"), brightness);
}

void YStyle::ReadAccentColors(YXMLItem& item, std::int32_t brightness) {
  for (std::int32_t i = 0; i < 3; ++i) {
    YColor color = HexToColor(style::ReadText(item, YHashedName(YString::Literal(kAccentNames[i]))));
    std::uint8_t h = 0;
    std::uint8_t s = 0;
    std::uint8_t v = 0;
    RGBToHSV(color, h, s, v);
    YColor inverted = color;
    // The normal accent takes the brightness of the text colour and the inverted one a fixed 128;
    // hue and saturation stay as given.
    HSVToRGB(color, h, s, static_cast<std::uint8_t>(brightness));
    HSVToRGB(inverted, h, s, 128);
    colors[static_cast<std::size_t>(i + 2)] = color.ToARGB();
    invertedColors[static_cast<std::size_t>(i + 2)] = inverted.ToARGB();
  }
  // ApplyStateAlpha relies on this index order. The default of 1 leaves a colour's alpha
  // unchanged.
  stateAlphas[0] = style::ReadFloat(item, "disabledalpha", 1.0f);
  stateAlphas[1] = style::ReadFloat(item, "focusedalpha", 1.0f);
  stateAlphas[2] = style::ReadFloat(item, "highlightedalpha", 1.0f);
  stateAlphas[3] = style::ReadFloat(item, "clickedalpha", 1.0f);
}
