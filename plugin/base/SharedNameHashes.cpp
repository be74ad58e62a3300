/*
 * Keeps up to four finished name lists in one process-wide ring and hands them out as shared
 * pointers, so a list stays valid for its readers after its slot is reused. A list is filled
 * through Append before it goes to Keep; Find then reads it without the lock.
 */
#include "plugin/base/SharedNameHashes.h"

#include <cstring>
#include <mutex>

namespace {

struct KeptLists {
  static constexpr int kSlots = 4;
  std::mutex lock;
  std::shared_ptr<const SharedNameHashes> slots[kSlots];
  int oldest = 0;
};

// Destroyed with the library, so an unload leaves nothing behind.
KeptLists& Kept() {
  static KeptLists kept;
  return kept;
}

}  // namespace

std::shared_ptr<const SharedNameHashes> SharedNameHashes::For(std::int32_t count) {
  KeptLists& kept = Kept();
  const std::lock_guard<std::mutex> locker(kept.lock);
  for (const auto& list : kept.slots)
    if (list != nullptr && list->GetCount() == count) return list;
  return nullptr;
}

void SharedNameHashes::Keep(std::shared_ptr<const SharedNameHashes> list) {
  KeptLists& kept = Kept();
  const std::lock_guard<std::mutex> locker(kept.lock);
  for (auto& slot : kept.slots) {
    if (slot != nullptr && slot->GetCount() == list->GetCount()) {
      // The list replaced leaves with the parameter, after the lock.
      slot.swap(list);
      return;
    }
  }
  // No slot has this row count. Four different counts fill slots 0 to 3, and a fifth replaces slot
  // 0.
  kept.slots[kept.oldest].swap(list);
  kept.oldest = (kept.oldest + 1) % KeptLists::kSlots;
}

void SharedNameHashes::Append(const char* name, std::uint32_t hash) {
  offsets.push_back(static_cast<std::uint32_t>(texts.size()));
  // The zero byte is stored too, so the comparison in Find stops at the name's end: "ab" and "c"
  // start at 0 and 3.
  texts.append(name, std::strlen(name) + 1);
  hashes.push_back(hash);
}

bool SharedNameHashes::Find(std::int32_t row, const char* name, std::uint32_t& hash) const {
  if (row < 0 || row >= GetCount()) return false;
  const auto at = static_cast<std::size_t>(row);
  if (std::strcmp(texts.data() + offsets[at], name) != 0) return false;
  hash = hashes[at];
  return true;
}
