/*
 * Pins down how the XML reader turns bytes into a tree, which faults it reports and where its
 * limits lie. Most tests go through ReadText, which feeds a string in small pieces and prints the
 * resulting tree, so a row is just input and expected text. Three outcomes are kept apart: a whole
 * document returns true, one that ends between tokens returns false with a partial tree, and a
 * malformed one raises. The later tests cover depth, inflated size, encodings and zlib input, and
 * call the item directly where they need its state or a special stream.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/tree/TreeLimits.h"
#include "storage/tree/YXMLItem.h"
#include "support/Bytes.h"
#include "support/ExpectException.h"
#include "support/TestStreams.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// Syntax faults and exceeded limits carry this code. Text outside the root, a document without
// elements and an unknown encoding carry kErrorGeneral instead, so the rows below name their code
// one by one.
constexpr std::int32_t kMalformed = kErrorStreamData;

// Reads through a forward-only stream in small pieces, so lines and characters cross reads.
std::string ReadText(const std::string& xml, bool* whole = nullptr) {
  ReadOnlyStream stream(xml, 5);
  YXMLItem item;
  // False means that the input ended before the root was closed, which is no exception. A
  // malformed document leaves this function by exception, and then the flag behind the pointer
  // stays unset.
  const bool complete = item.ReadXML(stream);
  if (whole != nullptr) *whole = complete;
  return TreeText(item);
}

// Pieces of text around children are joined with one blank, so "x<b/>y" gives "x y". Closing names
// match without regard to case, repeated attributes are both kept, and whatever follows the closed
// root is ignored. A raw line break inside an attribute vanishes ("one", "two" gives "onetwo"),
// while one written as &#10; survives; &#13; stays as the literal characters.
TEST(XMLReader, BuildsTheTree) {
  struct Row {
    const char* xml;
    const char* tree;
  };
  const Row rows[] = {
      {"<a>  x  \n  y  </a>", "a=\"x y\""},
      {"<a>x<b/>y</a>", "a=\"x y\"(b)"},
      {"<a>x\n<b>y</b>z</a>", "a=\"x z\"(b=\"y\")"},
      {"<a><![CDATA[ 1 < 2 ]]></a>", "a=\"1 < 2\""},
      {"<a>t<![cdata[c]]>u</a>", "a=\"t c u\""},
      {"<a><![OTHER[ x ]]></a>", "a"},
      {"<a v='1'/>", "a{v='1'}"},
      {"<a v=1/>", "a{v=1}"},
      {"<a v = \"x y\" w=\"\"/>", "a{v=x y;w=}"},
      {"<a v=\"a&amp;b&#13;\"/>", "a{v=a&b&#13;}"},
      {"<a v=\"line&#10;break\"/>", "a{v=line\\u000Abreak}"},
      {"<a v=\"one\ntwo\"/>", "a{v=onetwo}"},
      {"<a v=\"1\" v=\"2\"/>", "a{v=1;v=2}"},
      {"<a v==x/>", "a{v=x}"},
      {"<a>&lt;b&gt; &AMP; &apos;&quot;</a>", "a=\"<b> & '\"\""},
      {"<a></A>", "a"},
      {"<a><b></B><c x=\"1\">t</c></a>", "a(b,c{x=1}=\"t\")"},
      {"  \n <a/>", "a"},
      {"<a/><b/>", "a"},
      {"<a/>anything < at all", "a"},
      {"\xEF\xBB\xBF<a/>", "a"},
      {"<!-- c --><a/>", "a"},
      {"<a/><!-- c -->", "a"},
      {"<a><!-- <b/> --></a>", "a"},
      {"<!DOCTYPE a><a/>", "a"},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root/>", "root"},
      {"<?other?><a/>", "a"},
      {"<a>< >x</a>", "a=\"x\""},
      {"<\xC3\xA9t\xC3\xA9 n\xC3\xA9=\"\xE2\x82\xAC\"/>", "\\u00E9t\\u00E9{n\\u00E9=\\u20AC}"},
  };
  for (const Row& row : rows) {
    bool whole = false;
    EXPECT_EQ(ReadText(row.xml, &whole), row.tree) << row.xml;
    EXPECT_TRUE(whole) << row.xml;
  }
}

// Only an end between tokens or within element text is forgiven. An end inside a tag, comment or
// CDATA section raises, as "<a><" and "<a><!-- open" do in the next test.
TEST(XMLReader, ADocumentCutOffKeepsWhatWasRead) {
  struct Row {
    const char* xml;
    const char* tree;
  };
  const Row rows[] = {
      {"<a><b>", "a(b)"},
      {"<a x=\"1\"><b>text", "a{x=1}(b=\"text\")"},
      {"<a><b/>", "a(b)"},
  };
  for (const Row& row : rows) {
    bool whole = true;
    EXPECT_EQ(ReadText(row.xml, &whole), row.tree) << row.xml;
    EXPECT_FALSE(whole) << row.xml;
  }
}

// The quoted character is a blank where the input simply ended, as for "<a x". Quoted stray text
// is cut after 32 characters. A DOCTYPE ends at its first '>', so the one closing the inner ENTITY
// finishes it and "]>" is left over as stray text.
TEST(XMLReader, RejectsMalformedInput) {
  struct Row {
    const char* xml;
    const char* message;
    std::int32_t code;
  };
  const Row rows[] = {
      {"<a x>", "Invalid file contents. Invalid character found where attribute was expected. '>'", kMalformed},
      {"<a x", "Invalid file contents. Invalid character found where attribute was expected. ' '", kMalformed},
      {"<a x y>", "Invalid file contents. Invalid character found where attribute was expected. ' '", kMalformed},
      {"<a></b>", "Invalid file contents. Invalid closing element name.", kMalformed},
      {"</a>", "Invalid file contents. Invalid closing element name.", kMalformed},
      {"<a><b></a>", "Invalid file contents. Invalid closing element name.", kMalformed},
      {"<a ?>", "Invalid file contents. Invalid closing element name.", kMalformed},
      {"</a b>", "Invalid file contents. Invalid closing element syntax. 'a'", kMalformed},
      {"<a></a", "Invalid file contents. Invalid closing element syntax. 'a'", kMalformed},
      {"<a><", "Invalid file contents. No element name found. ' '", kMalformed},
      {"<a/x>", "Invalid file contents. Invalid element finishing sequence. ' '", kMalformed},
      {"<a//>", "Invalid file contents. Invalid element finishing sequence. '/'", kMalformed},
      {"<a =1>", "Invalid file contents. Special character found where attribute was expected. '='", kMalformed},
      {"<a!>", "Invalid file contents. Special character found where attribute was expected. '!'", kMalformed},
      {"<a ?!>", "Invalid file contents. Invalid special element sequence. '!'", kMalformed},
      {"<?xml ?", "Invalid file contents. Invalid special element sequence. ' '", kMalformed},
      {"<a x=\"1>", "Invalid file contents. No ending delimiter found.", kMalformed},
      {"<a><!-- open", "Invalid file contents. No ending delimiter found.", kMalformed},
      {"<a><![CDATA[ open", "Invalid file contents. No ending delimiter found.", kMalformed},
      {"<!DOCTYPE open", "Invalid file contents. No ending delimiter found.", kMalformed},
      {"hello<a/>", "Text outside of any element. 'hello'", kErrorGeneral},
      {"0123456789 123456789 123456789 123456789<a/>", "Text outside of any element. '0123456789 123456789 123456789 1'",
       kErrorGeneral},
      {"<!DOCTYPE a [<!ENTITY x \"y\">]><a/>", "Text outside of any element. ']>'", kErrorGeneral},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", "The XML does not contain any elements.", kErrorGeneral},
      {"<!-- only a comment -->", "The XML does not contain any elements.", kErrorGeneral},
      {"", "Error parsing a XML file.", kErrorGeneral},
      {" \t\n ", "Error parsing a XML file.", kErrorGeneral},
      {"just text", "Text outside of any element. 'just text'", kErrorGeneral},
      {"<?xml version=\"1.0\" encoding=\"bogus\"?><a/>", "No codec found for encoding bogus.", kErrorGeneral},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.xml);
    ExpectYException([&] { ReadText(row.xml); }, row.message, row.code);
  }
}

// ReadXML drops the old name and children before it parses and does not restore them on failure.
// Even c stays, whose closing tag was the fault. A caller who must keep the old tree needs the
// checked load.
TEST(XMLReader, AFailedReadLeavesThePartialTree) {
  BytesStream stream("<a x=\"1\"><b>t</b><c></d>");
  YXMLItem item("old");
  item.AddSubItem("stale");
  ExpectYException([&] { item.ReadXML(stream); }, "Invalid file contents. Invalid closing element name.", kMalformed);
  EXPECT_EQ(TreeText(item), "a{x=1}(b=\"t\",c)");
}

TEST(XMLReader, NestingIsBounded) {
  const auto nested = [](int levels) {
    std::string xml;
    for (int i = 0; i < levels; ++i) xml += "<a>";
    return xml;
  };
  YXMLItem item;
  BytesStream deepest(nested(kMaxTreeDepth));
  EXPECT_FALSE(item.ReadXML(deepest));
  // The root is itself a level, so a chain of 1024 items holds 1023 below it. The tags are never
  // closed, hence the false above: the depth limit alone decides between a partial read and an
  // exception.
  EXPECT_EQ(item.CountSubItems("a"), kMaxTreeDepth - 1);
  BytesStream tooDeep(nested(kMaxTreeDepth + 1));
  ExpectYException([&] { item.ReadXML(tooDeep); }, "Invalid file contents. Items are nested more than 1024 levels deep.",
                   kMalformed);
}

// A compressed document that opens its root, then inflates past the bound with blank lines: the
// reader stops there with the bound's error, and a checked load keeps the tree it had.
TEST(XMLReader, InflationStopsAt256MiB) {
  YMemoryStream packed;
  YZLIBStream deflating;
  deflating.Open(&packed, true, 11);
  deflating.Write("<a>\n", 4);
  // One block is 65536 bytes, 65535 blanks and a line break, so no line grows beyond a block and
  // the blanks add nothing to the tree.
  std::string blanks((1 << 16) - 1, ' ');
  blanks += '\n';
  // The condition includes equality, so one block more than the bound holds is written: at 256 MiB
  // that makes 4097 blocks instead of 4096, and the limit is passed before the closing tag.
  for (std::int64_t written = 0; written <= kMaxInflatedTreeBytes; written += static_cast<std::int64_t>(blanks.size())) {
    deflating.Write(blanks.data(), static_cast<std::int64_t>(blanks.size()));
  }
  deflating.Write("</a>", 4);
  deflating.Finish();
  deflating.Close();
  // Writing left the position at the end, so the load would find no data without this.
  packed.Seek(0, 0);
  YXMLItem current("current");
  current.AddSubItem("kept");
  ExpectYException([&] { current.LoadFromStreamChecked(packed); },
                   "Invalid file contents. The data inflates to more than 256 MiB.", kMalformed);
  EXPECT_EQ(TreeText(current), "current(kept)");
}

TEST(XMLReader, TheEncodingDeclarationSwitchesTheCodec) {
  // The line break after the declaration matters: the new codec applies from the next line on, so
  // both 0x80 and 0xE9 are read as windows-1252.
  EXPECT_EQ(ReadText("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<a v=\"\x80\">caf\xE9 </a>"),
            "a{v=\\u20AC}=\"caf\\u00E9\"");
  // Without the declaration the same bytes are broken UTF-8.
  EXPECT_EQ(ReadText("<a v=\"\x80\">caf\xE9 </a>"), "a{v=}=\"caf\"");
  // The rest of the declaration's own line was decoded already.
  EXPECT_EQ(ReadText("<?xml encoding=\"windows-1252\"?><a v=\"\xC3\xA9\">\n\xC3\xA9</a>"),
            "a{v=\\u00E9}=\"\\u00C3\\u00A9\"");
}

TEST(XMLReader, ReadsZlibCompressedDocumentsAndFallsBackToText) {
  YXMLItem tree("a");
  tree.AddSubItem("b")->GetValue().SetString("x");
  // Noise that compresses badly, so a stream cut in half breaks before the root closes.
  std::string noise;
  // The cast to unsigned char keeps the remainder from going negative where char is signed, so the
  // letters stay within a to z.
  for (char byte : RandomBytes(6000, 7)) noise += static_cast<char>('a' + static_cast<unsigned char>(byte) % 26);
  tree.AddSubItem("c")->GetValue().SetString(YString::FromLatin1(noise.c_str()));
  YMemoryStream packed;
  tree.WriteXML(packed, true, false);
  packed.Seek(0, 0);
  YXMLItem item;
  EXPECT_TRUE(item.ReadXMLCompressed(packed));
  EXPECT_EQ(item.Compare(tree), 0);
  BytesStream plain("xx<a><b/></a>");
  // Reading starts behind "xx". The fallback to plain text has to return to this position and not
  // to 0, or "xx" would be reported as text outside of any element.
  plain.Seek(2, 0);
  EXPECT_TRUE(item.ReadXMLCompressed(plain));
  EXPECT_EQ(TreeText(item), "a(b)");
  // A zlib stream that breaks after inflating something was one: its error stands.
  std::string broken(reinterpret_cast<const char*>(packed.GetData()), static_cast<std::size_t>(packed.GetSize()));
  broken.resize(broken.size() / 2);
  BytesStream cut(broken);
  ExpectYException([&] { item.ReadXMLCompressed(cut); }, "Source compressed stream has invalid content.");
}

}  // namespace
