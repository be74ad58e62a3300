#pragma once

#include <cstdint>
#include <stdexcept>

#include "gui/drawing/drawer/YColorSource.h"

// A colour source of two fixed colours whatever the position; one that throws when asked for a
// colour stands for a source that fails.
class FixedColorSource : public YColorSource {
 public:
  explicit FixedColorSource(std::uint32_t color) : FixedColorSource(color, color) {}
  FixedColorSource(std::uint32_t first, std::uint32_t second, bool throws = false)
      : first(first), second(second), throws(throws) {}
  bool IsUniform() const override { return first == second; }
  std::uint32_t GetFirstColor(float) const override { return Checked(first); }
  std::uint32_t GetSecondColor(float) const override { return Checked(second); }
  void ScaleAlpha(float) override {}

 private:
  std::uint32_t Checked(std::uint32_t color) const {
    if (throws) throw std::runtime_error("no colour");
    return color;
  }
  std::uint32_t first, second;
  bool throws;
};
