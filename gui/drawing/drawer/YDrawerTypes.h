#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"

// A rectangle in double coordinates, corners included as in YRect.
struct YRectF {
  double left = 0;
  double top = 0;
  double right = -1;
  double bottom = -1;

  constexpr bool operator==(const YRectF&) const = default;
};

// What the line operations draw with; the paint mode is a PaintMode value.
struct YPen {
  std::uint32_t color = 0xFF000000;
  std::int32_t width = 1;
  std::int32_t paintMode = 1;

  constexpr bool operator==(const YPen&) const = default;
};

class YAlphaMask;
class YBitmap;
class YFont;
class YColorSource;

// The control being painted, as the drawers see it.
class YDrawOwner {
 public:
  virtual std::uint8_t GetDrawState() const = 0;
  virtual std::int32_t GetFontIndex() const = 0;
  virtual std::int32_t GetLookKind() const = 0;
  virtual bool HasTextShadow() const = 0;
  virtual bool IsUpperCase() const = 0;
  virtual bool HasInvertedText() const = 0;
  virtual bool InvertsColors() const = 0;

 protected:
  ~YDrawOwner() = default;
};

// The style that answers a drawer's resource queries, by the control and its state flags.
class YDrawerStyle {
 public:
  virtual const YAlphaMask* GetIcon(std::int32_t index, const YDrawOwner* owner, std::uint8_t state) = 0;
  virtual const YBitmap* GetSymbol(std::int32_t index, const YDrawOwner* owner, std::uint8_t state) = 0;
  virtual const YFont* GetFont(std::int32_t index, const YDrawOwner* owner, std::uint8_t state) = 0;
  virtual std::uint32_t GetColor(std::int32_t index, const YDrawOwner* owner, std::uint8_t state) = 0;
  virtual std::uint32_t AdjustColor(std::uint32_t color, const YDrawOwner* owner, std::uint8_t state) = 0;
  virtual std::int32_t GetMetric(std::int32_t index) = 0;
  virtual std::int32_t ScaleX(std::int32_t value) = 0;
  virtual std::int32_t ScaleY(std::int32_t value) = 0;
  virtual std::uint8_t GetTextShadowStrength(const YDrawOwner* owner) = 0;

 protected:
  ~YDrawerStyle() = default;
};
