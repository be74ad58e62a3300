#pragma once

#include <cstdint>

#include "gui/drawing/fonts/YFont.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/drawing/fonts/DejaVuSans.h"

// A test style with DejaVu Sans for every font, fixed colours and a few metrics, so measured
// sizes and pictures depend only on the control code and readable glyphs.
struct TextStyle : TestStyle {
  explicit TextStyle(double scale = 1.0) : TestStyle(scale) {
    YFont::StartFontEngine();
    loaded = LoadDejaVuSans(font, 13 * scale);
  }
  ~TextStyle() override {
    font.Clear();
    YFont::StopFontEngine();
  }
  YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &font; }
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    return index >= 0 && index < 5 ? colors[index] : 0xFF808080u;
  }
  std::int32_t GetMetric(std::int32_t index) override { return index >= 0 && index < 64 ? metrics[index] : 0; }

  YFont font;
  bool loaded = false;
  std::uint32_t colors[5] = {0xFFF0E0C0u, 0xFF40C0FFu, 0xFF204060u, 0xFF80FF80u, 0xFFFF8040u};
  std::int32_t metrics[64] = {};
};
