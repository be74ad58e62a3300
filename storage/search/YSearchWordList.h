#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"
#include "foundation/text/YTextSearch.h"

// A prepared search over descriptive texts (preset names and infos): groups of words, where a text
// matches when every word of at least one group occurs in it. No groups, or a group without words,
// match every text.
class YSearchWordList {
 public:
  // Opens a new group; words go into the last group opened.
  void AddGroup() { groups.emplace_back(); }
  // Opens the first group when there is none yet.
  void AddWord(const YString& word, bool caseSensitive);

  // Replaces the groups by those of a search text: groups are separated by "|", the words of a
  // group by "&". A group without words is left out; an empty word stays and matches every text.
  // Words are found without regard to case or accents.
  void Parse(const YString& text);
  void Clear() { groups.clear(); }
  std::int32_t GetGroupCount() const { return static_cast<std::int32_t>(groups.size()); }
  std::int32_t GetWordCount(std::int32_t group) const { return static_cast<std::int32_t>(groups.at(static_cast<std::size_t>(group)).size()); }

  bool Matches(const YString& text) const;

 private:
  std::vector<std::vector<YTextSearch>> groups;
};
