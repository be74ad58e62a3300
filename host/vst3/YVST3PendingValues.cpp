#include "host/vst3/YVST3PendingValues.h"

#include "foundation/threads/YLocker.h"

void YVST3PendingValues::Set(vst3::ParamID id, double value) {
  YLocker locker(&lock, true, true);
  for (Record& record : records) {
    if (record.id == id) {
      record.value = value;
      return;
    }
  }
  records.Append(Record{id, value});
}

bool YVST3PendingValues::Find(vst3::ParamID id, double& value) {
  YLocker locker(&lock, true, true);
  for (const Record& record : records) {
    if (record.id == id) {
      value = record.value;
      return true;
    }
  }
  return false;
}

void YVST3PendingValues::TryClear() {
  const YTryLocker held(&lock, true);
  if (held.IsHeld()) records.Clear(false);
}

std::int32_t YVST3PendingValues::GetCount() {
  YLocker locker(&lock, true, true);
  return records.GetCount();
}
