/*
 * Pins how YStringT stores, edits, searches and converts text, with 59 inline units in YString, 23
 * in YShortString and 3 in YTinyString. A text takes one of three forms: bytes borrowed from a
 * constant, units held inline, or units in a reference-counted block that copies share. The tests
 * build a text in a chosen form from a literal, FromLatin1 or Wide, edit or read it, then check
 * the units and, where storage matters, the kind, block capacity or reference count. Lengths are
 * therefore part of each test: a text short enough to go inline has no block to share. The last
 * test copies one block from several threads.
 */
#include "foundation/text/YString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "foundation/memory/YBuffer.h"
#include "foundation/text/AppendGenerated.h"
#include "support/StringPrinting.h"

namespace {

// The count must not be negative: the cast would turn -1 into the largest size_t and the string
// constructor would throw.
std::string Repeat(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

// A UTF-16 YString of `count` units, built by widening so it is never borrowed.
YString Wide(int count, char c = 'x') { return YString::FromLatin1(Repeat(c, count).c_str()); }

// Expected storage of one text. In the tables below kind 1 comes with capacity 0, so the units sit
// inline, and kind 2 comes with the capacity of a block.
struct StorageRow {
  int length;
  int kind;      // of the converted or copied form
  int capacity;  // 0 when not in a block
};

// N is deduced from the argument, so one check serves all three string sizes.
template <int N>
void ExpectStorage(const YStringT<N>& text, const StorageRow& row, const char* what) {
  // The same three checks run for every row, so the trace has to tell which form and length
  // failed.
  SCOPED_TRACE(testing::Message() << what << " length " << row.length);
  EXPECT_EQ(text.GetLength(), row.length);
  EXPECT_EQ(text.GetKind(), row.kind);
  EXPECT_EQ(text.GetBlockCapacity(), row.capacity);
}

// Length 3 needs 2 * 3 + 10 = 16 and stays at 16, while length 4 needs 18 and moves to 32. The
// rows stand on both sides of such steps: 27 needs exactly 64, 28 needs 66 and gets 128.
TEST(StringStorage, BlockCapacityIsSmallestPowerOfTwoAtLeastTwiceTheLengthPlusTen) {
  const std::pair<int, int> rows[] = {{0, 16},   {3, 16},   {4, 32},   {11, 32},  {12, 64},  {27, 64},
                                      {28, 128}, {59, 128}, {60, 256}, {123, 256}, {124, 512}, {251, 512}};
  for (const auto& [units, capacity] : rows) EXPECT_EQ(YStringBlock::CapacityFor(units), capacity) << units;
  EXPECT_EQ(YStringBlock::CapacityFor(YString::kMaxLength), 1 << 30);
  // One unit past the longest text must raise, so no caller is handed a capacity for a text that
  // is too long.
  EXPECT_THROW(YStringBlock::CapacityFor(YString::kMaxLength + 1), std::bad_alloc);
}

TEST(StringStorage, KindAndCapacityOfEachFormAroundTheInlineLimits) {
  // {length, kind, capacity} for YString (59 inline), YShortString (23) and YTinyString (3).
  struct Row {
    int length;
    StorageRow string, shortString, tinyString;
  };
  // Each inline limit is met from both sides: 3 and 4, 23 and 24, 59 and 60. At 24 units
  // YShortString needs 2 * 24 + 10 = 58 and takes a block of 64, while YString keeps the same text
  // inline. Lengths 123 and 124 straddle the step from 256 to 512.
  const Row rows[] = {
      {0, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}},        {3, {3, 1, 0}, {3, 1, 0}, {3, 1, 0}},
      {4, {4, 1, 0}, {4, 1, 0}, {4, 2, 32}},       {11, {11, 1, 0}, {11, 1, 0}, {11, 2, 32}},
      {23, {23, 1, 0}, {23, 1, 0}, {23, 2, 64}},   {24, {24, 1, 0}, {24, 2, 64}, {24, 2, 64}},
      {59, {59, 1, 0}, {59, 2, 128}, {59, 2, 128}}, {60, {60, 2, 256}, {60, 2, 256}, {60, 2, 256}},
      {123, {123, 2, 256}, {123, 2, 256}, {123, 2, 256}}, {124, {124, 2, 512}, {124, 2, 512}, {124, 2, 512}},
  };
  for (const Row& row : rows) {
    const std::string bytes = Repeat('q', row.length);
    // AssignLatin1 picks inline or block by the form's own room.
    ExpectStorage(YString::FromLatin1(bytes.c_str()), row.string, "YString latin1");
    ExpectStorage(YShortString::FromLatin1(bytes.c_str()), row.shortString, "YShortString latin1");
    ExpectStorage(YTinyString::FromLatin1(bytes.c_str()), row.tinyString, "YTinyString latin1");
    // Converting an ordinary string: fits inline, else shares its block or gets a new one.
    const YString source = YString::FromLatin1(bytes.c_str());
    // Up to 59 units the source is inline and has no block to share, so a shorter form that lacks
    // the room must allocate one.
    ExpectStorage(YShortString(source), row.shortString, "to YShortString");
    ExpectStorage(YTinyString(source), row.tinyString, "to YTinyString");
    // The way back depends on length alone: 59 units that YShortString holds in a block of 128 go
    // inline again in YString.
    ExpectStorage(YString(YShortString(source)), row.string, "back to YString");
  }
}

TEST(StringStorage, LiteralsStayBorrowedThroughEveryCopy) {
  // One hundred characters exceed the inline room of all three sizes, so a copy that widened the
  // bytes would show up as a block. The array is static because the strings keep its address,
  // which is compared below.
  static const char hundred[] =
      "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789";
  const YString literal(hundred);
  EXPECT_EQ(literal.GetKind(), YString::kBorrowed);
  EXPECT_EQ(literal.GetLength(), 100);
  const YTinyString tiny(literal);
  const YShortString shortCopy(tiny);
  EXPECT_EQ(tiny.GetBorrowedText(), hundred);
  EXPECT_EQ(shortCopy.GetBorrowedText(), hundred);

  YString edited(literal);
  // There are only digits here, so no unit changes, yet the text still leaves the constant: 2 *
  // 100 + 10 = 210 gives a block of 256.
  edited.MakeLower();
  EXPECT_EQ(edited.GetKind(), YString::kShared);
  EXPECT_EQ(edited.GetBlockCapacity(), 256);
  EXPECT_EQ(edited, literal);
  EXPECT_EQ(YString().GetKind(), YString::kBorrowed);
  EXPECT_EQ(YString::Literal("abc").GetBorrowedText()[0], 'a');
}

// Where char is signed, \xE9 is -23, and widening it directly would give 0xFFE9. The index
// operator reads the borrowed bytes, while Append first turns them into units, so both ways are
// checked.
TEST(StringStorage, BorrowedBytesWidenWithoutSignExtension) {
  const YString borrowed("\xE9t\xE9");
  EXPECT_EQ(borrowed[0], 0xE9);
  YString widened(borrowed);
  widened.Append(u'!');
  EXPECT_EQ(widened, Units(u"\u00E9t\u00E9!"));
}

TEST(StringStorage, CopiesShareLongTextsAndWritersDetach) {
  // 200 units cannot go inline, so all three strings hold one block.
  const YString original = Wide(200);
  YString first(original);
  YString second(first);
  EXPECT_EQ(original.GetReferenceCount(), 3);

  second.MakeLower();  // already lower case: still detaches
  EXPECT_EQ(original.GetReferenceCount(), 2);
  EXPECT_EQ(second.GetReferenceCount(), 1);

  using Edit = void (*)(YString&);
  // Some of these edits leave the units as they are, such as TrimLeft on a text of nothing but x,
  // and must detach all the same.
  const Edit edits[] = {
      [](YString& s) { s.Append(YString("!")); },      [](YString& s) { s.Delete(0, 1); },
      [](YString& s) { s.ReplaceRange(1, 1, "ab"); },  [](YString& s) { s.ReplaceChar(u'x', u'y'); },
      [](YString& s) { s.ReplaceAll(u'x', "z"); },     [](YString& s) { s.TrimLeft(); },
      [](YString& s) { s.TrimRight(); },               [](YString& s) { s.RemoveWhitespace(); },
      [](YString& s) { s.Resize(10); },                [](YString& s) { s.Append(u'c'); },
  };
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    YString copy(original);
    // Makes sure the copy really shares the block before the edit; otherwise the count of 2
    // afterwards, for original and first, would prove nothing.
    ASSERT_EQ(original.GetReferenceCount(), 3);
    edits[i](copy);
    EXPECT_EQ(original, Wide(200)) << "edit " << i;
    EXPECT_EQ(original.GetReferenceCount(), 2) << "edit " << i;
  }
}

