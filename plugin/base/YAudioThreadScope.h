#pragma once

// Marks the calling thread as the audio thread for a scope: the processing entry opens it around
// a block, so that a change made there (a MIDI-learned parameter) is queued for the interface
// timer instead of calling the host adapter, posting or recording undo on that thread.
class YAudioThreadScope {
 public:
  YAudioThreadScope() : previous(active) { active = true; }
  ~YAudioThreadScope() { active = previous; }
  YAudioThreadScope(const YAudioThreadScope&) = delete;
  YAudioThreadScope& operator=(const YAudioThreadScope&) = delete;

  static bool IsAudioThread() { return active; }

 private:
  static inline thread_local bool active = false;
  bool previous;
};
