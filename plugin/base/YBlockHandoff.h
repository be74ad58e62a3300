#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/threads/YCriticalSection.h"

class YLockable;

// Work that only exchanges storage made beforehand for what blocks use: swaps, no allocation and
// no wait. A block runs it at its start; while no block comes, its maker runs it under the lock
// the blocks take.
class YBlockExchange {
 public:
  // inBlock: at a block's start on the audio thread, where locks are only tried; false leaves the
  // exchange for the next block. Otherwise the caller holds the blocks' lock and may wait for others.
  virtual bool Run(bool inBlock) = 0;

 protected:
  ~YBlockExchange() = default;
};

// What runs an exchange where no block sees it half done.
class YBlockExchanger {
 public:
  virtual void Exchange(YBlockExchange& exchange) = 0;
  // The same for an exchange its caller makes again later: inside a YDeferrableStorageStep, one
  // that no block took within a few of the blocks' recent gaps is left undone (false).
  virtual bool ExchangeOrDefer(YBlockExchange& exchange) {
    Exchange(exchange);
    return true;
  }

 protected:
  ~YBlockExchanger() = default;
};

// Marks the calling thread's storage step as one a later step repeats (the interface timer's
// tick): its deferrable exchanges wait only about the blocks' own pace for a block, so a host that
// stopped its blocks without saying so holds up the thread for a few milliseconds, not a second.
// Nothing deferred runs under the blocks' lock early: no block meets a lock held for it.
class YDeferrableStorageStep {
 public:
  YDeferrableStorageStep();
  ~YDeferrableStorageStep();
  YDeferrableStorageStep(const YDeferrableStorageStep&) = delete;
  YDeferrableStorageStep& operator=(const YDeferrableStorageStep&) = delete;
  static bool IsOn();

 private:
  bool outer;
};

// An exchanger for storage no block hands over for: the exchange runs under the blocks' lock (a
// null lock: none).
class YLockedExchanger final : public YBlockExchanger {
 public:
  explicit YLockedExchanger(YLockable* blocksLock) : lock(blocksLock) {}
  void Exchange(YBlockExchange& exchange) override;

 private:
  YLockable* lock;
};

// An exchange of the function f (bool f(bool inBlock)).
template <class F>
class YBlockExchangeOf final : public YBlockExchange {
 public:
  explicit YBlockExchangeOf(F& f) : f(f) {}
  bool Run(bool inBlock) override { return f(inBlock); }

 private:
  F& f;
};

// One exchange at a time from another thread to the next block's start: the sender publishes it
// and waits; the block takes it, runs it and marks it finished, or puts it back when it could not
// run it yet.
class YBlockHandoff {
 public:
  // Never on a thread inside a block. True once a block ran it; false when none took it within
  // waitMilliseconds (it is taken back then, and the caller runs it itself).
  bool HandOver(YBlockExchange& exchange, std::int32_t waitMilliseconds);
  // At a block's start, under the block's locks.
  bool IsPending() const { return pending.load(std::memory_order_acquire) != nullptr; }
  void RunPending();

 private:
  // One sender at a time; no block takes it.
  YCriticalSection senders;
  std::atomic<YBlockExchange*> pending{nullptr};
  std::atomic<YBlockExchange*> finished{nullptr};
};