TEST(StringStorage, AShrunkBlockStaysAndItsCopiesGoInline) {
  YString text = Wide(100);
  // The count of 1000 is cut to the 90 units behind index 10, and the text is shortened inside its
  // own block. A copy picks its form by the current length, 10 units, so it goes inline and adds
  // no reference.
  text.Delete(10, 1000);
  EXPECT_EQ(text.GetKind(), YString::kShared);
  EXPECT_EQ(text.GetLength(), 10);
  const YString copy(text);
  EXPECT_EQ(copy.GetKind(), YString::kInline);
  EXPECT_EQ(text.GetReferenceCount(), 1);
}

TEST(StringStorage, ResizeNeverShrinksWritableTextAndGrowsBlocksByPowersOfTwo) {
  YString text = Wide(10);
  // Resize asks for room and does not set the length, so a text that already owns writable units
  // keeps all 10.
  text.Resize(3);
  EXPECT_EQ(text.GetLength(), 10);
  text.Resize(60);
  // 60 units need 2 * 60 + 10 = 130 and get 256. That also covers 100 units, which need 210, while
  // 124 need 258 and move to 512.
  EXPECT_EQ(text.GetBlockCapacity(), 256);
  EXPECT_EQ(text.GetLength(), 10);
  text.Resize(100);
  EXPECT_EQ(text.GetBlockCapacity(), 256);
  text.Resize(124);
  EXPECT_EQ(text.GetBlockCapacity(), 512);
  text.Resize(1);
  EXPECT_EQ(text.GetBlockCapacity(), 512);

  // Detaching by Resize keeps only the first n units of a borrowed or shared text.
  YString borrowed("abcdef");
  borrowed.Resize(2);
  EXPECT_EQ(borrowed, YString("ab"));
  YString shared = Wide(80);
  // Without this second owner the 80 units would stay in their block, as they do above for
  // Resize(1). With it the text must detach, and only the first 5 units are copied, inline.
  const YString keep(shared);
  shared.Resize(5);
  EXPECT_EQ(shared.GetKind(), YString::kInline);
  EXPECT_EQ(shared.GetLength(), 5);
}

