/*
 * Compares glyphs of two faces for the tests; a failed ASSERT returns from this helper only, so
 * the calling test runs on.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "gui/drawing/fonts/YFontFace.h"
#include "gui/drawing/images/YAlphaMask.h"

// Two faces render each character alike: the same advance and the same mask, byte for byte.
inline void ExpectSameGlyphs(YFontFace& face, YFontFace& other, std::initializer_list<char16_t> characters) {
  for (const char16_t character : characters) {
    SCOPED_TRACE(int(character));
    const YGlyph* glyph = face.GetGlyph(character);
    const YGlyph* same = other.GetGlyph(character);
    // A character without ink, such as a space, has no mask and fails here.
    ASSERT_TRUE(glyph->Mask && same->Mask);
    EXPECT_EQ(glyph->AdvanceX, same->AdvanceX);
    // Sizes must match first, since the byte count below comes from one mask alone.
    ASSERT_EQ(glyph->Mask->GetWidth(), same->Mask->GetWidth());
    ASSERT_EQ(glyph->Mask->GetHeight(), same->Mask->GetHeight());
    const std::size_t count = std::size_t(glyph->Mask->GetWidth()) * std::size_t(glyph->Mask->GetHeight());
    EXPECT_EQ(std::memcmp(glyph->Mask->GetCoverage(), same->Mask->GetCoverage(), count), 0);
  }
}
