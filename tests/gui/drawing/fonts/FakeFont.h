#pragma once

#include <cstdint>

#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"

// A font over a face without a file: every printable character, space and tab advance 10 px, with
// a 2 x 2 mask of full coverage for the letters; ascent 8, line height 12.
class FakeFont : public YFont {
 public:
  explicit FakeFont(std::int32_t advance = 10) {
    auto* face = new YFontFace();
    face->Ascent = 8;
    face->Descent = 4;
    face->LineHeight = 12;
    for (char16_t c = 32; c < 127; ++c) Define(*face, c, advance);
    Define(*face, u'\t', advance);
    SetFace(face);
  }

 protected:
  static void Define(YFontFace& face, char16_t character, std::int32_t advance) {
    YGlyph& glyph = face.DefineGlyph(character);
    glyph.GlyphIndex = character;
    glyph.AdvanceX = advance * 64;
    if (character == u' ' || character == u'\t') return;
    glyph.Left = 1;
    glyph.Top = 6;
    glyph.Mask = std::make_unique<YAlphaMask>();
    glyph.Mask->SetSize(YSize{2, 2});
    glyph.Mask->Fill(255);
  }
};
