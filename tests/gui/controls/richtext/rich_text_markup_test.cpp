/*
 * Checks how markup text becomes a tree of blocks, by comparing a compact text dump of the tree
 * with the expected one. The first test covers well-formed input and mild disorder, the second
 * hostile sizes, recursion and syntax errors, the third copying. DumpMarkup parses and dumps in
 * one go, while DumpChildren dumps a document that the test has kept for further checks.
 */
#include <string>

#include <gtest/gtest.h>

#include "foundation/system/YException.h"
#include "foundation/text/Vocabularies.h"
#include "plugin/base/YParameterMenu.h"
#include "tests/gui/controls/richtext/RichTextFixtures.h"

namespace {

// The dump names an icon by its vocabulary number, so the expected text looks the number up
// instead of fixing it here.
std::string Icon(const char* name) {
  return "Img1:" + std::to_string(Vocabularies::Icon.Lookup(YString::Literal(name)));
}

// Puts the help tag definitions before the markup, as a tag set has to be defined before its tag
// is used.
std::string WithPrelude(const std::string& markup) {
  const YString prelude = HelpTagSetPrelude();
  return Printable(prelude) + markup;
}

TEST(RichTextMarkup, BuildsTheBlockTree) {
  struct Case {
    const char* name;
    std::string markup;
    std::string tree;
  };
  // The digit after P is the alignment: center gives 1 and left gives 0. After a run's text comes
  // its font, 1 for b, 2 for i, 4 for header1, and then its colour; -1 means that no tag set one.
  // A closing tag can leave an empty run behind it. Closing center ends the paragraph but not the
  // alignment, so B stays P1 until a left tag. A list item is a row whose first, auto-sized cell
  // holds the bullet, and size 7 gets the same bullet3 as the largest size.
  const Case cases[] = {
      {"bold then normal keeps the blank", "<b>Bold</b> normal", "P0{'Bold'/1/-1 ' normal'/-1/-1}"},
      {"leading blanks dropped", "   Text", "P0{'Text'/-1/-1}"},
      {"spacer at the start adds nothing", "<spacer/>Word", "P0{'Word'/-1/-1}"},
      {"spacer between words", "<b>A</b><spacer/><i>B</i>", "P0{'A'/1/-1 '  '/-1/-1 'B'/2/-1 ''/-1/-1}"},
      {"center A then B", "<center>A</center>B", "P1{'A'/-1/-1} P1{'B'/-1/-1}"},
      {"left returns", "<center>A</center><left>B", "P1{'A'/-1/-1} P0{'B'/-1/-1}"},
      {"header1 mid-paragraph", "Text<header1>Head</header1>After",
       "P0{'Text'/-1/-1} P0{''/-1/-1} P0{'Head'/4/-1 ''/-1/-1} P0{''/-1/-1} P0{'After'/-1/-1}"},
      {"explicit colour around one word", "A <c color=FF0000>red</c> B",
       "P0{'A '/-1/-1 'red'/-1/0/#FFFF0000 ' B'/-1/-1}"},
      {"alpha 128", "<alpha value=128>half</alpha>", "P0{'half'/-1/-1/a128 ''/-1/-1}"},
      {"inverse video", "<ci>inv</ci>", "P0{'inv'/-1/-1/inv ''/-1/-1}"},
      {"prelude name heading", WithPrelude("<name>Label</name> text"), "P0{'Label'/4/2 ' text'/-1/-1}"},
      {"tag set defined twice replays twice", "<tagset name=x><b></tagset><tagset name=x><i></tagset><x>A</x>B",
       "P0{'A'/2/-1 'B'/-1/-1}"},
      {"row of two cells shares 50/50", "<tr><td>A</td><td>B</td></tr>",
       "Row{Cell0%{P0{'A'/-1/-1}} Cell0%{P0{'B'/-1/-1}}}"},
      {"list item shows bullet2", "<li>Item</li>",
       "Row{Cell(auto)0%{" + Icon("bullet2") + "} Cell0%{P0{'Item'/-1/-1}}}"},
      {"list item size 1 and 7", "<li size=1>A</li><li size=7>B</li>",
       "Row{Cell(auto)0%{" + Icon("bullet1") + "} Cell0%{P0{'A'/-1/-1}}} Row{Cell(auto)0%{" + Icon("bullet3") +
           "} Cell0%{P0{'B'/-1/-1}}}"},
      {"image after tr before td creates nothing", "<tr><img icon=presets/><td>A</td></tr>",
       "Row{Cell0%{P0{'A'/-1/-1}}}"},
      {"inline icon", "A<img icon=presets/>B",
       "P0{'A'/-1/-1 [" + Icon("presets") + "]/-1/-1 'B'/-1/-1}"},
      {"hline ends the paragraph", "A<hline/>B", "P0{'A'/-1/-1} Line P0{'B'/-1/-1}"},
      {"rectangle keeps the paragraph", "A<rectangle/>B", "P0{'AB'/-1/-1} Rect"},
      {"unbalanced end tags fall back to the base", "</b></c></alpha>A", "P0{'A'/-1/-1}"},
      {"line feed entity breaks inside the paragraph", "A&#10;B", "P0{'A\\u000AB'/-1/-1}"},
  };
  for (const Case& c : cases) EXPECT_EQ(DumpMarkup(c.markup), c.tree) << c.name;
}

TEST(RichTextMarkup, BadInputTerminatesAndKeepsWhatWasRead) {
  // A tag set that uses itself is not replayed inside itself.
  EXPECT_EQ(DumpMarkup("<tagset name=a><a/><b></tagset><a/>x"), "P0{'x'/-1/-1}");
  // Sets that call each other twice per level stop at the replay bound.
  std::string chain;
  // Each of the 40 sets calls the next one twice, so without a bound t0 would ask for about 2^40
  // replays and the test would not end.
  for (int i = 0; i < 40; ++i)
    chain += "<tagset name=t" + std::to_string(i) + "><t" + std::to_string(i + 1) + "/><t" + std::to_string(i + 1) +
             "/></tagset>";
  EXPECT_EQ(DumpMarkup(chain + "<t0/>x"), "P0{'x'/-1/-1}");

  // Nested rows stop at the depth bound; deeper ones and their end tags are left out.
  std::string nested;
  // No row is closed, so this also covers input that ends with everything still open. Layout and
  // Paint follow because they too descend through the nesting.
  for (int i = 0; i < 100000; ++i) nested += "<tr><td>";
  nested += "deep";
  YRichText deep;
  deep.SetMarkup(YString::FromLatin1(nested.c_str()));
  RichTextBench bench;
  YRichTextContext context = bench.Context(&deep);
  deep.Layout(context, 300, 200);
  deep.Paint(context, {0, 0, 299, 199}, false);
  std::int32_t depth = 0;
  const YRichTextBlock* block = deep.GetChildren().empty() ? nullptr : deep.GetChildren().front().get();
  // Follows the first block of the first cell downwards and counts rows. The walk ends at the
  // first block that is not a row, or at null when a row or cell is empty, since a dynamic_cast of
  // null gives null.
  while (const auto* row = dynamic_cast<const YRichTextRow*>(block)) {
    ++depth;
    const auto& cells = row->GetCells();
    block = cells.empty() || cells.front()->GetChildren().empty() ? nullptr : cells.front()->GetChildren().front().get();
  }
  EXPECT_EQ(depth, 32);

  // Saturated sizes: no overflow (UBSan builds check it).
  YRichText huge;
  // These calls have no expectations: the checks are that they return and that a sanitizer build
  // reports nothing. The text mixes sizes beyond 32 bits, a negative border and an indicator whose
  // range is empty.
  huge.SetMarkup(YString::Literal(
      "<tr padding=99999999999 cellspaces=99999999999 border=-99999999><td width=99999999999%>A</td><td "
      "width=99999999999>B</td></tr><indicator value=1e308 min=0 max=0/><hline size=99999999999/>"));
  YRichTextContext hugeContext = bench.Context(&huge);
  huge.Layout(hugeContext, 300, 200);
  huge.Paint(hugeContext, {0, 0, 299, 199}, false);
  std::int32_t widest = 0;
  huge.MeasureHeight(hugeContext, 300, widest);
  huge.GetMinimumWidth(hugeContext);
  // An indicator in a cell pushed to the end of the coordinate range, with its frame.
  YRichText far;
  far.SetMarkup(YString::Literal(
      "<tr border=1><td width=999999999999999999999999999999930%>A</td><td>B <indicator value=0.5/></td></tr>"));
  YRichTextContext farContext = bench.Context(&far);
  far.Layout(farContext, 300, 200);
  far.Paint(farContext, {0, 0, 299, 199}, false);

  // A syntax error raises the tokenizer's message; the blocks before it stay.
  YRichText broken;
  // The document is kept outside the try block so that its contents can be examined after the
  // exception.
  try {
    broken.SetMarkup(YString::Literal("<b>kept</b><p><a b="));
    ADD_FAILURE() << "no exception";
  } catch (const YException& failure) {
    EXPECT_EQ(Printable(failure.GetMessage()).rfind("Invalid file contents.", 0), 0u) << Printable(failure.GetMessage());
  }
  // Just the first 14 characters are compared, the paragraph's opening and its bold run, which
  // leaves open what the interrupted parse added after them.
  EXPECT_EQ(DumpChildren(broken).substr(0, 14), "P0{'kept'/1/-1");
}

// The markup holds an inline image, a row and a list item, so the copy has to reproduce nested
// cells and elements. Equal dumps alone would also pass if both documents shared their blocks; the
// differing addresses of the first block rule that out for it.
TEST(RichTextMarkup, CopiesAreDeep) {
  YRichText document;
  document.SetMarkup(YString::Literal("A<img icon=presets/><tr><td>B</td></tr><li>C</li>"));
  const YRichText copy(document);
  EXPECT_EQ(DumpChildren(copy), DumpChildren(document));
  EXPECT_NE(copy.GetChildren().front().get(), document.GetChildren().front().get());
}

}  // namespace
