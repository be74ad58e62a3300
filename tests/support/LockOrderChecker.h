#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/threads/YLockObserver.h"
#include "plugin/base/YAudioPluginBase.h"

// Watches every YLocker while it lives. Ranked locks must be taken in rising rank: waiting for a
// lock while the same thread holds one of a higher rank is a violation (taking a lock the thread
// holds already is not: the locks are re-entrant, and trying never deadlocks). Threads marked as
// audio threads must not wait for any lock they do not hold yet.
class LockOrderChecker final : public YLockObserver {
 public:
  LockOrderChecker() { previous = SetLockObserver(this); }
  ~LockOrderChecker() { SetLockObserver(previous); }
  LockOrderChecker(const LockOrderChecker&) = delete;
  LockOrderChecker& operator=(const LockOrderChecker&) = delete;

  // Before any thread uses the locks.
  void Rank(const YLockable* lock, int rank, const std::string& name) { ranks[lock] = Ranked{rank, name}; }
  // The table, settings and processing locks of a plug-in, in that order.
  void RankPlugin(YAudioPluginBase& plugin, const std::string& name) {
    Rank(&plugin.GetParameterTableLock(), 1, name + " table");
    Rank(plugin.GetSettingsLock(), 2, name + " settings");
    Rank(plugin.GetProcessingLock(), 3, name + " processing");
  }

  // Marks the calling thread for the rest of its life.
  static void MarkAudioThread() { Held().audio = true; }

  std::vector<std::string> GetViolations() const {
    std::lock_guard<std::mutex> guard(mutex);
    return violations;
  }
  std::int32_t GetAudioThreadWaits() const { return audioWaits.load(); }

  void OnAcquiring(const YLockable* lock, bool wait) override {
    ThreadLocks& held = Held();
    if (!wait || held.Holds(lock)) return;
    if (held.audio) audioWaits.fetch_add(1);
    const auto found = ranks.find(lock);
    if (found == ranks.end()) return;
    for (std::int32_t i = 0; i < held.count; ++i) {
      const auto other = ranks.find(held.locks[i]);
      if (other != ranks.end() && other->second.rank > found->second.rank) {
        std::lock_guard<std::mutex> guard(mutex);
        violations.push_back(found->second.name + " after " + other->second.name);
      }
    }
  }
  void OnAcquired(const YLockable* lock) override {
    ThreadLocks& held = Held();
    if (held.count < ThreadLocks::kRoom) held.locks[held.count++] = lock;
  }
  void OnReleasing(const YLockable* lock) override {
    ThreadLocks& held = Held();
    for (std::int32_t i = held.count - 1; i >= 0; --i) {
      if (held.locks[i] != lock) continue;
      for (std::int32_t j = i; j + 1 < held.count; ++j) held.locks[j] = held.locks[j + 1];
      --held.count;
      return;
    }
  }

 private:
  struct Ranked {
    int rank = 0;
    std::string name;
  };
  // Fixed room: the audio thread must not allocate here.
  struct ThreadLocks {
    static constexpr std::int32_t kRoom = 64;
    bool Holds(const YLockable* lock) const {
      for (std::int32_t i = 0; i < count; ++i) {
        if (locks[i] == lock) return true;
      }
      return false;
    }
    const YLockable* locks[kRoom] = {};
    std::int32_t count = 0;
    bool audio = false;
  };
  static ThreadLocks& Held() {
    static thread_local ThreadLocks held;
    return held;
  }

  YLockObserver* previous = nullptr;
  std::map<const YLockable*, Ranked> ranks;
  mutable std::mutex mutex;
  std::vector<std::string> violations;
  std::atomic<std::int32_t> audioWaits{0};
};
