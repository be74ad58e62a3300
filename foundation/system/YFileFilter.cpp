/*
 * Decides by extension whether a file name belongs to a named filter. A filter splits and sorts
 * its patterns once, so that a lookup can cut the extension off a name and search for it by
 * halving; a list asks its filters in order until one accepts. The predefined lists share one
 * function-local static, built on first access.
 */
#include "foundation/system/YFileFilter.h"

YString FileNameExtension(const YString& path) {
  std::int32_t start = 0;
  for (std::int32_t index = path.GetLength() - 1; index >= 0; --index) {
    if (path[index] == u'\\') {
      start = index + 1;
      break;
    }
  }
  // A backslash found above sets start to at least 1, so 0 here means there was none.
  if (start == 0) {
    for (std::int32_t index = path.GetLength() - 1; index >= 0; --index) {
      if (path[index] == u'/') {
        start = index + 1;
        break;
      }
    }
  }
  // Stopping at start keeps a folder's point out: "v1.2/readme" has an empty extension.
  for (std::int32_t index = path.GetLength() - 1; index >= start; --index) {
    if (path[index] == u'.') return path.Mid(index + 1, path.GetLength() - index - 1);
  }
  return YString();
}

YFileFilter::YFileFilter(const YString& name, const YString& patternText) : name(name) {
  if (patternText.IsEmpty()) return;
  patternText.Split(u';', patterns);
  // The search in Accepts relies on this order.
  patterns.SortNoCase();
}

bool YFileFilter::Accepts(const YString& fileName) const {
  if (patterns.GetCount() == 0) return true;
  return YStringList::FindSortedNoCase(0, patterns.GetCount() - 1, patterns, FileNameExtension(fileName)) >= 0;
}

void YFileFilterList::Add(const YString& name, const YString& patternText) {
  auto filter = std::make_unique<YFileFilter>(name, patternText);
  if (items.size() == items.capacity()) items.reserve(items.size() + 1);
  items.push_back(std::move(filter));
}

bool YFileFilterList::Matches(const YString& fileName) const {
  for (const auto& filter : items) {
    if (filter->Accepts(fileName)) return true;
  }
  return false;
}

void YFileFilterList::RemoveAll(bool detach, bool freeStorage) {
  if (detach) {
    // Releasing gives up each filter undeleted, so clear() then destroys only null pointers.
    for (auto& filter : items) static_cast<void>(filter.release());
  }
  items.clear();
  if (freeStorage) items.shrink_to_fit();
}

namespace {

struct PredefinedFilterLists {
  YFileFilterList audio;
  YFileFilterList image;
  YFileFilterList text;

  PredefinedFilterLists() {
    audio.Add("Audio files", "wav;rf64;yaf;aif;aiff;mp3;flac");
    image.Add("Image files", "png;jpg;jpeg;tga;yimg");
    text.Add("Text files", "txt;rtf;doc;pdf");
  }
};

PredefinedFilterLists& PredefinedLists() {
  static PredefinedFilterLists lists;
  return lists;
}

}  // namespace

const YFileFilterList& AudioFileFilters() { return PredefinedLists().audio; }
const YFileFilterList& ImageFileFilters() { return PredefinedLists().image; }
const YFileFilterList& TextFileFilters() { return PredefinedLists().text; }

void BuildPredefinedFileFilters() { PredefinedLists(); }

void ClearPredefinedFileFilters() {
  // If nothing has used the lists yet, this call builds them first. They stay empty afterwards,
  // because the static is constructed only once.
  PredefinedLists().text.Clear();
  PredefinedLists().image.Clear();
  PredefinedLists().audio.Clear();
}
