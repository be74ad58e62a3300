/*
 * Checks how the tokenizer splits XML into names, delimiters, collapsed text and quoted values,
 * and what it does at line ends and at the end of the input. Input comes either from SetText or,
 * through StreamInput, from a reader that supplies it line by line. Each call goes on where the
 * last one stopped, so the order of the calls within a test is part of what it checks.
 */
#include "storage/xml/YXMLTokenizer.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/YTextReader.h"
#include "foundation/text/YUTF8Codec.h"
#include "support/ExpectException.h"
#include "support/TestStreams.h"

namespace {

// A tokenizer over bytes read line by line through the UTF-8 codec, in small pieces.
struct StreamInput {
  explicit StreamInput(std::string bytes) : stream(std::move(bytes), 3), reader(stream, YUTF8Codec::Get()) {}
  // The order of these members matters: the reader is built on the stream and the tokenizer points
  // to the reader. A copy would still point to the reader of the original.
  ReadOnlyStream stream;
  YTextReader reader;
  YXMLTokenizer input{&reader};
};

TEST(XMLTokenizer, ClassesOfTheUnits) {
  for (char16_t unit = 0; unit <= 32; ++unit) EXPECT_EQ(YXMLTokenizer::ClassOf(unit), YXMLTokenizer::kBlank) << int{unit};
  for (char16_t unit : {u'!', u'"', u'/', u'<', u'=', u'>'}) {
    EXPECT_EQ(YXMLTokenizer::ClassOf(unit), YXMLTokenizer::kDelimiter) << char(unit);
  }
  // The question mark, apostrophe, ampersand and brackets count as name characters, which is why
  // "?" comes back as a token in the next test.
  for (char16_t unit : {u'?', u'\'', u'&', u';', u'[', u']', u'-', u'a', char16_t{127}, char16_t{255}, char16_t{256},
                        char16_t{0xFFFF}}) {
    EXPECT_EQ(YXMLTokenizer::ClassOf(unit), YXMLTokenizer::kNameCharacter) << int{unit};
  }
}

TEST(XMLTokenizer, TokensAndDelimiters) {
  YXMLTokenizer input(nullptr);
  input.SetText("  name=\"v\" ?> tail");
  EXPECT_EQ(Printable(input.ReadToken()), "name");
  // ReadToken returns a delimiter but leaves it in place, so the ReadDelimiter after it sees the
  // same "=". In turn, ReadDelimiter gives 0 before a name and consumes nothing.
  EXPECT_EQ(Printable(input.ReadToken()), "=");
  EXPECT_EQ(input.ReadDelimiter(), u'=');
  EXPECT_EQ(input.ReadDelimiter(), u'"');
  EXPECT_EQ(input.ReadDelimiter(), 0);
  EXPECT_EQ(Printable(input.ReadToken()), "v");
  EXPECT_EQ(input.ReadDelimiter(), u'"');
  EXPECT_EQ(Printable(input.ReadToken()), "?");
  EXPECT_EQ(input.ReadDelimiter(), u'>');
  EXPECT_EQ(Printable(input.ReadToken()), "tail");
  // The text is used up here, but the end is reported once a read has found nothing.
  EXPECT_FALSE(input.IsEnd());
  EXPECT_EQ(Printable(input.ReadToken()), "");
  EXPECT_EQ(input.ReadDelimiter(), 0);
  EXPECT_TRUE(input.IsEnd());
}

TEST(XMLTokenizer, ATokenEndsWithItsLine) {
  StreamInput in("ab\ncd");
  EXPECT_EQ(Printable(in.input.ReadToken()), "ab");
  EXPECT_EQ(Printable(in.input.ReadToken()), "cd");
}

TEST(XMLTokenizer, TextCollapsesBlanksAndLineEnds) {
  StreamInput in("  x  \n\n  y  <rest\tof [ text]]> more -->");
  // Each run of blanks and line ends becomes one blank, at the edges too, and the ending "<" is
  // consumed. ReadUntilString below drops the blanks at both edges instead.
  EXPECT_EQ(Printable(in.input.ReadText(u'<')), " x y ");
  EXPECT_EQ(Printable(in.input.ReadText(u'[')), "rest of ");
  EXPECT_EQ(Printable(in.input.ReadUntilString("]]>")), "text");
  EXPECT_EQ(Printable(in.input.ReadUntilString("-->")), "more");
  EXPECT_EQ(Printable(in.input.ReadText(u'<')), "");
  EXPECT_TRUE(in.input.IsEnd());
}

TEST(XMLTokenizer, ReadUntilStringFindsTheTerminatorInsideAWord) {
  YXMLTokenizer input(nullptr);
  input.SetText(" 1 <  2]]>after");
  // "<" is plain content here, and the match begins in the middle of "2]]>after"; what follows the
  // terminator is left for the next call.
  EXPECT_EQ(Printable(input.ReadUntilString("]]>")), "1 < 2");
  EXPECT_EQ(Printable(input.ReadToken()), "after");
  input.SetText("]]>x");
  EXPECT_EQ(Printable(input.ReadUntilString("]]>")), "");
  EXPECT_EQ(Printable(input.ReadToken()), "x");
}

TEST(XMLTokenizer, QuotedValuesKeepBlanksAndLoseLineEnds) {
  StreamInput in("x  y\nz\" next");
  // Without collapsing, both blanks stay, while the line end disappears and leaves nothing in its
  // place: "y" and "z" join.
  EXPECT_EQ(Printable(in.input.ReadUntilChar(u'"', false)), "x  yz");
  EXPECT_EQ(Printable(in.input.ReadToken()), "next");
  EXPECT_EQ(Printable(in.input.ReadUntilChar(u'"', false)), "");
}

TEST(XMLTokenizer, MissingEndingDelimiters) {
  const char* const message = "Invalid file contents. No ending delimiter found.";
  for (bool collapse : {false, true}) {
    // A fresh input for each mode, since the failed search has already read through the first.
    StreamInput in("abc\ndef");
    ExpectYException([&] { in.input.ReadUntilChar(u'"', collapse); }, message, kErrorStreamData);
  }
  YXMLTokenizer input(nullptr);
  input.SetText("a comment that never ends");
  ExpectYException([&] { input.ReadUntilString("-->"); }, message, kErrorStreamData);
  YXMLTokenizer empty(nullptr);
  // With nothing left to read, the result is an empty text and no error; the error needs some
  // content before the missing delimiter.
  EXPECT_EQ(Printable(empty.ReadUntilChar(u'>', true)), "");
}

}  // namespace
