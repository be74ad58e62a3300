/*
 * Keeps parameter descriptions in compact entries and expands one into the host's record on
 * request. Titles lie in one shared run that entries address by start and length, so a rename
 * leaves dead units behind until SetTitle packs the run. Find, Describe and SetTitle take no lock
 * themselves and rely on the public calls to hold it.
 */
#include "host/vst3/YVST3ParameterList.h"

#include <algorithm>
#include <cstring>

#include "foundation/threads/YLocker.h"

namespace {

// A host's title field holds 128 units with the terminating zero.
constexpr std::int32_t kTitleUnits = 127;

}  // namespace

void YVST3ParameterList::Clear() {
  YLocker locker(&lock);
  entries.clear();
  titles.clear();
  unreadUnits = 0;
  positions.clear();
}

void YVST3ParameterList::Reserve(std::int32_t count) {
  YLocker locker(&lock);
  entries.reserve(static_cast<std::size_t>(count));
}

void YVST3ParameterList::Add(vst3::ParamID id, const YString& title, std::int32_t stepCount, double defaultValue,
                             std::int32_t flags) {
  YLocker locker(&lock);
  // With id 3 at position 3 and again at 7, the map gets 3 -> 7 and hides the first. With id 5 at
  // position 2 and again at 5, the old mapping must go, or Find would still answer 2.
  const auto position = static_cast<std::int32_t>(entries.size());
  // An id listed again is found at its last place: the map is read first.
  if (id == static_cast<vst3::ParamID>(position)) {
    if (!positions.empty()) positions.erase(id);
  } else {
    positions[id] = position;
  }
  // The entry has to be in the list before SetTitle, whose packing visits only listed entries. Its
  // length of 0 adds no unread units.
  Entry& entry = entries.emplace_back(Entry{id, stepCount, flags, 0, defaultValue, 0});
  SetTitle(entry, title);
}

std::int32_t YVST3ParameterList::GetCount() {
  YLocker locker(&lock);
  return static_cast<std::int32_t>(entries.size());
}

void YVST3ParameterList::SetTitle(Entry& entry, const YString& title) {
  unreadUnits += static_cast<std::size_t>(entry.titleLength);
  entry.titleLength = std::min(title.GetLength(), kTitleUnits);
  entry.titleStart = static_cast<std::uint32_t>(titles.size());
  for (std::int32_t i = 0; i < entry.titleLength; ++i) titles.push_back(title[i]);
  // Packs once more than half the run is unread. Renaming a lone 10-unit title to another 10 gives
  // 10 unread of 20 and stays; the next such rename gives 20 of 30 and packs to 10.
  if (2 * unreadUnits <= titles.size()) return;
  std::vector<char16_t> packed;
  packed.reserve(titles.size() - unreadUnits);
  for (Entry& kept : entries) {
    const auto start = static_cast<std::uint32_t>(packed.size());
    packed.insert(packed.end(), titles.begin() + kept.titleStart, titles.begin() + kept.titleStart + kept.titleLength);
    kept.titleStart = start;
  }
  titles.swap(packed);
  unreadUnits = 0;
}

void YVST3ParameterList::Describe(const Entry& entry, vst3::ParameterInfo& info) const {
  // Also terminates the title, since at most 127 of its units are copied over the zeros.
  std::memset(&info, 0, sizeof(info));
  info.id = entry.id;
  std::copy_n(titles.begin() + entry.titleStart, entry.titleLength, info.title);
  info.stepCount = entry.stepCount;
  info.defaultNormalizedValue = entry.defaultValue;
  info.unitId = vst3::kRootUnitId;
  info.flags = entry.flags;
}

bool YVST3ParameterList::GetInfo(std::int32_t index, vst3::ParameterInfo& info) {
  YLocker locker(&lock);
  if (index < 0 || index >= static_cast<std::int32_t>(entries.size())) return false;
  Describe(entries[static_cast<std::size_t>(index)], info);
  return true;
}

// The pointer holds only under the lock, as a later Add may move the entries.
auto YVST3ParameterList::Find(vst3::ParamID id) const -> const Entry* {
  if (const auto found = positions.find(id); found != positions.end()) {
    return &entries[static_cast<std::size_t>(found->second)];
  }
  // The id at that position is compared because a row there may carry a different id.
  return id < entries.size() && entries[id].id == id ? &entries[id] : nullptr;
}

bool YVST3ParameterList::FindInfo(vst3::ParamID id, vst3::ParameterInfo& info) {
  YLocker locker(&lock);
  const Entry* entry = Find(id);
  if (entry == nullptr) return false;
  Describe(*entry, info);
  return true;
}

bool YVST3ParameterList::Contains(vst3::ParamID id) {
  YLocker locker(&lock);
  return Find(id) != nullptr;
}

void YVST3ParameterList::Rename(std::int32_t index, const YString& title, std::int32_t stepCount) {
  YLocker locker(&lock);
  if (index < 0 || index >= static_cast<std::int32_t>(entries.size())) return;
  Entry& entry = entries[static_cast<std::size_t>(index)];
  SetTitle(entry, title);
  entry.stepCount = stepCount;
}
