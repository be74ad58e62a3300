#pragma once

#include <utility>
#include <vector>

class YBandSetLink;
class YParameterBase;

// While one lives on a thread, a band parameter taking over its stored value (SyncApplied) leaves
// its band set to TellBandSets, which tells each set once, as the first of its parameters would
// have: a set-up syncs every row, and each take-over refreshes every band of the set.
class YBandSetSyncBatch {
 public:
  YBandSetSyncBatch() : outer(active) { active = this; }
  ~YBandSetSyncBatch() { active = outer; }
  YBandSetSyncBatch(const YBandSetSyncBatch&) = delete;
  YBandSetSyncBatch& operator=(const YBandSetSyncBatch&) = delete;

  // The batch of this thread, or null.
  static YBandSetSyncBatch* Active() { return active; }
  // The set is told once, with the first parameter that synced.
  void Add(YBandSetLink& set, YParameterBase& parameter);
  // Each set added: its bands take over their stored values, then it hears of the change. The
  // batch is closed from here on.
  void TellBandSets();

 private:
  std::vector<std::pair<YBandSetLink*, YParameterBase*>> sets;
  YBandSetSyncBatch* outer;
  static inline thread_local YBandSetSyncBatch* active = nullptr;
};
