/*
 * Answers a style's questions about a control straight from public fields, with no drawing or
 * layout behind them. A test sets the fields, hands the object to a style and can then read back
 * the heights and the text inversion the style set. No field influences another: collapsing, for
 * instance, leaves GetSize as it was.
 */
#pragma once

#include <cstdint>

#include "gui/styles/YStyledControl.h"

// A control as a style reads it, every field settable.
struct FakeStyledControl : YStyledControl {
  std::uint8_t GetDrawState() const override { return drawState; }
  std::int32_t GetFontIndex() const override { return fontIndex; }
  std::int32_t GetLookKind() const override { return lookKind; }
  // The one answer without a field behind it; a test that needs a shadow has to override it.
  bool HasTextShadow() const override { return false; }
  bool IsUpperCase() const override { return upperCase; }
  bool HasInvertedText() const override { return invertedText; }
  bool InvertsColors() const override { return invertsColors; }
  std::int32_t GetCaptionType() const override { return captionType; }
  std::uint32_t GetColorize() const override { return colorize; }
  YSize GetSize() const override { return size; }
  YSize GetCollapsedSize() const override { return collapsedSize; }
  bool IsCollapsed() const override { return collapsed; }
  YSize GetMinimalSize() const override { return minimalSize; }
  bool HasWindowFrame() const override { return windowFrame; }
  std::int16_t GetValueAlpha() const override { return valueAlpha; }
  std::int16_t GetValueColorize() const override { return valueColorize; }
  // Stored as given, without comparing it to minimalSize; the width stays.
  void SetHeight(std::int32_t height) override { size.height = height; }
  void SetMinimalHeight(std::int32_t height) override { minimalSize.height = height; }
  YStyledControl* GetStyledParent() const override { return parent; }
  YWindowClient* GetWindowClient() const override { return client; }
  void SetInvertedText(bool inverted) override { invertedText = inverted; }
  bool HasTrackerValueButton() const override { return trackerValueButton; }

  std::uint8_t drawState = 1;
  std::int32_t fontIndex = 0;
  std::int32_t lookKind = 3;
  bool upperCase = false;
  bool invertedText = false;
  bool invertsColors = false;
  std::int32_t captionType = 0;
  std::uint32_t colorize = 0;
  YSize size{100, 50};
  YSize collapsedSize{0, 0};
  bool collapsed = false;
  YSize minimalSize{};
  bool windowFrame = false;
  bool trackerValueButton = false;
  std::int16_t valueAlpha = -1;
  std::int16_t valueColorize = -1;
  // Borrowed, like client: the test keeps both objects alive while a style may follow these
  // pointers.
  YStyledControl* parent = nullptr;
  YWindowClient* client = nullptr;
};
