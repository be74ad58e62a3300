#pragma once

#include <cstdint>

// Where graph painting takes its fill colours from: two colours at a position along the graph (0 at
// its start). The software drawer fills a whole graph with the second colour at position 0, so a
// source whose colours change along the graph paints in one colour there.
class YColorSource {
 public:
  // True when the source gives one colour only.
  virtual bool IsUniform() const = 0;
  virtual std::uint32_t GetFirstColor(float position) const = 0;
  virtual std::uint32_t GetSecondColor(float position) const = 0;
  // Multiplies the alpha of the source's colours by the factor, clamped to 0 to 255 and truncated.
  virtual void ScaleAlpha(float factor) = 0;

 protected:
  ~YColorSource() = default;
};
