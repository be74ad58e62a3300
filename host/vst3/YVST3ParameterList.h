#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/text/YString.h"
#include "foundation/threads/YCriticalSection.h"
#include "platform/vst3/VST3Controller.h"

// The controller's parameter container: the descriptions the host reads, in registration order.
// The values of the plug-in itself live in its host parameter table; this list only describes
// them. A host's description record is 792 bytes, nearly all of it room for texts, and a product
// lists a thousand rows: each entry keeps its fields and the place of its title in one shared run
// of units, and the record is written when the host asks for it. Every call takes the list's lock.
class YVST3ParameterList {
 public:
  void Clear();
  // Room for this many descriptions: a fill then moves none of the records it made.
  void Reserve(std::int32_t count);
  // A description with the title (cut to 127 units), no units and no short title.
  void Add(vst3::ParamID id, const YString& title, std::int32_t stepCount, double defaultValue, std::int32_t flags);
  std::int32_t GetCount();
  // Writes the description at a position of the list; false beyond it.
  bool GetInfo(std::int32_t index, vst3::ParameterInfo& info);
  bool FindInfo(vst3::ParamID id, vst3::ParameterInfo& info);
  // False for an id that is not registered.
  bool Contains(vst3::ParamID id);
  // The title and step count at a position take new values; nothing beyond the list.
  void Rename(std::int32_t index, const YString& title, std::int32_t stepCount);

 private:
  struct Entry {
    vst3::ParamID id;
    std::int32_t stepCount;
    std::int32_t flags;
    std::uint32_t titleStart;
    double defaultValue;
    std::int32_t titleLength;
  };

  // The entry of an id, null for none.
  const Entry* Find(vst3::ParamID id) const;
  void Describe(const Entry& entry, vst3::ParameterInfo& info) const;
  // Places the title at the end of the run of units.
  void SetTitle(Entry& entry, const YString& title);

  YCriticalSection lock;
  std::vector<Entry> entries;
  // Every entry's title, one after another; a rename appends, and the run is packed again once
  // most of it is titles no entry reads.
  std::vector<char16_t> titles;
  std::size_t unreadUnits = 0;
  // The positions of the ids that are not their own position: the rows' ids are, the few after
  // them (bypass, MIDI controllers) are not, so thousands of rows cost no map nodes.
  std::unordered_map<vst3::ParamID, std::int32_t> positions;
};
