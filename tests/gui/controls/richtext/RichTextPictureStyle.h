/*
 * Supplies the fonts, icons, colours and metrics that rich text is drawn with in picture tests,
 * plus a sample markup text. The constructor does the loading and scaling; the getters then return
 * pointers into the object or multiply by the scale, so a style has to outlive the drawers that
 * use it. A font that fails to load is reported through loaded, which a test checks before it
 * paints.
 */
#pragma once

#include <array>
#include <string>

#include "gui/drawing/drawer/YDrawerTypes.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "tests/gui/drawing/fonts/DejaVuSans.h"

// The help pictures' style: DejaVu Sans faces (normal, bold, oblique, small, four large sizes)
// at a whole scale, every icon a disc, on a dark theme.
struct RichTextPictureStyle : YDrawerStyle {
  explicit RichTextPictureStyle(std::int32_t scale) : scale(scale) {
    static constexpr const char* kFolder = "/usr/share/fonts/truetype/dejavu/";
    const char* files[8] = {"DejaVuSans.ttf",  "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans.ttf",
                            "DejaVuSans.ttf",  "DejaVuSans.ttf",      "DejaVuSans.ttf",         "DejaVuSans.ttf"};
    const double heights[8] = {13, 13, 13, 10, 20, 17, 15, 14};
    // The load stands left of && so that each of the eight files is tried even after one has
    // failed; once false, loaded stays false.
    for (int i = 0; i < 8; ++i) loaded = LoadFontFile(fonts[std::size_t(i)], std::string(kFolder) + files[i], heights[i] * scale) && loaded;
    disc.SetSize({9 * scale, 9 * scale});
    disc.Fill(0);
    // At scale 1 the centre is 4 and the radius 3 in a 9 x 9 mask; at scale 2 they are 9 and 6 in
    // 18 x 18.
    disc.FillCircle(9 * scale / 2, 9 * scale / 2, 3 * scale, 255);
  }
  const YAlphaMask* GetIcon(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &disc; }
  const YBitmap* GetSymbol(std::int32_t, const YDrawOwner*, std::uint8_t) override { return nullptr; }
  const YFont* GetFont(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    // An index outside 0 to 7 falls back to the normal face, so the result is never null.
    return &fonts[std::size_t(index >= 0 && index < 8 ? index : 0)];
  }
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    static constexpr std::uint32_t kColors[] = {0xFFE0E4E8u, 0xC0A0A8B0u, 0xFFE05040u, 0xFF50C070u, 0xFF5090E0u};
    // Outside the table the answer equals entry 0, the text colour.
    return index >= 0 && index < 5 ? kColors[index] : 0xFFE0E4E8u;
  }
  std::uint32_t AdjustColor(std::uint32_t color, const YDrawOwner*, std::uint8_t) override { return color; }
  std::int32_t GetMetric(std::int32_t) override { return 16 * scale; }
  std::int32_t ScaleX(std::int32_t value) override { return value * scale; }
  std::int32_t ScaleY(std::int32_t value) override { return value * scale; }
  std::uint8_t GetTextShadowStrength(const YDrawOwner*) override { return 0; }

  std::int32_t scale;
  bool loaded = true;
  std::array<YFont, 8> fonts;
  YAlphaMask disc;
};

// A help text with every kind of block the help window shows.
inline const char* kHelpPageMarkup =
    "<name>Gain</name> sets the level of the band. <shortcut>Ctrl+click</shortcut> resets it to "
    "<value>0 dB</value>."
    "<li>Drag up or down to change the level.</li><li size=1>Use the mouse wheel for fine steps.</li>"
    "<tr border=1 padding=2><td width=40%><b>Range</b></td><td>-24 dB to +24 dB, shown as "
    "<i>decibels</i>.</td></tr>"
    "<hline/><p>Level: <indicator width=200 height=12 value=0.75 min=0 max=1 middle=0.5/>";
