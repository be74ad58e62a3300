#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/YString.h"
#include "foundation/text/YStringList.h"
#include "support/StringPrinting.h"

namespace {

std::vector<std::string> Entries(const YStringList& list) {
  std::vector<std::string> entries;
  for (std::int32_t i = 0; i < list.GetCount(); ++i) entries.push_back(Printable(list[i]));
  return entries;
}

TEST(SplitWords, OneBlankSeparatesAndEveryFurtherOneAddsTheFiller) {
  struct Row {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Row rows[] = {
      {"", {}},
      {"   ", {"_", "_", "_"}},
      {"a  b", {"a", "_", "b"}},
      {" a", {"_", "a"}},
      {"a ", {"a"}},
      {"a  ", {"a", "_"}},
      {"Band 1 Frequency", {"Band", "1", "Frequency"}},
      {"tab\there\nand\x01", {"tab", "here", "and"}},
  };
  for (const Row& row : rows) {
    YStringList list;
    YString(YString::Literal(row.text)).SplitWords(list, "_");
    EXPECT_EQ(Entries(list), row.pieces) << '"' << row.text << '"';
  }
}

TEST(SplitWords, AnEmptyFillerStillCountsAsAnEntry) {
  YStringList list;
  YString("x  y").SplitWords(list, YString());
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"x", "", "y"}));
}

TEST(Concatenate, JoinsEveryEntryInOrderWithNothingBetween) {
  YStringList list;
  EXPECT_TRUE(list.Concatenate().IsEmpty());
  std::string expected;
  // More than the 255 units staged at a time.
  for (int i = 0; i < 60; ++i) {
    const std::string piece = "piece" + std::to_string(i);
    list.Add(YString::FromLatin1(piece.c_str()));
    expected += piece;
  }
  EXPECT_EQ(Printable(list.Concatenate()), expected);
}

}  // namespace
