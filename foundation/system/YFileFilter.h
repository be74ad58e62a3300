#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/YString.h"
#include "foundation/system/YFileNameFilter.h"
#include "foundation/text/YStringList.h"

// A named set of file extensions ("Audio files": wav, aif, ...), without points, sorted so that a
// lookup is one binary search. Extensions compare with accents and ASCII case folded.
class YFileFilter {
 public:
  // The pattern text lists the extensions separated by ';'; an empty one accepts every file.
  YFileFilter(const YString& name, const YString& patternText);

  const YString& GetName() const { return name; }
  const YStringList& GetPatterns() const { return patterns; }
  // Only the last extension counts: d.wav.txt is a txt file. A file without extension matches only
  // a filter without patterns.
  bool Accepts(const YString& fileName) const;

 private:
  YString name;
  YStringList patterns;
};

// Filters taken together: a file matches when any one of them accepts it.
class YFileFilterList final : public YFileNameFilter {
 public:
  YFileFilterList() = default;
  YFileFilterList(const YFileFilterList&) = delete;
  YFileFilterList& operator=(const YFileFilterList&) = delete;
  ~YFileFilterList() override { Clear(); }

  // Lists are built once and kept, so the array grows by exactly one entry.
  void Add(const YString& name, const YString& patternText);
  bool Matches(const YString& fileName) const override;
  // With detach the filters are only forgotten (their owner is somebody else then); with
  // freeStorage the array goes too.
  void RemoveAll(bool detach, bool freeStorage);
  void Clear() { RemoveAll(false, true); }

  std::int32_t GetCount() const { return static_cast<std::int32_t>(items.size()); }
  std::int32_t GetCapacity() const { return static_cast<std::int32_t>(items.capacity()); }
  const YFileFilter& operator[](std::int32_t index) const { return *items[static_cast<std::size_t>(index)]; }

 private:
  std::vector<std::unique_ptr<YFileFilter>> items;
};

// The text after the last '.' of the file name (the part after the last '\', or when there is none
// the last '/'); a point in the first unit counts, so ".profile" has the extension "profile".
YString FileNameExtension(const YString& path);

// The predefined lists, one filter each: "Audio files" (wav;rf64;yaf;aif;aiff;mp3;flac), "Image
// files" (png;jpg;jpeg;tga;yimg) and "Text files" (txt;rtf;doc;pdf). The core start-up builds them
// at load and empties them at unload.
const YFileFilterList& AudioFileFilters();
const YFileFilterList& ImageFileFilters();
const YFileFilterList& TextFileFilters();
void BuildPredefinedFileFilters();
void ClearPredefinedFileFilters();
