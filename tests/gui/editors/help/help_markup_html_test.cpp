/*
 * Checks the text conversions between help markup and the exported page with tables of inputs and
 * expected outputs. One step turns help tags into HTML, one replaces icon tags by a word, one
 * escapes plain names, and the last lets only known tags through and balances them. Several rows
 * hold tags that come into being only when another tag is removed, and so fix the order in which
 * the steps work.
 */
#include <gtest/gtest.h>

#include "gui/editors/help/HelpMarkupHTML.h"
#include "support/StringPrinting.h"

namespace {

// The first text names the row when it fails. The other two are read as Latin-1 up to the first
// zero byte, so text beyond that needs a check of its own.
struct Row {
  const char* what;
  const char* in;
  const char* out;
};

// Two rows depend on the order of steps. In "<l</p>1>x" the closer goes first, which leaves <l1>
// for a later step to turn into <h3>. In "<</p>p>" the removal forms <p> when the step for
// paragraphs is already over, so it stays.
TEST(HelpMarkupHTML, TheHelpTagsBecomeHTML) {
  const Row rows[] = {
      {"empty", "", ""},
      {"no tags", "Gain & level > 0", "Gain & level > 0"},
      {"name span", "<name>Gain</name> sets", "<span class=\"name\">Gain</span> sets"},
      {"capitals", "<CONTROL>x</Control>", "<span class=\"control\">x</span>"},
      {"every span class",
       "<shortcut><shortcutnop><value><range><reference><symbol><example><cred><cblue><cgreen><module>",
       "<span class=\"shortcut\"><span class=\"shortcutnop\"><span class=\"value\"><span class=\"range\">"
       "<span class=\"reference\"><span class=\"symbol\"><span class=\"example\"><span class=\"cred\">"
       "<span class=\"cblue\"><span class=\"cgreen\"><span class=\"module\">"},
      {"two paragraphs", "<p>one</p><p>two</p>", "<br />one<br />two"},
      {"levels", "<l1>a</l1><l2>b</l2><l3>c</l3>", "<h3>a</h3><h2>b</h2><h2>c</h2>"},
      {"headers", "<header1>a</header1><HEADER2>b</header2>", "<h3>a</h3><h2>b</h2>"},
      {"other tags stay", "<b>x</b><i>y</i><img src=a><li>z</li><td>", "<b>x</b><i>y</i><img src=a><li>z</li><td>"},
      {"attributes keep a tag", "<p singleline>x", "<p singleline>x"},
      {"a removed closer joins a later tag", "<l</p>1>x", "<h3>x"},
      {"a paragraph formed after its step stays", "<</p>p>", "<p>"},
      {"a replacement is not searched again", "<name><name>", "<span class=\"name\"><span class=\"name\">"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ConvertHelpMarkupToHTML(YString::FromLatin1(row.in)), YString::FromLatin1(row.out)) << row.what;
  }
}

// The first character after blanks and controls decides: a lower-case letter or the end of the
// text gives "This", a capital or a digit gives nothing. In the last row the inner tag goes
// because of the capital I, and what is left is a new tag that goes before Z.
TEST(HelpMarkupHTML, IconTagsBecomeThisBeforeALowerCaseWord) {
  const Row rows[] = {
      {"no tags", "plain text", "plain text"},
      {"icon alone", "<img icon=randomize>", "This"},
      {"before lower case", "<img icon=randomize> button", "This button"},
      {"before a capital", "<img icon=randomize> Random", " Random"},
      {"before a digit", "<img icon=x>7 steps", "7 steps"},
      {"blanks and controls skipped", "<img icon=x> \t\n Random", " \t\n Random"},
      {"two in a row", "<img icon=a><img icon=b> lower", "ThisThis lower"},
      {"capitals", "<IMG ICON=a> x", "This x"},
      {"other images stay", "<img src=a> x", "<img src=a> x"},
      {"unterminated", "keep <img icon=a lost", "keep This"},
      {"a removal that forms a new tag", "<img <img icon=a>Icon=b> Z", " Z"},
  };
  for (const Row& row : rows) {
    // The function changes its argument in place, so each row works on its own string.
    YString text = YString::FromLatin1(row.in);
    ReplaceHelpIconTags(text);
    EXPECT_EQ(text, YString::FromLatin1(row.out)) << row.what;
  }
}

TEST(HelpMarkupHTML, NamesAndAttributesAreEscaped) {
  // Quotes are escaped here, as the result may stand inside an attribute. The page conversion
  // below leaves quotes in running text alone.
  EXPECT_EQ(EscapeHTML(YString("a\"><script>")), YString("a&quot;&gt;&lt;script&gt;"));
  EXPECT_EQ(EscapeHTML(YString("x & y < z")), YString("x &amp; y &lt; z"));
  EXPECT_EQ(EscapeHTML(YString("plain")), YString("plain"));
}

// Open tags are closed from the inside out: in "<b><i>a</b>c</i>" the </b> closes the italic
// first, and the later </i> finds nothing open and is dropped. Unknown tags become visible text,
// while those of the help window vanish.
TEST(HelpMarkupHTML, ThePageGetsOnlyKnownTagsAndBalanced) {
  const Row rows[] = {
      {"converted tags stay", "<span class=\"name\">a</span><br /><h2>b</h2>", "<span class=\"name\">a</span><br /><h2>b</h2>"},
      {"bold and italic stay", "<B>a</b><i>b</i>", "<b>a</b><i>b</i>"},
      {"unknown tags show", "<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
      {"help window tags go", "<cd>a</cd><img icon=x><li>b", "ab"},
      {"text entities", "a & b > c \"q\"", "a &amp; b &gt; c \"q\""},
      {"the help window's entities stay", "&lt;= &gt; &amp;&amp; &quot;q&quot; &apos;", "&lt;= &gt; &amp;&amp; &quot;q&quot; '"},
      {"an unknown or unended entity shows", "&nbsp; &lt &", "&amp;nbsp; &amp;lt &amp;"},
      {"a lone bracket", "a < b", "a &lt; b"},
      {"an unclosed span is closed", "<span class=\"cred\">a", "<span class=\"cred\">a</span>"},
      {"a stray closer goes", "a</span></h2>", "a"},
      {"crossed tags close inside out", "<b><i>a</b>c</i>", "<b><i>a</i></b>c"},
      {"a heading ends what is open", "<b>a<h3>b</h3>", "<b>a</b><h3>b</h3>"},
      {"an unknown class shows", "<span class=\"x\">", "&lt;span class=&quot;x&quot;&gt;"},
      {"controls go", "a\x01\x1f\tb", "a\tb"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MakeHelpHTMLSafe(YString::FromLatin1(row.in)), YString::FromLatin1(row.out)) << row.what;
  }
  // A surrogate without its partner is removed, and a full pair, which is one character, stays.
  // The literal is split after D800 because the b would otherwise be read as another hex digit.
  EXPECT_EQ(MakeHelpHTMLSafe(Units(u"a\xD800" u"b\xD83D\xDE00")), Units(u"ab\xD83D\xDE00"));
}

}  // namespace