// Variants reserve room in their short texts by Resize: inline up to 23 units, a block beyond.
TEST(StringStorage, ResizeReservesRoomInShortStringsKeepingTheText) {
  // Room past 23 units follows the usual capacity rule: 24 needs 58 and gets 64, 27 needs exactly
  // 64, 30 needs 70 and gets 128.
  const struct {
    const char* name;
    YShortString text;
    int room;
    int kind;
    int capacity;
  } rows[] = {
      {"inline stays inline", YShortString::FromLatin1("abc"), 23, YShortString::kInline, 0},
      {"inline moves to a block", YShortString::FromLatin1("abc"), 30, YShortString::kShared, 128},
      {"borrowed widened inline", YShortString("abc"), 10, YShortString::kInline, 0},
      {"borrowed widened into a block", YShortString("abc"), 24, YShortString::kShared, 64},
      {"block kept while large enough", YShortString::FromLatin1("a text of 25 units......."), 27,
       YShortString::kShared, 64},
      {"block grown", YShortString::FromLatin1("a text of 25 units......."), 40, YShortString::kShared, 128},
  };
  for (const auto& row : rows) {
    YShortString text(row.text);
    // A YString holds these short texts inline or borrowed, so this copy adds no owner to the
    // block.
    const YString before(text);
    text.Resize(row.room);
    EXPECT_EQ(text.GetKind(), row.kind) << row.name;
    EXPECT_EQ(text.GetBlockCapacity(), row.capacity) << row.name;
    EXPECT_EQ(YString(text), before) << row.name;
    // Whichever form results, a zero unit must stand right behind the text.
    EXPECT_EQ(text.GetWritableUnits()[text.GetLength()], 0) << row.name;
  }
  // A shared block is left to its other owners.
  const YShortString shared = YShortString::FromLatin1("a text of 25 units.......");
  // 25 units exceed the inline room, so the copy starts out on the same block. A count of 1 on
  // both sides afterwards shows that Resize gave it a block of its own.
  YShortString copy(shared);
  copy.Resize(30);
  EXPECT_EQ(copy.GetReferenceCount(), 1);
  EXPECT_EQ(shared.GetReferenceCount(), 1);
  EXPECT_EQ(YString(copy), YString(shared));
}

