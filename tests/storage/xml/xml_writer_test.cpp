/*
 * Fixes the exact bytes the XML writer produces for small trees, in its indented and compact
 * forms, and how it behaves when it cannot write. XMLText captures the uncompressed output in a
 * recording stream, and expected strings start with kDeclaration because the writer puts that line
 * before the root. Compressed output is checked by its header and by reading it back. The last
 * tests cover names the writer refuses and streams that fail under it.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/streams/YMemoryStream.h"
#include "storage/tree/YXMLItem.h"
#include "support/Bytes.h"
#include "support/ExpectException.h"
#include "support/TestStreams.h"
#include "support/Trees.h"

namespace {

// Units that a string literal cannot hold, unpaired surrogates.
YString UnitsOf(std::initializer_list<char16_t> units) {
  return YString::FromUnits(units.begin(), static_cast<std::int32_t>(units.size()));
}

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Joins by appending: GCC 12 sees false out-of-bounds copies in chains of string operator+.
std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) joined += part;
  return joined;
}

std::string XMLText(const YXMLItem& item, bool compact) {
  RecordingStream target;
  item.WriteXML(target, false, compact);
  return target.bytes;
}

// Small, yet it has an attribute that needs escaping and a child with a number for its value, so
// both kinds of content pass through each form.
void BuildPreset(YXMLItem& preset) {
  preset.SetName("preset");
  preset.SetAttribute("name", TextValue("A & B"));
  preset.AddSubItem("data")->GetValue().SetInt32(5);
}

// The compact form still breaks lines after the root and after each of its direct children. Deeper
// elements follow one another without a break, as the grandchildren row in the next test shows.
TEST(XMLWriter, IndentedAndCompactForms) {
  YXMLItem preset;
  BuildPreset(preset);
  EXPECT_EQ(XMLText(preset, false), kDeclaration +
                                        "<preset name=\"A &amp; B\">\n"
                                        "\t<data>\n"
                                        "\t\t5\n"
                                        "\t</data>\n"
                                        "</preset>\n");
  EXPECT_EQ(XMLText(preset, true), kDeclaration +
                                       "<preset name=\"A &amp; B\"><data>5</data>\n"
                                       "</preset>\n");
}

// A value counts as content by its type and not by being zero: the integer 0 is written, while an
// empty text leaves the element self-closing. A float gets six decimals, but a double only the
// digits it needs. Line breaks become &#10;, a carriage return passes through raw, and a buffer is
// written as '$' followed by Base64, so "abc" gives $YWJj.
TEST(XMLWriter, ContentAndEmptyItems) {
  struct Row {
    const char* name;
    // A plain function pointer is enough because the lambdas in the rows capture nothing.
    void (*build)(YXMLItem&);
    const char* indented;
    const char* compact;
  };
  const Row rows[] = {
      {"attributes only", [](YXMLItem& item) { item.SetAttribute("x", Int32Value(1)); }, "<a x=\"1\"/>\n",
       "<a x=\"1\"/>\n"},
      {"the integer 0", [](YXMLItem& item) { item.GetValue().SetInt32(0); }, "<a>\n\t0\n</a>\n", "<a>0</a>\n"},
      {"an empty text", [](YXMLItem& item) { item.GetValue().SetString(""); }, "<a/>\n", "<a/>\n"},
      {"float and double",
       [](YXMLItem& item) {
         item.GetValue().SetFloat(0.5f);
         item.SetAttribute("d", DoubleValue(0.5));
       },
       "<a d=\"0.5\">\n\t0.500000\n</a>\n", "<a d=\"0.5\">0.500000</a>\n"},
      {"escaped text",
       [](YXMLItem& item) {
         item.GetValue().SetString("1 < 2\n'q' \"r\"");
         item.SetAttribute("v", TextValue("<&>\n\r"));
       },
       "<a v=\"&lt;&amp;&gt;&#10;\r\">\n\t1 &lt; 2&#10;&apos;q&apos; &quot;r&quot;\n</a>\n",
       "<a v=\"&lt;&amp;&gt;&#10;\r\">1 &lt; 2&#10;&apos;q&apos; &quot;r&quot;</a>\n"},
      {"a buffer",
       [](YXMLItem& item) { item.SetValueBuffer("abc", 3, false); }, "<a>\n\t$YWJj\n</a>\n", "<a>$YWJj</a>\n"},
      {"grandchildren",
       [](YXMLItem& item) {
         YXMLItem* b = item.AddSubItem("b");
         b->AddSubItem("c")->AddSubItem("d");
         b->AddSubItem("e")->GetValue().SetString("t");
         item.AddSubItem("f");
       },
       "<a>\n\t<b>\n\t\t<c>\n\t\t\t<d/>\n\t\t</c>\n\t\t<e>\n\t\t\tt\n\t\t</e>\n\t</b>\n\t<f/>\n</a>\n",
       "<a><b><c><d/></c><e>t</e></b>\n<f/>\n</a>\n"},
  };
  for (const Row& row : rows) {
    YXMLItem item("a");
    row.build(item);
    EXPECT_EQ(XMLText(item, false), kDeclaration + row.indented) << row.name;
    EXPECT_EQ(XMLText(item, true), kDeclaration + row.compact) << row.name;
  }
}

// A line breaks at the first blank with at least 60 units before it, and the break replaces that
// blank. With 59 letters the blank in front of "b" stays; with 60 it turns into a new line.
// Counting starts again on each line, and a text without blanks, such as the 130 letters, is never
// split. The reader folds a break and its tabs into one blank, so wrapping does not change the
// value read back.
TEST(XMLWriter, WrapsElementTextAtTheFirstBlankSixtyUnitsIn) {
  struct Row {
    std::string text;
    std::string lines;
  };
  const std::string sixty(60, 'x');
  const std::string y130(130, 'y');
  const std::string a70(70, 'a');
  const std::string b20(20, 'b');
  const std::string x59(59, 'x');
  const Row rows[] = {
      {y130, Cat({"\t", y130, "\n"})},
      {Cat({a70, " ", b20}), Cat({"\t", a70, "\n\t", b20, "\n"})},
      {Cat({"short words ", sixty, " tail"}), Cat({"\tshort words ", sixty, "\n\ttail\n"})},
      {sixty, Cat({"\t", sixty, "\n"})},
      {Cat({sixty, " b"}), Cat({"\t", sixty, "\n\tb\n"})},
      {Cat({x59, " b"}), Cat({"\t", x59, " b\n"})},
      {Cat({sixty, " ", sixty, " ", sixty}), Cat({"\t", sixty, "\n\t", sixty, "\n\t", sixty, "\n"})},
  };

  for (const Row& row : rows) {
    YXMLItem item("a");
    item.GetValue().SetString(YString::FromLatin1(row.text.c_str()));
    EXPECT_EQ(XMLText(item, false), kDeclaration + "<a>\n" + row.lines + "</a>\n") << row.text;
    // The compact form never wraps.
    EXPECT_EQ(XMLText(item, true), kDeclaration + "<a>" + row.text + "</a>\n") << row.text;
  }
}

TEST(XMLWriter, IndentationStopsGrowingAtThirtyTwoTabs) {
  YXMLItem root("l0");
  YXMLItem* item = &root;
  // The chain runs from l0 to l39, which takes it past the limit of 32.
  for (int level = 1; level < 40; ++level) item = item->AddSubItem(YString::FromLatin1(("l" + std::to_string(level)).c_str()));
  item->GetValue().SetString("deep");
  const std::string text = XMLText(root, false);
  // The leading line break pins the exact number of tabs; without it, 31 tabs would also match
  // inside a longer run.
  EXPECT_NE(text.find("\n" + std::string(31, '\t') + "<l31>\n"), std::string::npos);
  EXPECT_NE(text.find("\n" + std::string(32, '\t') + "<l32>\n"), std::string::npos);
  // Text sits one tab deeper than its element, so 33 is the longest run possible: l39 stays at 32
  // tabs and its value gets one more. The search for 34 tabs below must therefore find nothing.
  EXPECT_NE(text.find("\n" + std::string(32, '\t') + "<l39>\n" + std::string(33, '\t') + "deep\n" +
                      std::string(32, '\t') + "</l39>\n"),
            std::string::npos);
  EXPECT_EQ(text.find(std::string(34, '\t')), std::string::npos);
}

TEST(XMLWriter, CompressedOutputIsTheCompactFormInZlib) {
  YXMLItem preset;
  BuildPreset(preset);
  for (const bool compact : {false, true}) {
    RecordingStream target;
    preset.WriteXML(target, true, compact);
    ASSERT_GE(target.bytes.size(), 2u);
    // ReadXMLCompressed accepts plain XML as well, so reading the tree back would not prove that
    // anything was compressed. These two bytes, the header of a zlib stream, do.
    EXPECT_EQ(Hex(target.bytes.substr(0, 2)), "78 DA");
    ReadOnlyStream source(target.bytes);
    YXMLItem read;
    EXPECT_TRUE(read.ReadXMLCompressed(source));
    EXPECT_EQ(read.Compare(preset), 0);
  }
}

// Blanks, control characters and the marks < > " = / & ! are refused anywhere in a name, as are a
// lone U+FEFF and unpaired surrogates. A question mark is refused only at the front: "?a" raises,
// while "z?" inside the accepted name at the end passes.
TEST(XMLWriter, NamesThatWouldNotReadBackRaiseBeforeAnythingIsWritten) {
  struct Row {
    YString element;
    YString attribute;
    const char* message;
  };
  const Row rows[] = {
      {"", "x", "XML entity cannot have empty name."},
      {"a", "", "XML entity cannot have empty name."},
      {"a b", "x", "XML entity cannot have the name 'a b'."},
      {"a", "x\ty", "XML entity cannot have the name 'x\\u0009y'."},
      {"a<", "x", "XML entity cannot have the name 'a<'."},
      {"a", "x>", "XML entity cannot have the name 'x>'."},
      {"a\"", "x", "XML entity cannot have the name 'a\"'."},
      {"a", "x=y", "XML entity cannot have the name 'x=y'."},
      {"a/b", "x", "XML entity cannot have the name 'a/b'."},
      {"a", "x&y", "XML entity cannot have the name 'x&y'."},
      {"a!", "x", "XML entity cannot have the name 'a!'."},
      {"?a", "x", "XML entity cannot have the name '?a'."},
      {"a", "?", "XML entity cannot have the name '?'."},
      {Units(u"\uFEFF"), "x", "XML entity cannot have the name '\\uFEFF'."},
      {"a", UnitsOf({u'x', 0xD800}), "XML entity cannot have the name 'x\\uD800'."},
      {UnitsOf({0xDC00, u'x'}), "x", "XML entity cannot have the name '\\uDC00x'."},
  };
  for (const Row& row : rows) {
    // The bad name sits in a grandchild, behind items that would be written first.
    YXMLItem root("root");
    root.SetAttribute("fine", Int32Value(1));
    YXMLItem* child = root.AddSubItem("child")->AddSubItem(row.element);
    YHashedName key;
    key.Assign(row.attribute);
    child->SetAttribute(key, Int32Value(2));
    for (const bool compress : {false, true}) {
      for (const bool compact : {false, true}) {
        RecordingStream target;
        SCOPED_TRACE(Printable(row.element) + " / " + Printable(row.attribute));
        ExpectYException([&] { root.WriteXML(target, compress, compact); }, row.message);
        // An empty target shows that all names are checked before the first byte goes out, so
        // neither the declaration nor a zlib header is left behind when a name deep in the tree is
        // bad.
        EXPECT_TRUE(target.bytes.empty());
      }
    }
  }
  // Names outside the 8-bit range and the other punctuation are fine.
  YXMLItem fine(Units(u"\u00E9t\u00E9-1.x_y:z?\U0001D11E"));
  fine.SetAttribute(YHashedName::FromCString("a?b'c;[d]"), Int32Value(1));
  EXPECT_EQ(XMLText(fine, true), kDeclaration + "<\xC3\xA9t\xC3\xA9-1.x_y:z?\xF0\x9D\x84\x9E a?b'c;[d]=\"1\"/>\n");
}

TEST(XMLWriter, StreamFailuresReachTheCaller) {
  // A sink that fails on its first write: the last buffered bytes go out in the final flush.
  class FailingStream : public YStream {
   public:
    void Write(const void*, std::int64_t) override { throw YException("disk full", kErrorStreamData); }
  } target;
  YXMLItem preset;
  BuildPreset(preset);
  ExpectYException([&] { preset.WriteXML(target, false, false); }, "disk full", kErrorStreamData);
  // With compression the deflating stream sits between writer and sink, and the sink's exception
  // has to come through it with message and code unchanged.
  ExpectYException([&] { preset.WriteXML(target, true, false); }, "disk full", kErrorStreamData);
}

}  // namespace
