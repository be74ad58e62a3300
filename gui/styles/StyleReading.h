#pragma once

#include <cstdint>

#include "foundation/text/YHashedName.h"
#include "foundation/text/YString.h"

class YVariant;
class YXMLItem;

// How style definitions and settings trees are read: an absent attribute takes its default, and
// nothing a user's file holds can overflow or reach a computation as NaN.
namespace style {

// An optional '-' and the decimal digits up to the first other unit, saturating at the 32-bit
// limits; no digits give 0.
std::int32_t ParseSaturatedInt32(const YString& text);
// Texts by ParseSaturatedInt32, numbers as YVariant::AsInt32.
std::int32_t VariantToInt32(const YVariant& value);

std::int32_t ReadInt32(YXMLItem& item, const YHashedName& key, std::int32_t defaultValue);
bool ReadBool(YXMLItem& item, const YHashedName& key, bool defaultValue);
// A value that is not finite gives the default.
double ReadDouble(YXMLItem& item, const YHashedName& key, double defaultValue);
float ReadFloat(YXMLItem& item, const YHashedName& key, float defaultValue);
YString ReadText(YXMLItem& item, const YHashedName& key);

// The size factor as the style uses it: not finite or below 0.1 gives 1, above 10 gives 10.
double SanitizeResize(double resize);
// A window-system scale that is not finite or not positive counts as 1.
double SanitizeScale(double scale);
// x rounded to nearest, ties to even, and held within the 32-bit range.
std::int32_t RoundToInt32(double x);

// The colour inversion of style colours: the largest channel m of red, green and blue becomes
// 255 - m and the others keep their share of it (black becomes white); alpha is kept.
std::uint32_t InvertLightness(std::uint32_t color);

// "MainColor" followed by the index.
YString MainColorKey(std::int32_t index);

}  // namespace style