// ReplaceChar returns the number of units it changed. A borrowed text is widened first, since
// writing in place would alter the constant; an empty one has nothing to write and stays borrowed.
TEST(StringEditing, ReplaceCharInShortStrings) {
  YShortString number("1,5");
  EXPECT_EQ(number.ReplaceChar(u',', u'.'), 1);
  EXPECT_EQ(YString(number), YString("1.5"));
  EXPECT_EQ(number.GetKind(), YShortString::kInline);
  YShortString empty;
  EXPECT_EQ(empty.ReplaceChar(u',', u'.'), 0);
  EXPECT_TRUE(empty.IsBorrowed());
  static const char constant[] = "a,b,c";
  YShortString borrowed(constant);
  EXPECT_EQ(borrowed.ReplaceChar(u',', u';'), 2);
  EXPECT_EQ(YString(borrowed), YString("a;b;c"));
  EXPECT_STREQ(constant, "a,b,c");
}

TEST(StringStorage, MoveAndSelfAssignment) {
  YString text = Wide(70);
  // This string is the only owner, so an assignment that released the old block first would free
  // the one it is about to take.
  text = text;
  EXPECT_EQ(text, Wide(70));
  YString moved(std::move(text));
  // A move hands the block over, where a copy would have raised the count to 2.
  EXPECT_EQ(moved.GetReferenceCount(), 1);
  EXPECT_TRUE(text.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved-from string is empty
  YString target = Wide(5);
  target = std::move(moved);
  EXPECT_EQ(target, Wide(70));
}

TEST(StringEditing, AppendDeleteAndReplace) {
  YString text("ab");
  // The argument is the text being changed, so growing it must not lose the units still to be
  // read.
  text.Append(text);
  EXPECT_EQ(text, YString("abab"));
  YString empty;
  YString borrowed("kept");
  borrowed.Append(empty);
  EXPECT_EQ(borrowed.GetKind(), YString::kBorrowed);  // an empty append does not detach

  struct DeleteRow {
    int start, count;
    const char* expected;
  };
  // A start outside the text or a count of 0 changes nothing. A count past the end is cut there,
  // so {2, 1000} removes cdef.
  const DeleteRow deletes[] = {{-1, 5, "abcdef"}, {6, 5, "abcdef"}, {2, 1000, "ab"}, {1, 0, "abcdef"}, {1, 2, "adef"}};
  for (const DeleteRow& row : deletes) {
    YString s("abcdef");
    s.Delete(row.start, row.count);
    EXPECT_EQ(s, YString::Literal(row.expected)) << row.start << "," << row.count;
  }

  YString range("abcdef");
  range.ReplaceRange(1, 2, "XYZ");
  EXPECT_EQ(range, YString("aXYZdef"));
  // Unlike Delete, ReplaceRange moves a start outside the text to the nearest end: 100 appends and
  // -4 inserts in front.
  range.ReplaceRange(100, 0, "!");
  EXPECT_EQ(range, YString("aXYZdef!"));
  range.ReplaceRange(-4, 0, "<");
  EXPECT_EQ(range, YString("<aXYZdef!"));
  // The three units <aX give way to the whole text, whose old content must survive until it is
  // copied: <aXYZdef! followed by the remaining YZdef!.
  range.ReplaceRange(0, 3, range);
  EXPECT_EQ(range, YString("<aXYZdef!YZdef!"));
}

TEST(StringEditing, ReplaceAllAndReplaceChar) {
  YString abba("Abba");
  // ReplaceAll with a single unit ignores case here, so both A and a are replaced, whereas Find
  // tells them apart.
  EXPECT_EQ(abba.ReplaceAll(u'a', "x"), 2);
  EXPECT_EQ(abba, YString("xbbx"));
  YString grow("banana");
  EXPECT_EQ(grow.ReplaceAll(u'a', "aa"), 3);  // resumes after the inserted text
  EXPECT_EQ(grow, YString("baanaanaa"));
  YString words("one, two, three");
  EXPECT_EQ(words.ReplaceAll(YString(", "), YString("/")), 2);
  EXPECT_EQ(words, YString("one/two/three"));

  YString borrowed("plain");
  // Even without a hit a borrowed text is converted to inline units; only the empty one below
  // stays borrowed.
  EXPECT_EQ(borrowed.ReplaceChar(u'z', u'q'), 0);
  EXPECT_EQ(borrowed.GetKind(), YString::kInline);
  YString empty("");
  EXPECT_EQ(empty.ReplaceChar(u'a', u'b'), 0);
  EXPECT_EQ(empty.GetKind(), YString::kBorrowed);
}

TEST(StringEditing, CaseAndWhiteSpace) {
  // Only A to Z are lowered. U+00C9 keeps its case, and [ is the code right after Z, so it marks
  // the upper end of the range.
  YString mixed = Units(u"AbZ\u00C9[");
  mixed.MakeLower();
  EXPECT_EQ(mixed, Units(u"abz\u00C9["));

  struct Row {
    const char16_t* input;
    const char16_t* left;
    const char16_t* right;
    const char16_t* none;
  };
  // Space, tab, CR and LF are removed, while the no-break space U+00A0 stays in all three results.
  const Row rows[] = {
      {u" \t\r\nab c\n ", u"ab c\n ", u" \t\r\nab c", u"abc"},
      {u"   ", u"", u"", u""},
      {u"\u00A0x\u00A0", u"\u00A0x\u00A0", u"\u00A0x\u00A0", u"\u00A0x\u00A0"},
      {u"", u"", u"", u""},
  };
  for (const Row& row : rows) {
    // The three operations work in place, so each needs its own text.
    YString left = Units(row.input), right = Units(row.input), none = Units(row.input);
    left.TrimLeft();
    right.TrimRight();
    none.RemoveWhitespace();
    EXPECT_EQ(left, Units(row.left)) << Printable(Units(row.input));
    EXPECT_EQ(right, Units(row.right)) << Printable(Units(row.input));
    EXPECT_EQ(none, Units(row.none)) << Printable(Units(row.input));
  }
}

TEST(StringEditing, MidSharesWholeTextsAndCopiesParts) {
  const YString text = Wide(300);
  // A range that covers the whole text shares the block. The results are named because they must
  // stay alive for the counts of 2 and 3 to hold.
  const YString whole = text.Mid(0, text.GetLength());
  EXPECT_EQ(text.GetReferenceCount(), 2);
  // Start and count are both clamped to the text, so this is the whole text again and takes a
  // third reference.
  const YString clamped = text.Mid(-3, 1000);
  EXPECT_EQ(text.GetReferenceCount(), 3);
  // A part is copied, and 10 units fit inline. A start at the end gives an empty text, and a count
  // past the end is cut: 300 - 250 leaves 50.
  EXPECT_EQ(text.Mid(1, 10).GetKind(), YString::kInline);
  EXPECT_TRUE(text.Mid(text.GetLength(), 5).IsEmpty());
  EXPECT_EQ(text.Mid(250, 100).GetLength(), 50);
  EXPECT_EQ(YString("hello").Mid(1, 3), YString("ell"));
  EXPECT_EQ(YString("hello").Mid(0, 5).GetKind(), YString::kBorrowed);
}

TEST(StringEditing, AppendWithDash) {
  struct Row {
    const char* first;
    const char* second;
    const char* expected;
  };
  // The dash is left out when either side is empty or the first text already ends in a dash and a
  // space. A lone dash is not enough, so "-" and "x" give "- - x".
  const Row rows[] = {{"Gain - ", "Band 1", "Gain - Band 1"}, {"Gain", "Band 1", "Gain - Band 1"},
                      {"Gain", "", "Gain"},                   {"", "Band 1", "Band 1"},
                      {"-", "x", "- - x"},                    {"a- ", "b", "a- b"},
                      // Past the inline units, on either side.
                      {"Pellary 1 - Band 12 - Dynamics - Sidechain - Detector - Envelope", "Release",
                       "Pellary 1 - Band 12 - Dynamics - Sidechain - Detector - Envelope - Release"},
                      {"Band", "Pellary 1 - Band 12 - Dynamics - Sidechain - Detector - Envelope",
                       "Band - Pellary 1 - Band 12 - Dynamics - Sidechain - Detector - Envelope"}};
  // Borrowed bytes and copied units, in all four pairings.
  const auto forms = {+[](const char* text) { return YString::Literal(text); },
                      +[](const char* text) { return YString::FromLatin1(text); }};
  // The plus signs above turn both lambdas into plain function pointers of one type, which the
  // braced list needs.
  for (const Row& row : rows) {
    for (const auto firstForm : forms) {
      for (const auto secondForm : forms) {
        EXPECT_EQ(YString::AppendWithDash(firstForm(row.first), secondForm(row.second)), YString::Literal(row.expected))
            << row.first << "|" << row.second;
      }
    }
  }
}

TEST(StringSearch, ExactFindAndFindLastInEitherStorageForm) {
  struct Row {
    const char* text;
    const char* needle;
    int start;
    int first;  // Find
    int last;   // FindLast
  };
  // Find returns the first match that starts at or after start, FindLast the last one that starts
  // at or before it. In "Band 1 - Sub - Q" the matches start at 6 and 12, so from 7 Find gives 12
  // and FindLast 6. A negative start counts as 0 for Find and leaves FindLast nothing to look at.
  // An empty needle is not found.
  const Row rows[] = {
      {"Band 1 - Sub - Q", " - ", 0, 6, -1},
      {"Band 1 - Sub - Q", " - ", 7, 12, 6},
      {"Band 1 - Sub - Q", " - ", 100, -1, 12},
      {"Band 1 - Sub - Q", " - ", -3, 6, -1},
      {"Gain", " - ", 0, -1, -1},
      {"Gain", "gain", 0, -1, -1},  // case counts
      {"Gain", "Gain", 0, 0, 0},
      {"Gain", "Gains", 0, -1, -1},  // longer than the text
      {"Gain", "", 0, -1, -1},
      {"", "a", 0, -1, -1},
      {"aaa", "aa", 0, 0, 0},
      {"aaa", "aa", 2, -1, 1},
      // One unit, looked for in the units themselves; inline, borrowed and (past 59 units) shared.
      {"Group #2", "#", 0, 6, -1},
      {"a#b#", "#", 2, 3, 1},
      {"a#b#", "#", 4, -1, 3},
      {"#", "#", 0, 0, 0},
      {"ab", "#", 0, -1, -1},
      {"a text longer than the inline room of a string, with its # near the end", "#", 10, 57, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.text << " / " << row.needle << " from " << row.start);
    for (const YString& text : {YString::Literal(row.text), YString::FromLatin1(row.text)}) {
      for (const YString& needle : {YString::Literal(row.needle), YString::FromLatin1(row.needle)}) {
        EXPECT_EQ(text.Find(needle, row.start), row.first);
        EXPECT_EQ(text.FindLast(needle, row.start), row.last);
      }
    }
  }
}

// A unit past U+00FF is found among units and never among a borrowed text's bytes, even its low
// byte.
// Exact equality, unit by unit, between every pair of storage forms: a borrowed byte is its unit.
TEST(StringStorage, EqualityIsUnitByUnitAcrossTheForms) {
  // 70 units exceed the inline room, so the copied form of this text sits in a block.
  const std::string long70(70, 'k');
  struct Row {
    std::string first;
    std::string second;
    bool equal;
  };
  const Row rows[] = {{"Gain", "Gain", true},        {"Gain", "gain", false}, {"Gain", "Gains", false},
                      {"", "", true},                {"\xE9t\xE9", "\xE9t\xE9", true}, {"\xE9", "\xC9", false},
                      {long70, long70, true},        {long70, long70 + "k", false}};
  for (const Row& row : rows) {
    // Literal keeps the address of the row's bytes, so the row must outlive these strings.
    const YString firsts[] = {YString::Literal(row.first.c_str()), YString::FromLatin1(row.first.c_str())};
    const YString seconds[] = {YString::Literal(row.second.c_str()), YString::FromLatin1(row.second.c_str())};
    for (const YString& a : firsts) {
      for (const YString& b : seconds) {
        EXPECT_EQ(a == b, row.equal) << Printable(a) << " / " << Printable(b) << " " << a.GetKind() << b.GetKind();
        // Borrowed against units is a different pairing from units against borrowed, so both
        // orders are compared.
        EXPECT_EQ(b == a, row.equal) << Printable(a) << " / " << Printable(b);
      }
    }
  }
  // A unit past U+00FF never equals a byte, even its low one.
  EXPECT_FALSE(YString::FromUnits(u"\u0147", 1) == YString::Literal("G"));
  // U+0147 has the low byte 0x47, which is G, so a comparison that narrowed the unit would call
  // the two equal.
  EXPECT_FALSE(YString::Literal("G") == YString::FromUnits(u"\u0147", 1));
}

TEST(StringSearch, OneUnitPastTheEightBitRange) {
  const YString wide = YString::FromUnits(u"a\u0123b\u0123", 4);
  const YString needle = YString::FromUnits(u"\u0123", 1);
  EXPECT_EQ(wide.Find(needle), 1);
  // The start of 2 skips the match at 1, and the result still counts from the beginning of the
  // text.
  EXPECT_EQ(wide.Find(needle, 2), 3);
  EXPECT_EQ(YString::Literal("a#b").Find(needle), -1);  // '#' is 0x23, the low byte of U+0123
  EXPECT_EQ(wide.Find(YString("b")), 2);
}

// Onto an empty, a borrowed, an inline and a shared text: the units land behind what stood there,
// and a count past the longest string raises with the text as it was.
TEST(StringEditing, AppendGeneratedAddsUnitsInPlace) {
  const YString before[] = {YString(), YString::Literal("ab"), YString::FromLatin1("ab"),
                            YString::FromLatin1("a text longer than the 59 units of the inline room of a string")};
  // Guards the setup: should the inline room grow past this text, the shared case would turn into
  // a second inline one.
  EXPECT_EQ(before[3].GetKind(), YString::kShared);
  for (const YString& start : before) {
    SCOPED_TRACE(Printable(start));
    YString text = start;
    const YString kept = text;
    // The generator receives the index among the new units, counted from 0, so x, y and z come out
    // whatever stood before.
    AppendGenerated(text, 3, [](std::int32_t i) -> char16_t { return static_cast<char16_t>(u'x' + i); });
    std::string expected = Printable(start) + "xyz";
    EXPECT_EQ(Printable(text), expected);
    EXPECT_EQ(kept, start) << "a copy taken before keeps its units";
    // The text holds at least three units by now, so kMaxLength more exceed the limit even for the
    // empty start.
    EXPECT_THROW(AppendGenerated(text, YString::kMaxLength, [](std::int32_t) -> char16_t { return u'q'; }),
                 std::bad_alloc);
    EXPECT_EQ(Printable(text), expected);
  }
}

TEST(StringEditing, InsertClampsTheIndex) {
  struct Row {
    int index;
    const char* result;
  };
  // The index is clamped to 0 and the length, so 99 appends just as 4 does. In the empty string
  // below, 3 becomes 0.
  const Row rows[] = {{0, "xyGain"}, {2, "Gaxyin"}, {4, "Gainxy"}, {99, "Gainxy"}, {-5, "xyGain"}};
  for (const Row& row : rows) {
    YString text("Gain");
    text.Insert(row.index, YString("xy"));
    EXPECT_EQ(Printable(text), row.result) << row.index;
  }
  YString empty;
  empty.Insert(3, YString("Band 1 - "));
  EXPECT_EQ(Printable(empty), "Band 1 - ");
}

TEST(StringConversion, CharAndWideBuffers) {
  static const char abc[] = "abc";
  // The temporary YString is gone after this statement, but the buffer points at the static array
  // and stays valid. The flag adds a terminating zero, and sizes count bytes, so abc gives 4.
  const YBuffer borrowed = YString(abc).ToCharBuffer(true);
  EXPECT_TRUE(borrowed.IsExternal());
  EXPECT_EQ(borrowed.GetSize(), 4);
  EXPECT_EQ(borrowed.GetData(), reinterpret_cast<const std::uint8_t*>(abc));

  const YBuffer folded = Units(u"\u0100\u20AC").ToCharBuffer(true);
  ASSERT_EQ(folded.GetSize(), 3);
  EXPECT_FALSE(folded.IsExternal());
  // U+0100 folds to its base letter A, 0x41, while U+20AC leaves its low byte 0xAC.
  EXPECT_EQ(folded.GetData()[0], 0x41);
  EXPECT_EQ(folded.GetData()[1], 0xAC);
  EXPECT_EQ(folded.GetData()[2], 0);

  const YString wide = Units(u"h\u00E9");
  // This buffer points into the string's own units, so wide must outlive it. Two units without a
  // zero take 4 bytes.
  const YBuffer inPlace = wide.ToWideBuffer(false);
  EXPECT_TRUE(inPlace.IsExternal());
  EXPECT_EQ(inPlace.GetSize(), 4);
  EXPECT_EQ(reinterpret_cast<const char16_t*>(inPlace.GetData()), wide.GetUnits());

  // A borrowed byte cannot serve as a 16-bit unit, so it is converted: one unit plus the zero,
  // again 4 bytes.
  const YBuffer widened = YString("\xE9").ToWideBuffer(true);
  ASSERT_EQ(widened.GetSize(), 4);
  EXPECT_EQ(reinterpret_cast<const char16_t*>(widened.GetData())[0], 0xE9);
  EXPECT_EQ(reinterpret_cast<const char16_t*>(widened.GetData())[1], 0);
}

TEST(StringConversion, StringToDouble) {
  struct Row {
    YString text;
    double expected;
  };
  // Comma and point both serve as the decimal mark, and the number ends at the first unit that
  // cannot continue it: in 1,234.5 the comma is the mark, so the point ends the number at 1.234.
  // Leading white space is skipped, a text without a number gives 0, and 1e400 overflows to
  // HUGE_VAL.
  const Row rows[] = {
      {"", 0},           {" 2,5e3", 2500},      {"1,234.5", 1.234}, {"1,5", 1.5},     {"-0.25x", -0.25},
      {"abc", 0},        {Units(u"\t7.5"), 7.5}, {Units(u"3,25"), 3.25}, {Units(u"4\u00E9"), 4}, {"1e400", HUGE_VAL},
  };
  for (const Row& row : rows) EXPECT_DOUBLE_EQ(StringToDouble(row.text), row.expected) << Printable(row.text);
  // Texts of 62 to 65 units around the short buffer's size, a comma in each, and a long one.
  for (const std::int32_t length : {62, 63, 64, 65, 300}) {
    std::u16string units(static_cast<std::size_t>(length), u'0');
    // The digits that count stand at the very end, so a text cut short by one unit would give 0.7
    // instead of 0.75.
    units[length - 3] = u',';
    units[length - 2] = u'7';
    units[length - 1] = u'5';
    EXPECT_DOUBLE_EQ(StringToDouble(Units(units.c_str())), 0.75) << length;
  }
}

TEST(StringConversion, StringToDoubleIgnoresTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string saved = previous != nullptr ? previous : "C";
  // The second locale is tried only if the first is not installed. When both calls fail nothing
  // has changed, so the skip needs no restore.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  // Under a decimal comma strtod would stop at the point and return 0. A failed EXPECT does not
  // leave the test, so the process-wide locale is still restored for later tests.
  EXPECT_DOUBLE_EQ(StringToDouble("0.25"), 0.25);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(StringStorageThreads, CopyingAndDestroyingASharedBlockFromManyThreads) {
  // 500 units exceed the inline room of both string sizes used below, so each copy and each
  // destruction changes the shared count.
  const YString shared = Wide(500);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&shared] {
      for (int i = 0; i < 2000; ++i) {
        YString copy(shared);
        YShortString shortCopy(copy);
        // Every hundredth round detaches copy while shortCopy still holds the block, so detaching
        // runs against the copying in other threads.
        if (i % 100 == 0) copy.Append(u'!');
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // After the joins all temporary owners are gone. A lost count update would leave a number other
  // than 1, and a write into shared units would show in the text.
  EXPECT_EQ(shared.GetReferenceCount(), 1);
  EXPECT_EQ(shared, Wide(500));
}

}  // namespace
