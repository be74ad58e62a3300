/*
 * Checks two clean-ups of preset texts: one returns a name with uniform capitals, the other turns
 * HTML into plain text in place. Both run as tables of input and expected text.
 */
#include "plugin/parameters/PresetTexts.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/StringPrinting.h"

namespace {

struct TextRow {
  YString input;
  YString expected;
};

void PrintTo(const TextRow& row, std::ostream* out) { *out << '"' << Printable(row.input) << '"'; }

class PresetNameTable : public ::testing::TestWithParam<TextRow> {};

TEST_P(PresetNameTable, GetsAUniformCapitalisation) {
  EXPECT_EQ(Printable(NormalizePresetName(GetParam().input)), Printable(GetParam().expected));
}

// Names are trimmed, then get a capital first letter and small letters after it. "Gain Boost",
// with a capital at each word and small letters otherwise, stays as it is; "DJ Mix" does not fit
// that pattern because of its J and becomes "Dj mix". A leading digit takes the place of the
// capital, as in "3d space".
INSTANTIATE_TEST_SUITE_P(Rows, PresetNameTable,
                         ::testing::Values(TextRow{"GAIN BOOST", "Gain boost"}, TextRow{"gain boost", "Gain boost"},
                                           TextRow{"Gain Boost", "Gain Boost"}, TextRow{"3D SPACE", "3d space"},
                                           TextRow{"DJ Mix", "Dj mix"}, TextRow{"mIXED", "Mixed"},
                                           TextRow{"  warm pad \t", "Warm pad"}, TextRow{"   ", ""}, TextRow{"", ""},
                                           TextRow{"x", "X"}, TextRow{"a-1 LEAD", "A-1 lead"},
                                           // Only ASCII letters change case.
                                           TextRow{Units(u"x\u00C4\u00D6-\u00FC"), Units(u"X\u00C4\u00D6-\u00FC")},
                                           TextRow{Units(u"\u00C9COLE"), Units(u"\u00C9cole")},
                                           TextRow{Units(u"\u00E9cole"), Units(u"\u00E9cole")}));

class HTMLBreakTable : public ::testing::TestWithParam<TextRow> {};

TEST_P(HTMLBreakTable, BecomesPlainTextWithLineBreaks) {
  // A copy, because the conversion changes its argument and the row is const.
  YString text = GetParam().input;
  ConvertHTMLBreaksToText(text);
  EXPECT_EQ(Printable(text), Printable(GetParam().expected));
}

// A br tag becomes a line break in any case and with or without a slash; other tags vanish without
// leaving a space. A "<" that is never closed stays with its text, while a stray ">" is dropped,
// which leaves two spaces in "1  0". "&amp;" is decoded before "&nbsp;", so "&amp;nbsp;" ends as a
// space.
INSTANTIATE_TEST_SUITE_P(
    Rows, HTMLBreakTable,
    ::testing::Values(TextRow{"Line one<BR>Line two<p>Para</p>", "Line one\nLine twoPara"},
                      TextRow{"a<br />b<Br/>c<bR>d", "a\nb\nc\nd"},
                      TextRow{"x <b>y</b> <open tail", "x y <open tail"},
                      TextRow{"keep <unclosed &amp; tail", "keep <unclosed & tail"},
                      TextRow{"1 > 0 and <i>2</i> >> 1", "1  0 and 2  1"},
                      TextRow{"a&amp;nbsp;b", "a b"}, TextRow{"a&NBSP;b", "a b"},
                      // Entities are decoded after the tags are gone, so an escaped tag stays.
                      TextRow{"&lt;b&gt;bold&lt;/b&gt;", "<b>bold</b>"}, TextRow{"", ""}));

}  // namespace
