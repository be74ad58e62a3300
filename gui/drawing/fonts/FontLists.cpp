/*
 * Orders a font list and finds entries in it by binary search, so a list must have gone through
 * SortFontList before FindInFontList reads it.
 */
#include "gui/drawing/fonts/FontLists.h"

#include <algorithm>

void SortFontList(FontList& list) {
  // Stable, so files with equal names and styles keep the order they were added in, and the first
  // of them is the one found.
  std::stable_sort(list.begin(), list.end(),
                   [](const std::unique_ptr<YFontDescription>& a, const std::unique_ptr<YFontDescription>& b) {
                     const std::int32_t names = a->FaceName.CompareNoCase(b->FaceName);
                     if (names != 0) return names < 0;
                     if (a->Italic != b->Italic) return !a->Italic;
                     return !a->Bold && b->Bold;
                   });
}

const YFontDescription* FindInFontList(const FontList& list, const YString& name, bool bold, bool italic,
                                       bool allowOtherStyle, bool& nameFound) {
  const auto first = std::lower_bound(list.begin(), list.end(), name,
                                      [](const std::unique_ptr<YFontDescription>& entry, const YString& key) {
                                        return entry->FaceName.CompareNoCase(key) < 0;
                                      });
  nameFound = first != list.end() && (*first)->FaceName.CompareNoCase(name) == 0;
  if (!nameFound) return nullptr;
  for (auto entry = first; entry != list.end() && (*entry)->FaceName.CompareNoCase(name) == 0; ++entry) {
    if ((*entry)->Bold == bold && (*entry)->Italic == italic) return entry->get();
  }
  // The first of a name is its plainest: with regular, bold and italic entries, a bold italic
  // request gets the regular one.
  return allowOtherStyle ? first->get() : nullptr;
}
