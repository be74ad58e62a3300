#pragma once

#include <array>
#include <cstdint>

#include "gui/styles/YContentPlacement.h"
#include "gui/styles/YStateImage.h"

// One painted part of a control in its seven states, with the state alphas and the placement of
// the control's content inside it. A copy is independent of its source.
class YStateImageSet : public YContentPlacement {
 public:
  enum State : std::int32_t {
    kNormal = 0,
    kFocused = 1,
    kHighlighted = 2,
    kFocusedHighlighted = 3,
    kClicked = 4,
    kClickedHighlighted = 5,
    kDisabled = 6,
  };
  static constexpr std::int32_t kStateCount = 7;
  // The state children's names.
  static const char* const kStateNames[kStateCount];

  // Reads the set from node: "normal" always (added empty when absent), the other states when
  // present. scalingMode as YStateImage::Read.
  void Read(YXMLItem& node, YStyle& style, std::int32_t scalingMode);
  // Every state without images and undefined; borders, offsets and invertclicked 0.
  void Clear();
  // The state painted for a draw state (the defined ones only) and the alpha its bits give.
  std::int32_t ChooseState(std::uint8_t drawState, std::uint8_t& stateAlpha) const;
  void PaintState(const YStyledControl& control, YDrawer& drawer, const YRect& rect, std::uint8_t drawState,
                  bool fill);
  void RotateClockwise();
  // The normal state's oversampled images resampled to their nominal size.
  void ReduceOversampling();
  // The oversampling of the normal state's first image, 1 without one.
  std::int32_t GetNormalOversampling() const;
  // The normal state's width and height; a strip of square frames (a value link) is as high as
  // it is wide.
  YSize GetNormalSize() const;

  std::array<YStateImage, kStateCount> states;
  std::array<std::uint8_t, kStateCount> alphas{255, 255, 255, 255, 255, 255, 255};
  std::int32_t deflayoutborderx = 0;
  std::int32_t deflayoutbordery = 0;
};
