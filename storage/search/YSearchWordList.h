#pragma once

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

  bool Matches(const YString& text) const;

 private:
  std::vector<std::vector<YTextSearch>> groups;
};
