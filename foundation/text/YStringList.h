#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// A growable array of strings: the patterns of a file-type filter, the files of a listing, the
// fonts of the system, favourite paths, preset names. Entries are stored contiguously with no
// inline room in the list itself; the array grows in powers of two and sorting moves entries
// without copying or re-counting any text.
class YStringList {
 public:
  // The order of two entries, the earlier one first: positive puts the second entry first.
  using Comparison = std::int32_t (*)(const YString& first, const YString& second);

  YStringList() = default;
  YStringList(YStringList&& other) noexcept;
  YStringList& operator=(YStringList&& other) noexcept;
  YStringList(const YStringList&) = delete;
  YStringList& operator=(const YStringList&) = delete;
  ~YStringList() { Clear(); }

  std::int32_t GetCount() const { return count; }
  std::int32_t GetCapacity() const { return capacity; }
  YString& operator[](std::int32_t index) { return entries[index]; }
  const YString& operator[](std::int32_t index) const { return entries[index]; }

  // Appends a copy by the string copy rule (a block is shared, a borrowed text stays borrowed).
  void Add(const YString& text);
  // Inserts a copy at index, clamped to 0..count; returns the index used. Grows as Add does.
  std::int32_t InsertAt(std::int32_t index, const YString& text);
  // Inserts a copy into a list kept in CompareNoCase order and returns its index: before the
  // first equal entry in lists of up to 7, behind an equal last entry in longer ones.
  std::int32_t InsertSorted(const YString& text);
  // The list as a set in CompareNoCase order: true when an equal text is there already (nothing
  // changes), else a copy goes to its sorted place and the result is false.
  bool AddSortedUnique(const YString& text);
  // Releases every entry and frees the array.
  void Clear();
  // Raises "Index out of range." for an index outside the list, changing nothing. A caller that
  // wants to keep the text moves it out of the entry first. With shrink set the array is fitted
  // to the count that remains.
  void RemoveAt(std::int32_t index, bool shrink = false);
  YString Join(const YString& separator) const;
  // The entries one after the other, nothing between them.
  YString Concatenate() const { return Join(YString()); }
  // How alike two lists of words are, higher meaning more alike: a parameter name read from an
  // old preset goes to the current name whose words score best. When every word of one list
  // occurs in the other (accents folded, case kept), the score is 2147483647 less the number of
  // words left over on the side with more of them; otherwise each run of r words that agree
  // position by position (accents and case folded) adds (128 r)^2, and each other pair of words
  // the length of their exact common prefix.
  std::int32_t MatchScore(const YStringList& other) const;
  // The number of words of a that equal at least one word of b (accents folded, case kept); a
  // word of a counts once however many words of b it equals.
  static std::int32_t CountMatchingWords(const YStringList& a, const YStringList& b);

  // Stable bottom-up merge sorts: equal entries keep their order.
  void Sort(Comparison compare);
  void SortNoCase();
  // Binary search of entries first..last (inclusive) of a list sorted by SortNoCase; the index of
  // an entry equal to key under CompareNoCase, or -1. The range is clipped to the list.
  static std::int32_t FindSortedNoCase(std::int32_t first, std::int32_t last, const YStringList& list,
                                       const YString& key);
  // Where text goes among entries first..last of a list in CompareNoCase order whose entry at last
  // sorts after it: first when that entry does not sort before it, an equal entry the bisection
  // meets, else the upper of the two neighbours it ends on with after set (the insertion place),
  // the lower without. -1 for an empty range; the range is clipped to the list.
  std::int32_t FindSortedPosition(std::int32_t first, std::int32_t last, const YString& text, bool after) const;

 private:
  void Reallocate(std::int32_t newCapacity);
  void GrowForOneMore();

  YString* entries = nullptr;
  std::int32_t capacity = 0;
  std::int32_t count = 0;
};
