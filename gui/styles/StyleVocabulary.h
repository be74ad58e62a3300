#pragma once

#include <cstdint>

// The numbers every style operation shares.
namespace style {

// A control's "controltype": how the style paints and measures it. Per-kind tables have
// kLookKindCount entries; a kind beyond them gets the neutral answer.
enum LookKind : std::int32_t {
  kLookEmpty = 0,
  kLookNoBackground = 1,
  kLookWindow = 2,
  kLookPanel = 3,
  kLookControl = 4,
  kLookDisplay = 5,
  kLookEditor = 6,
  kLookStatic = 7,
  kLookButton = 8,
  kLookCaptionButton = 9,
  kLookCheckBox = 10,
  kLookTracker = 11,
  kLookVTracker = 12,
  kLookRotator = 13,
  kLookKnob = 14,
  kLookHScrollBar = 15,
  kLookVScrollBar = 16,
  kLookEdit = 17,
  kLookSwitcher = 18,
  kLookValue = 19,
  kLookSelector = 20,
  kLookProgressBar = 21,
  kLookTabSet = 22,
  kLookMenu = 23,
  kLookMenuBar = 24,
};
constexpr std::int32_t kLookKindCount = 25;
// The look kinds' names: "controltype" values and the children of "contentrendering".
extern const char* const kLookKindNames[kLookKindCount];

enum CaptionType : std::int32_t { kCaptionNone = 0, kCaptionSmall = 1, kCaptionNormal = 2, kCaptionLarge = 3 };

// The bits of a draw state.
enum DrawState : std::uint8_t {
  kStateEnabled = 0x01,
  kStateFocused = 0x02,
  kStateHighlighted = 0x04,
  kStateClicked = 0x08,
};

// The style colours: text, shape and the three accents.
enum StyleColor : std::int32_t { kColorText = 0, kColorShape = 1, kColorRed = 2, kColorGreen = 3, kColorBlue = 4 };
constexpr std::int32_t kStyleColorCount = 5;
constexpr std::int32_t kMainColorCount = 5;

constexpr std::int32_t kIconCount = 138;
// The standard icon of a close button, in a message box and on a caption bar.
constexpr std::uint32_t kIconClose = 26;
constexpr std::int32_t kSymbolCount = 5;
constexpr std::int32_t kFontCount = 8;
constexpr std::int32_t kCursorCount = 16;
constexpr std::int32_t kMetricCount = 50;

// The metrics the style itself uses.
enum Metric : std::int32_t {
  kMetricDefLayoutSpace = 4,
  kMetricWindowBorderSizeX = 24,
  kMetricWindowBorderSizeY = 25,
  kMetricNoColor2ForTextAndShapes = 26,
  kMetricAutoColorInvertLimit = 27,
  kMetricAutoColorInvertPhysical = 28,
  kMetricBarMeterColorize = 32,
  kMetricBarMeterMinLightness = 33,
  kMetricValueButtonAlpha = 36,
  kMetricValueButtonColorize = 37,
};

}  // namespace style
