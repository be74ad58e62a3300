#include "host/vst3/YVST3ParameterList.h"

#include <cstring>

#include "host/vst3/VST3Text.h"

void YVST3ParameterList::Clear() {
  entries.clear();
  positions.clear();
}

void YVST3ParameterList::Reserve(std::int32_t count) { entries.reserve(static_cast<std::size_t>(count)); }

void YVST3ParameterList::Add(vst3::ParamID id, const YString& title, std::int32_t stepCount, double defaultValue,
                             std::int32_t flags) {
  const auto position = static_cast<std::int32_t>(entries.size());
  // An id listed again is found at its last place: the map is read first.
  if (id == static_cast<vst3::ParamID>(position)) {
    if (!positions.empty()) positions.erase(id);
  } else {
    positions[id] = position;
  }
  Entry& entry = entries.emplace_back();
  std::memset(&entry.info, 0, sizeof(entry.info));
  entry.info.id = id;
  WriteVST3Text(entry.info.title, 128, title);
  entry.info.stepCount = stepCount;
  entry.info.defaultNormalizedValue = defaultValue;
  entry.info.unitId = vst3::kRootUnitId;
  entry.info.flags = flags;
  entry.value = defaultValue;
}

vst3::ParameterInfo* YVST3ParameterList::GetInfo(std::int32_t index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &entries[static_cast<std::size_t>(index)].info;
}

auto YVST3ParameterList::Find(vst3::ParamID id) -> Entry* {
  if (const auto found = positions.find(id); found != positions.end()) {
    return &entries[static_cast<std::size_t>(found->second)];
  }
  return id < entries.size() && entries[id].info.id == id ? &entries[id] : nullptr;
}

vst3::ParameterInfo* YVST3ParameterList::FindInfo(vst3::ParamID id) {
  Entry* entry = Find(id);
  return entry != nullptr ? &entry->info : nullptr;
}

bool YVST3ParameterList::SetValue(vst3::ParamID id, double value) {
  Entry* entry = Find(id);
  if (entry == nullptr) return false;
  entry->value = value;
  return true;
}
