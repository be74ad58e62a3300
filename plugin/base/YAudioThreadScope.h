#pragma once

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

 private:
  static inline thread_local bool active = false;
  static inline thread_local bool ranBlock = false;
  bool previous;
};
