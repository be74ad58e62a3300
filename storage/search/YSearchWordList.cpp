#include "storage/search/YSearchWordList.h"

void YSearchWordList::AddWord(const YString& word, bool caseSensitive) {
  if (groups.empty()) AddGroup();
  groups.back().emplace_back(word, caseSensitive);
}

bool YSearchWordList::Matches(const YString& text) const {
  if (groups.empty()) return true;
  for (const std::vector<YTextSearch>& group : groups) {
    bool all = true;
    for (const YTextSearch& word : group) {
      if (word.Find(text, 0) < 0) {
        all = false;
        break;
      }
    }
    if (all) return true;
  }
  return false;
}
