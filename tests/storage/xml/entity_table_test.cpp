/*
 * Checks the escaping and unescaping of XML text: which units become entities, which entities are
 * recognised, and that decoding undoes encoding. Tables of short texts cover the rules, a long
 * text covers growth of the output, and a threaded test checks that concurrent first uses get the
 * same shared table.
 */
#include "storage/xml/XMLEntityTable.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/StringPrinting.h"

namespace {

TEST(XMLEntityTable, DecodesTheSixEntities) {
  struct Row {
    const char* text;
    const char* decoded;
  };
  // Decoding is a single pass: "&amp;lt;" becomes "&lt;" and is not decoded again. Names ignore
  // case, and &#10; is the one numeric form known, so "&#13;", "&#x41;" and "&#100;" stay as they
  // are.
  const Row rows[] = {
      {"plain", "plain"},
      {"a&amp;b&#13;", "a&b&#13;"},
      {"&lt;&gt;&apos;&quot;", "<>'\""},
      {"x&#10;y", "x\ny"},
      {"&amp;lt;", "&lt;"},
      {"&AMP;", "&"},
      {"&Lt;x", "<x"},
      {"&#x41;", "&#x41;"},
      {"&unknown;", "&unknown;"},
      {"&", "&"},
      {"&&amp;", "&&"},
      {"&amp", "&amp"},
      // The name must be followed by ';': no unit of the text is swallowed.
      {"&ampx", "&ampx"},
      {"&#100;", "&#100;"},
      {"AT&T", "AT&T"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Printable(UnescapeXMLText(YString::Literal(row.text))), Printable(YString::Literal(row.decoded)))
        << row.text;
  }
  // Names match with accents folded, as every name of the system does.
  EXPECT_EQ(Printable(UnescapeXMLText(Units(u"&\u00C1mp;"))), "&");
}

TEST(XMLEntityTable, EncodesAndDecodesBack) {
  struct Row {
    YString text;
    const char* encoded;
  };
  const Row rows[] = {
      {"A & B", "A &amp; B"},
      {"<a href=\"x\">it's</a>", "&lt;a href=&quot;x&quot;&gt;it&apos;s&lt;/a&gt;"},
      {"line\nbreak\r", "line&#10;break\\u000D"},
      {"", ""},
      {"&amp;", "&amp;amp;"},
      {Units(u"\u20AC<\u0126"), "\\u20AC&lt;\\u0126"},
  };
  for (const Row& row : rows) {
    YString encoded;
    EscapeXMLText(encoded, row.text);
    EXPECT_EQ(Printable(encoded), row.encoded) << Printable(row.text);
    EXPECT_EQ(Printable(UnescapeXMLText(encoded)), Printable(row.text));
  }
  YString self("a<b");
  // Source and target are the same string, so the source must not be cleared or overwritten before
  // it has been read.
  EscapeXMLText(self, self);
  EXPECT_EQ(Printable(self), "a&lt;b");
}

TEST(XMLEntityTable, LongTextsPassTheCollectorBlocks) {
  YString text;
  for (int i = 0; i < 3000; ++i) text.Append(YString("a<&"));
  YString encoded;
  EscapeXMLText(encoded, text);
  // Each "a<&" grows from 3 units to 1 + 4 + 5 = 10.
  EXPECT_EQ(encoded.GetLength(), 3000 * 10);
  EXPECT_TRUE(UnescapeXMLText(encoded) == text);
}

TEST(XMLEntityTableThreads, FirstUsesOnManyThreadsShareOneTable) {
  std::vector<std::thread> threads;
  // Sized before the threads start: each one writes its own slot, so no lock is needed and no
  // element moves. The slots are compared after the joins.
  std::vector<const XMLEntityTable*> seen(8);
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&seen, i] {
      seen[i] = &XMLEntityTable::Get();
      YString out;
      EscapeXMLText(out, "<x>");
      EXPECT_EQ(Printable(out), "&lt;x&gt;");
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const XMLEntityTable* table : seen) EXPECT_EQ(table, seen[0]);
}

}  // namespace
