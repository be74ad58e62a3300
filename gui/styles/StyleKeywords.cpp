/*
 * Defines the keyword tables for gradient types, corner types, inversions and style metrics. The
 * word arrays are private to this unit, and the tables built over them are what other code uses.
 * Word order fixes each word's index, so inserting or moving one shifts those after it.
 */
#include "gui/styles/StyleKeywords.h"

namespace {

// The order is regular: horizontal adds 4, double 2 and inverted 1, so "Horizontal double
// inverted" stands at index 7.
constexpr const char* kGradientType[] = {
    "Vertical",   "Vertical inverted",   "Vertical double",   "Vertical double inverted",
    "Horizontal", "Horizontal inverted", "Horizontal double", "Horizontal double inverted"};

// Spaces and the "&" belong to the keywords.
constexpr const char* kCornerType[] = {"Normal",
                                       "Round",
                                       "Round exterior",
                                       "Round left line",
                                       "Round right line",
                                       "Round left & right line",
                                       "Round top line",
                                       "Round bottom line",
                                       "Round top & bottom line",
                                       "Triangle",
                                       "Triangle exterior"};

constexpr const char* kInversion[] = {"Not inverted", "Inverted", "By the parent", "Automatic"};

// The UnitAlpha names include a progress bar, the UnitColorize names do not, so the two groups
// differ in length.
constexpr const char* kStyleMetric[] = {
    "XSpaceInYContent", "YSpaceInYContent", "XBorderInYContent", "YBorderInYContent",
    "DefLayoutSpace", "DefGridLayoutSpace", "ScrollerLayoutSpace", "LabelSpace",
    "DefaultListBoxItemHeight", "ListBoxItemCheckBoxSize", "DefaultTreeItemHeight",
    "TreeItemCheckBoxSize", "TabSetLeftSize", "TabSetRightSize", "TabSetOverlapSize",
    "MenuBarLeftSize", "MenuBarRightSize", "MenuBarOverlapSize", "MaxStdIconSizeX",
    "MaxStdIconSizeY", "MaxStdBitmapSizeX", "MaxStdBitmapSizeY", "HSplitterSize", "VSplitterSize",
    "WindowBorderSizeX", "WindowBorderSizeY", "NoColor2ForTextAndShapes", "AutoColorInvertLimit",
    "AutoColorInvertPhysical", "BarMeterLineSize", "BarMeterAlpha", "BarMeterBackgroundAlpha",
    "BarMeterColorize", "BarMeterMinLightness", "SelectorGradient", "SelectorAlpha",
    "ValueButtonAlpha", "ValueButtonColorize", "GraphGridAlpha", "GraphGridSmallAlpha",
    "GraphUnitsAlpha", "PointGraphAlpha", "PointGraphAxisAlpha", "UnitAlphaValueButton",
    "UnitAlphaSwitcher", "UnitAlphaTracker", "UnitAlphaProgressBar", "UnitColorizeValueButton",
    "UnitColorizeSwitcher", "UnitColorizeTracker"};

}  // namespace

// With constinit the tables are initialized statically, before any dynamic initializer runs, so
// start-up code elsewhere can use them. Each size equals the number of words in its array and has
// to change with it.
constinit YKeywordTable<8> GradientTypeKeywords{kGradientType};
constinit YKeywordTable<11> CornerTypeKeywords{kCornerType};
constinit YKeywordTable<4> InversionKeywords{kInversion};
constinit YKeywordTable<50> StyleMetricKeywords{kStyleMetric};
