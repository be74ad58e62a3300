/*
 * Paints two rich text documents into bitmaps and compares each with a stored picture. Each test
 * builds a style and a document, sizes a bitmap, lets PaintPage lay out and paint, and hands the
 * bitmap to the golden comparison under a fixed name.
 */
#include <string>

#include <gtest/gtest.h>

#include "gui/controls/menus/MenuItemMarkup.h"
#include "gui/controls/richtext/YRichText.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "plugin/base/YParameterMenu.h"
#include "support/GoldenImages.h"
#include "tests/gui/controls/richtext/RichTextPictureStyle.h"

namespace {

// The document laid out at the bitmap's width on the dark background.
void PaintPage(RichTextPictureStyle& style, YRichText& document, YBitmap& target, bool inverted) {
  YDrawerToYBitmap drawer(&style, nullptr, &target);
  // Inverted pages get the style's light text colour as their ground, so that the inverted content
  // has something to stand out from.
  const std::uint32_t background = inverted ? style.GetColor(0, nullptr, 0) : 0xFF1C2024u;
  // Rectangles include their right and bottom edges, hence the - 1.
  drawer.FillRectangle({0, 0, target.GetWidth() - 1, target.GetHeight() - 1}, background, 1);
  YRichTextContext context{&document, &drawer, 0, style.GetColor(0, nullptr, 0)};
  document.Layout(context, target.GetWidth(), target.GetHeight());
  document.Paint(context, {0, 0, target.GetWidth() - 1, target.GetHeight() - 1}, inverted);
}

TEST(RichTextGolden, HelpPageAtScaleOneAndTwo) {
  for (const std::int32_t scale : {1, 2}) {
    RichTextPictureStyle style(scale);
    // Stops the whole test, both scales included, since a picture drawn without its fonts would
    // tell nothing.
    ASSERT_TRUE(style.loaded);
    YRichText document;
    YString markup = HelpTagSetPrelude();
    // The prelude goes first because it defines tags, such as name, that the page uses.
    markup.Append(YString::Literal(kHelpPageMarkup));
    document.SetMarkup(markup);
    // This drawer has no target bitmap: it serves to find the height before the real bitmap can be
    // sized.
    YDrawerToYBitmap measurer(&style, nullptr, nullptr);
    YRichTextContext context{&document, &measurer, 0, 0xFFFFFFFFu};
    // Laid out, since a measure leaves the elements' set heights out.
    const std::int32_t height = document.Layout(context, 400 * scale, 100000);
    YBitmap target;
    target.SetSize({400 * scale, height});
    PaintPage(style, document, target, false);
    GoldenImages::ExpectMatchesGolden(target, "rich_text_help_page_x" + std::to_string(scale));
  }
}

TEST(RichTextGolden, InvertedMenuItemWithAnInlineIcon) {
  RichTextPictureStyle style(1);
  ASSERT_TRUE(style.loaded);
  YRichText document;
  document.SetMarkup(BuildMenuItemMarkup(YString("Presets"), YString("Opens the preset browser."), 4, false));
  YBitmap target;
  target.SetSize({220, 36});
  PaintPage(style, document, target, true);
  GoldenImages::ExpectMatchesGolden(target, "rich_text_menu_item_inverted");
}

}  // namespace
