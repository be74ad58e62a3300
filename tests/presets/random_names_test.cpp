#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "ManagerFixture.h"
#include "foundation/math/SharedRandomState.h"
#include "presets/manager/RandomPresetNames.h"
#include "support/ExpectException.h"

namespace {

// The word a draw picks, worked out on the text: the line after the one the position falls in
// (after the last line, the first).
std::string ExpectedWord(const std::string& text, std::uint64_t state) {
  const std::uint32_t drawn = NextRandom48(state);
  const std::uint32_t position = drawn < text.size() ? drawn : std::uint32_t(drawn % text.size());
  const std::size_t end = text.find('\n', position);
  // From the last line the draw goes on at the first.
  const std::size_t start = end == std::string::npos || end + 1 >= text.size() ? 0 : end + 1;
  std::string word = text.substr(start, text.find('\n', start) - start);
  while (!word.empty() && std::uint8_t(word.back()) <= 32) word.pop_back();
  while (!word.empty() && std::uint8_t(word.front()) <= 32) word.erase(word.begin());
  return word;
}

class RandomNames : public ManagerTest {
 protected:
  void WriteList(std::int32_t list, const std::string& text) const {
    userRoot.Write(User("WORDLIST" + std::to_string(list) + ".txt"), text);
  }
};

// Every draw gives a word: one that falls in the last line goes on at the first line.
TEST_F(RandomNames, DrawsFollowTheSharedStateAndEveryDrawGivesAWord) {
  const std::string text = "first\nalpha\r\n  beta  \ngamma\ndelta\n";
  WriteList(1, text);
  std::set<std::string> drawn;
  for (std::uint64_t seed = 1; seed < 400; seed += 7) {
    SharedRandomState.store(seed * 2654435761u);
    const std::string expected = ExpectedWord(text, SharedRandomState.load());
    const std::string word = Printable(DrawRandomWord(1));
    EXPECT_EQ(word, expected) << seed;
    drawn.insert(word);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"first", "alpha", "beta", "gamma", "delta"}));
  // A position in the last line ("delta\n" at 28 to 33), its first byte and its line feed too.
  for (std::uint32_t position : {28u, 33u}) {
    std::uint64_t seed = 1;
    for (std::uint64_t state = seed; NextRandom48(state) % text.size() != position; state = ++seed) {
    }
    SharedRandomState.store(seed);
    EXPECT_EQ(Printable(DrawRandomWord(1)), "first") << position;
  }
}

TEST_F(RandomNames, ListsThatCannotGiveAWord) {
  WriteList(1, "only line\n");
  for (std::uint64_t seed : {1u, 99u, 123456u}) {
    SharedRandomState.store(seed);
    EXPECT_EQ(Printable(DrawRandomWord(1)), "only line") << "a list of one line gives that line";
  }
  WriteList(1, "");
  ExpectYException([] { DrawRandomWord(1); }, "Could not load a line from stream.", kErrorStreamData);
  EXPECT_THROW(DrawRandomWord(2), YException) << "a missing list fails to open";
}

TEST_F(RandomNames, NamesJoinListOneBeforeListTwo) {
  struct Row {
    const char* first;
    const char* second;
    const char* name;
  };
  const Row rows[] = {
      {"BRIGHT", "Pad", "Bright pad"},
      {"\xc4ther", "Pad", "\xc4ther pad"},
      {"soft", "\xc9LAN", "Soft \xc9lan"},
      {"   ", "Pad", " pad"},
      {"Warm", " ", "Warm "},
  };
  for (const Row& row : rows) {
    // Lists whose every draw gives the same line: a header and the word repeated.
    std::string one = "header\n";
    std::string two = "header\n";
    for (std::int32_t i = 0; i < 64; ++i) {
      one += std::string(row.first) + "\n";
      two += std::string(row.second) + "\n";
    }
    one += std::string(row.first) + "\n" + std::string(row.first) + "\n";
    two += std::string(row.second) + "\n" + std::string(row.second) + "\n";
    WriteList(1, one);
    WriteList(2, two);
    // A state whose two draws both land before the last line of each list (which goes on at the
    // header).
    for (std::uint64_t seed = 1;; ++seed) {
      std::uint64_t state = seed;
      const bool secondFits = ExpectedWord(two, state) != "header";
      NextRandom48(state);
      if (secondFits && ExpectedWord(one, state) != "header") {
        SharedRandomState.store(seed);
        break;
      }
    }
    EXPECT_EQ(Printable(MakeRandomPresetName()), Printable(YString::FromLatin1(row.name))) << row.name;
  }
}

TEST_F(RandomNames, TheUserCopyWinsOverTheSharedOne) {
  sharedRoot.Write(User("WORDLIST1.txt"), "h\nshared\nshared\n");
  EXPECT_EQ(GetWordListPath(1), sharedRoot.Path(User("WORDLIST1.txt")));
  WriteList(1, "h\nown\nown\n");
  EXPECT_EQ(GetWordListPath(1), userRoot.Path(User("WORDLIST1.txt")));
}

TEST_F(RandomNames, TheInstalledListsGiveNames) {
  for (std::int32_t list : {1, 2}) {
    const std::string name = "WORDLIST" + std::to_string(list) + ".txt";
    std::ifstream in(std::string(KELVORY_SOURCE_DIR) + "/tools/word_lists/" + name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::int32_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_GE(lines, 280) << name;
    sharedRoot.Write(User(name), text);
  }
  std::set<std::string> names;
  SharedRandomState.store(7);
  for (std::int32_t i = 0; i < 50; ++i) names.insert(Printable(MakeRandomPresetName()));
  EXPECT_GT(names.size(), 40u);
  for (const std::string& name : names) {
    EXPECT_EQ(std::count(name.begin(), name.end(), ' '), 1) << name;
    EXPECT_TRUE(name[0] >= 'A' && name[0] <= 'Z') << name;
  }
}

}  // namespace
