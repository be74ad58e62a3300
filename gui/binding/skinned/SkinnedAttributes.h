#pragma once

#include <cstdint>

#include "foundation/containers/YArray.h"
#include "foundation/graphics/YPoint.h"
#include "foundation/text/YHashedName.h"
#include "foundation/text/YString.h"
#include "gui/drawing/images/YImageAdjustment.h"

class YImageRepository;
class YImageSet;
class YXMLItem;

// How the skinned controls read the attributes of their product-definition nodes. Control-node
// numbers come from the attribute's typed value; template-node numbers and lists from its text.

// An optional "-" and decimal digits from position on, up to the first other unit; no digits
// give 0 and a long run holds at the int32 limits. position ends behind what was read.
std::int32_t ParseLeadingInt32(const YString& text, std::int32_t& position);
std::int32_t ParseLeadingInt32(const YString& text);
// "x,y", else "x;y"; a value neither pattern yields is 0, or what the comma pattern read.
YPoint ParsePair(const YString& text);
// A "," separated list of integers, appended; an empty or non-numeric item is 0.
void ParseIntegerList(const YString& text, YArray<std::int32_t, 8>& list);

// "disabledalpha" of the node, else of its parent, else 30.
std::int32_t ReadDisabledAlpha(YXMLItem& node);
// The attribute's text through HexToColor (RRGGBBAA), else the default; 0xAARRGGBB.
std::uint32_t ReadColorAttribute(YXMLItem& node, const YHashedName& name, std::uint32_t defaultColor);
YPoint ReadSizeAttribute(YXMLItem& node, const YHashedName& name, YPoint defaultPair);
std::int32_t ReadIntAttribute(YXMLItem& node, const YHashedName& name, std::int32_t defaultValue);
double ReadDoubleAttribute(YXMLItem& node, const YHashedName& name, double defaultValue);
YString ReadTextAttribute(YXMLItem& node, const YHashedName& name, const YString& defaultText);
// "resize", else 1; NaN and factors outside 0.01..100 read as 1, so that sizes made from it stay
// integers.
double ReadResize(YXMLItem& node);

// The colour adjustment a control node, or a colorize child of one, stores; none for null.
YImageAdjustment ReadImageAdjustment(YXMLItem* node);

// "image" into normal and "imagedisabled" into disabled, each when present; true when "image"
// names an image the skin does not have.
bool ReadImagePair(YXMLItem& node, YImageRepository& images, const YImageAdjustment& adjustment, YImageSet& normal,
                   YImageSet& disabled);
