#include "storage/search/YSearchWordList.h"

#include "foundation/text/YStringList.h"

void YSearchWordList::AddWord(const YString& word, bool caseSensitive) {
  if (groups.empty()) AddGroup();
  groups.back().emplace_back(word, caseSensitive);
}

void YSearchWordList::Parse(const YString& text) {
  Clear();
  YStringList alternatives;
  text.Split(u'|', alternatives);
  for (std::int32_t i = 0; i < alternatives.GetCount(); ++i) {
    YStringList words;
    alternatives[i].Split(u'&', words);
    if (words.GetCount() == 0) continue;
    AddGroup();
    for (std::int32_t w = 0; w < words.GetCount(); ++w) groups.back().emplace_back(words[w], false);
  }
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
