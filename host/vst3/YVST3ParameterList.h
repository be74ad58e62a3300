#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/text/YString.h"
#include "platform/vst3/VST3Controller.h"

// The controller's parameter container: the descriptions the host reads, in registration order,
// and the normalised value the host last set on each. The values of the plug-in itself live in
// its host parameter table; this list only describes them. Filled on the host's UI thread.
class YVST3ParameterList {
 public:
  void Clear();
  // Room for this many descriptions: a fill then moves none of the records it made.
  void Reserve(std::int32_t count);
  // A description with the title (cut to 127 units), no units and no short title.
  void Add(vst3::ParamID id, const YString& title, std::int32_t stepCount, double defaultValue, std::int32_t flags);
  std::int32_t GetCount() const { return static_cast<std::int32_t>(entries.size()); }
  // The description at a position of the list, null beyond it.
  vst3::ParameterInfo* GetInfo(std::int32_t index);
  vst3::ParameterInfo* FindInfo(vst3::ParamID id);
  // False for an id that is not registered.
  bool SetValue(vst3::ParamID id, double value);

 private:
  struct Entry {
    vst3::ParameterInfo info;
    double value;
  };

  // The entry of an id, null for none.
  Entry* Find(vst3::ParamID id);

  std::vector<Entry> entries;
  // The positions of the ids that are not their own position: the rows' ids are, the few after
  // them (bypass, MIDI controllers) are not, so thousands of rows cost no map nodes.
  std::unordered_map<vst3::ParamID, std::int32_t> positions;
};
