/*
 * Holds host-set values in a list, with a slot table that leads low ids straight to their record.
 * Set and Find wait for the lock, while TryClear gives up if it is taken.
 */
#include "host/vst3/YVST3PendingValues.h"

#include "foundation/threads/YLocker.h"

YVST3PendingValues::Record* YVST3PendingValues::Locate(vst3::ParamID id) {
  if (id < kSlottedIds) return id < slots.size() && slots[id] != 0 ? &records[slots[id] - 1] : nullptr;
  for (Record& record : records) {
    if (record.id == id) return &record;
  }
  return nullptr;
}

void YVST3PendingValues::Set(vst3::ParamID id, double value) {
  YLocker locker(&lock, true, true);
  if (Record* record = Locate(id)) {
    record->value = value;
    return;
  }
  if (id < kSlottedIds) {
    // The slot is filled before the append, so the count plus one is the new record's index plus
    // one: the third record stores 3.
    if (id >= slots.size()) slots.resize(id + 1, 0);
    slots[id] = records.GetCount() + 1;
  }
  records.Append(Record{id, value});
  holding.store(true, std::memory_order_release);
}

bool YVST3PendingValues::Find(vst3::ParamID id, double& value) {
  YLocker locker(&lock, true, true);
  const Record* record = Locate(id);
  if (record != nullptr) value = record->value;
  return record != nullptr;
}

void YVST3PendingValues::TryClear() {
  if (!holding.load(std::memory_order_acquire)) return;
  const YTryLocker held(&lock, true);
  if (!held.IsHeld()) return;
  // Resets just the slots in use, not the whole table.
  for (const Record& record : records) {
    if (record.id < slots.size()) slots[record.id] = 0;
  }
  records.Clear(false);
  holding.store(false, std::memory_order_relaxed);
}

std::int32_t YVST3PendingValues::GetCount() {
  YLocker locker(&lock, true, true);
  return records.GetCount();
}
