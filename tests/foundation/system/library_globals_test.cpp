/*
 * Exercises the one YLibraryGlobals object of the process: named texts that refer to each other in
 * triple braces, start and stop steps registered per member, and code page data that is released
 * and built again on demand. All tests work on the same object, so the fixture stops it and drops
 * the embedded table after each one. Registered steps survive that, so the tests that add them
 * also take them away.
 */
#include "foundation/system/YLibraryGlobals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/YCodePageCodec.h"
#include "foundation/text/YTextCodec.h"
#include "support/StringPrinting.h"

namespace {

// Records the order of the steps. The functions are static so that they can be registered as plain
// function pointers, and the record is shared, so each test clears it before it starts the
// globals.
struct Steps {
  static std::vector<std::string> calls;
  static void Start() { calls.push_back("start"); }
  static void Stop() { calls.push_back("stop"); }
};
std::vector<std::string> Steps::calls;

class LibraryGlobals : public ::testing::Test {
 protected:
  void TearDown() override {
    YLibraryGlobals::Get().Stop();
    YLibraryGlobals::Get().SetEmbeddedTexts(nullptr);
  }
};

TEST_F(LibraryGlobals, TextReferencesAreExpandedAndEndAtTheirDepthLimit) {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  // Outer expands in two rounds: "<{{{Middle}}}>" becomes "<m{{{Inner}}}m>" and then "<mim>". A
  // reference to an unknown name vanishes, which turns "a{{{Nobody}}}b" into "ab", and one that is
  // never closed stays as written.
  const char* const texts[][2] = {
      {"Outer", "<{{{Middle}}}>"}, {"Middle", "m{{{Inner}}}m"}, {"Inner", "i"},   {"Unknown", "a{{{Nobody}}}b"},
      {"Self", "s{{{Self}}}"},     {"Ping", "p{{{Pong}}}"},     {"Pong", "q{{{Ping}}}"}, {"Open", "x{{{y"},
  };
  for (const auto& text : texts) globals.SetText(YString::Literal(text[0]), YString::Literal(text[1]));
  struct Row {
    const char* name;
    std::string expected;
  };
  // Levels 0 to 32 are expanded; the reference inside the 33rd text is removed.
  std::string pingPong;
  // Ping and Pong refer to each other, so the letters alternate. Level 32 is even, so the text
  // also ends in "p", with 17 of them against 16 "q".
  for (int level = 0; level <= YLibraryGlobals::kTextReferenceDepth; ++level) pingPong += level % 2 == 0 ? "p" : "q";
  const Row rows[] = {
      {"Outer", "<mim>"},   {"OUTER", "<mim>"}, {"Unknown", "ab"},  {"Absent", ""},
      {"Self", std::string(YLibraryGlobals::kTextReferenceDepth + 1, 's')}, {"Ping", pingPong},
      {"Open", "x{{{y"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Printable(globals.GetText(YString::Literal(row.name))), row.expected) << row.name;
  }

  // Outer is not set again, yet its result changes, because references are resolved at each lookup
  // and not when a text is stored.
  globals.SetText("Inner", "I");
  EXPECT_EQ(Printable(globals.GetText("Outer")), "<mIm>") << "a name set again replaces its text";
  globals.Stop();
  EXPECT_EQ(Printable(globals.GetText("Outer")), "") << "stopping empties the texts";
}

TEST_F(LibraryGlobals, StartLoadsTheEmbeddedTextsOnceAndRunsTheRegisteredStartSteps) {
  // The pair of null pointers ends the table. One appears twice, and the reference in Two must see
  // the later text.
  static const YEmbeddedText table[] = {{"One", "1"}, {"Two", "2{{{One}}}"}, {"One", "uno"}, {nullptr, nullptr}};
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  globals.SetEmbeddedTexts(table);
  globals.RegisterMember(YGlobalsMember::kFontFaces, {Steps::Start, Steps::Stop, nullptr});
  Steps::calls.clear();
  globals.Start();
  // A second start while running does nothing, so the record below holds a single "start".
  globals.Start();
  EXPECT_TRUE(globals.IsRunning());
  EXPECT_EQ(Printable(globals.GetText("Two")), "2uno") << "a later pair of the same name wins";
  globals.Stop();
  EXPECT_FALSE(globals.IsRunning());
  EXPECT_EQ(Steps::calls, (std::vector<std::string>{"start", "stop"}));
  // An empty set of steps replaces the registered one; otherwise a later Start in this program
  // would call Steps again.
  globals.RegisterMember(YGlobalsMember::kFontFaces, {});
}

// A thread reading ahead ends before any member it reads with stops.
TEST_F(LibraryGlobals, ReadsAheadStopBeforeTheMembers) {
  struct Order {
    static void Reads() { Steps::calls.push_back("reads"); }
  };
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  // A null start step is skipped, so the record holds only the two stops.
  globals.RegisterMember(YGlobalsMember::kFontFaces, {nullptr, Steps::Stop, nullptr});
  globals.RegisterMember(YGlobalsMember::kReadsAhead, {nullptr, Order::Reads, nullptr});
  Steps::calls.clear();
  globals.Start();
  globals.Stop();
  EXPECT_EQ(Steps::calls, (std::vector<std::string>{"reads", "stop"}));
  globals.RegisterMember(YGlobalsMember::kFontFaces, {});
  globals.RegisterMember(YGlobalsMember::kReadsAhead, {});
}

TEST_F(LibraryGlobals, ReleasedCodePagesAreFoundAndMappedAgain) {
  const YCodePageCodec& page = YCodePageCodec::Get(0);
  // The encoded bytes are not needed; the call makes the page build its reverse map.
  page.Encode(YString::FromLatin1("\xE4"), false);
  EXPECT_TRUE(page.HasReverseMap());
  YTextCodec::ReleaseCodePages();
  EXPECT_FALSE(page.HasReverseMap());
  EXPECT_FALSE(YTextCodec::HasCodePageNames());
  // The lookup brings the names back and returns the same object as before. A release drops the
  // derived tables but not the codecs, so references to them stay valid.
  EXPECT_EQ(&FindTextCodec("KOI8-R"), &page);
  EXPECT_TRUE(YTextCodec::HasCodePageNames());
  EXPECT_EQ(page.FindByte(u'Z'), 'Z');
  YLibraryGlobals::Get().Stop();
  EXPECT_FALSE(YTextCodec::HasCodePageNames());
  EXPECT_EQ(&FindTextCodec("koi8-r"), &page);
}

}  // namespace
