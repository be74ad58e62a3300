/*
 * Checks filters that accept file names by extension, and the lists that hold them. A pattern text
 * is split at semicolons into sorted pieces, and the extension of a name is compared with those
 * pieces. A list matches as soon as one of its filters accepts the name. FileNameExtension is also
 * tested alone, on paths with either kind of separator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/system/YFileFilter.h"
#include "support/StringPrinting.h"

namespace {

std::vector<std::string> Patterns(const YFileFilter& filter) {
  std::vector<std::string> patterns;
  for (std::int32_t i = 0; i < filter.GetPatterns().GetCount(); ++i) patterns.push_back(Printable(filter.GetPatterns()[i]));
  return patterns;
}

TEST(FileFilter, PredefinedListsHoldOneSortedFilterEach) {
  struct Row {
    const YFileFilterList& list;
    const char* name;
    std::vector<std::string> patterns;
  };
  const Row rows[] = {
      {AudioFileFilters(), "Audio files", {"aif", "aiff", "flac", "mp3", "rf64", "wav", "yaf"}},
      {ImageFileFilters(), "Image files", {"jpeg", "jpg", "png", "tga", "yimg"}},
      {TextFileFilters(), "Text files", {"doc", "pdf", "rtf", "txt"}},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(row.list.GetCount(), 1) << row.name;
    EXPECT_EQ(Printable(row.list[0].GetName()), row.name);
    EXPECT_EQ(Patterns(row.list[0]), row.patterns) << row.name;
  }
}

TEST(FileFilter, MatchesTheLastExtensionInAnyCase) {
  struct Row {
    const char16_t* name;
    bool audio;
  };
  // What follows the last dot decides, so "d.wav.txt" is no audio file, while ".wav" is one and
  // "wav" without a dot is not. In the last row "WÀV" still matches "wav", so the comparison
  // ignores that accent as well as the case.
  const Row rows[] = {
      {u"take.WAV", true},     {u"a.Flac", true},          {u"b.yaf", true},           {u"/home/u/mix.aiff", true},
      {u"C:\\music\\x.mp3", true}, {u"c.ogg", false},      {u"noextension", false},    {u"d.wav.txt", false},
      {u"wav", false},         {u".wav", true},            {u"folder.wav/file", false}, {u"a.d\\b", false},
      {u"trailing.", false},   {u"t\u00E0ke.W\u00C0V", true},
  };
  for (const Row& row : rows) EXPECT_EQ(AudioFileFilters().Matches(Units(row.name)), row.audio) << Printable(Units(row.name));
  EXPECT_TRUE(TextFileFilters().Matches("notes.TXT"));
  EXPECT_FALSE(ImageFileFilters().Matches("notes.txt"));
}

TEST(FileFilter, EmptyPatternAcceptsEverything) {
  YFileFilterList list;
  // A list without filters matches nothing, whereas a filter without patterns, added next, accepts
  // every name tried here, even the empty one.
  EXPECT_FALSE(list.Matches("a.wav"));
  list.Add("All files", "");
  EXPECT_EQ(list[0].GetPatterns().GetCount(), 0);
  EXPECT_TRUE(list.Matches("a.wav"));
  EXPECT_TRUE(list.Matches("noextension"));
  EXPECT_TRUE(list.Matches(""));
}

TEST(FileFilter, SplitDropsAnEmptyLastPiece) {
  const YFileFilter filter("Images", "png;jpg;");
  EXPECT_EQ(Patterns(filter), (std::vector<std::string>{"jpg", "png"}));
  // An empty piece kept after the last semicolon would equal the empty extension of this name and
  // let it through.
  EXPECT_FALSE(filter.Accepts("noextension"));
}

TEST(FileFilter, ListGrowsByOneAndEmpties) {
  YFileFilterList list;
  std::vector<std::int32_t> capacities;
  for (const char* pattern : {"wav", "png", "txt"}) {
    list.Add("Some files", YString::Literal(pattern));
    capacities.push_back(list.GetCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_TRUE(list.Matches("a.png"));
  // This empties the list but keeps its room for 3 filters; Clear below gives up the room as well.
  list.RemoveAll(false, false);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCapacity(), 3);
  EXPECT_FALSE(list.Matches("a.png"));
  list.Add("Some files", "wav");
  list.Clear();
  EXPECT_EQ(list.GetCapacity(), 0);
}

TEST(FileFilter, ExtensionOfPaths) {
  struct Row {
    const char* path;
    const char* extension;
  };
  // A slash ends the search for a dot in "C:/a.d/b", which gives an empty extension. In
  // "a/b\c.x/d", which also has a backslash, the slash after the dot does not, and the result is
  // "x/d".
  const Row rows[] = {{"C:/a.d/b", ""}, {"C:/a/b.tar.gz", "gz"}, {".profile", "profile"}, {"a/b\\c.x/d", "x/d"},
                      {"", ""},         {"a.", ""},              {"/x/.y", "y"}};
  for (const Row& row : rows) EXPECT_EQ(Printable(FileNameExtension(YString::Literal(row.path))), row.extension) << row.path;
}

}  // namespace
