#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/memory/YOwnedObjectSlot.h"

// A small open-addressed table of tagged objects, as attached objects carry one. A tag's probe
// sequence starts at the exclusive-or of its four bytes modulo the size and moves on by one; a tag
// of -1 marks a free entry, so tag 0 is a tag like any other. An entry deletes its object only
// when it owns it (kind 2 with the owned flag).
template <std::size_t Size>
class YAttachmentTable {
 public:
  enum Kind : std::int32_t { kFree = 0, kReference = 1, kOwned = 2 };
  static constexpr std::int32_t kFreeTag = -1;

  YAttachmentTable() = default;
  YAttachmentTable(const YAttachmentTable&) = delete;
  YAttachmentTable& operator=(const YAttachmentTable&) = delete;
  ~YAttachmentTable() {
    for (Entry& entry : entries) Free(entry);
  }

  static constexpr std::size_t HomeEntry(std::uint32_t tag) {
    return std::size_t((tag ^ (tag >> 8) ^ (tag >> 16) ^ (tag >> 24)) & 0xFF) % Size;
  }

  // The entry that holds the tag, or -1 after one pass over the whole table.
  std::int32_t Find(std::uint32_t tag) const {
    for (std::size_t step = 0; step < Size; ++step) {
      const std::size_t index = (HomeEntry(tag) + step) % Size;
      if (entries[index].tag == std::int32_t(tag)) return std::int32_t(index);
    }
    return -1;
  }

  YOwnedObjectSlot::Object* Get(std::uint32_t tag) const {
    const std::int32_t index = Find(tag);
    return index < 0 ? nullptr : entries[std::size_t(index)].object;
  }

  // Stores the object in the first entry along the tag's sequence that holds the tag or is free,
  // deleting an owned object it replaces. False, storing nothing, when every entry holds another
  // tag; an object handed over as owned is then the caller's still.
  bool Insert(std::uint32_t tag, YOwnedObjectSlot::Object* object, Kind kind, bool owned) {
    std::int32_t index = Find(tag);
    for (std::size_t step = 0; index < 0 && step < Size; ++step) {
      const std::size_t candidate = (HomeEntry(tag) + step) % Size;
      if (entries[candidate].tag == kFreeTag) index = std::int32_t(candidate);
    }
    if (index < 0) return false;
    Entry& entry = entries[std::size_t(index)];
    if (entry.object != object) Free(entry);
    entry.tag = std::int32_t(tag);
    entry.kind = kind;
    entry.object = object;
    entry.owned = owned && kind == kOwned;
    return true;
  }

  // Frees the tag's entry, deleting its object when the entry owns it.
  void Release(std::uint32_t tag) {
    const std::int32_t index = Find(tag);
    if (index >= 0) Free(entries[std::size_t(index)]);
  }

  // Frees the tag's entry and hands its object back without deleting it.
  YOwnedObjectSlot::Object* Take(std::uint32_t tag) {
    const std::int32_t index = Find(tag);
    if (index < 0) return nullptr;
    Entry& entry = entries[std::size_t(index)];
    YOwnedObjectSlot::Object* object = entry.object;
    entry = {};
    return object;
  }

 private:
  struct Entry {
    std::int32_t tag = kFreeTag;
    std::int32_t kind = kFree;
    YOwnedObjectSlot::Object* object = nullptr;
    bool owned = false;
  };

  static void Free(Entry& entry) {
    if (entry.kind == kOwned && entry.owned) delete entry.object;
    entry = {};
  }

  std::array<Entry, Size> entries{};
};
