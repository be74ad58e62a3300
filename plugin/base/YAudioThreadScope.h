#pragma once

#include <atomic>
#include <cstdint>

// Marks the calling thread as the audio thread for a scope: the processing entry opens it around
// a block, so that a change made there (a MIDI-learned parameter) is queued for the interface
// timer instead of calling the host adapter, posting or recording undo on that thread.
class YAudioThreadScope {
 public:
  YAudioThreadScope() : previous(active) {
    active = true;
    ranBlock = true;
  }
  ~YAudioThreadScope() { active = previous; }
  YAudioThreadScope(const YAudioThreadScope&) = delete;
  YAudioThreadScope& operator=(const YAudioThreadScope&) = delete;

  static bool IsAudioThread() { return active; }
  // Whether a call from the host may wait for a lock: not on a thread that has processed a block,
  // since hosts call from their audio threads between blocks too (VST 2.4 automation).
  static bool MayWait() { return !ranBlock; }
  // The calling thread, as a plug-in notes the one its blocks run on: a number no other thread of
  // the process had (an address could be a finished thread's), never 0.
  static std::uint32_t ThisThread() {
    static constinit std::atomic<std::uint32_t> made{0};
    thread_local const std::uint32_t number = made.fetch_add(1, std::memory_order_relaxed) + 1;
    return number;
  }

 private:
  static inline thread_local bool active = false;
  static inline thread_local bool ranBlock = false;
  bool previous;
};
