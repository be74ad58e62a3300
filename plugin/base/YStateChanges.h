#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// A count of the changes of one plug-in's state, with the bytes its last load read and its last
// save wrote: a load of those bytes again, or a save, with no change counted since has nothing to
// do. A VST 3 host hands the state it gave the component to the controller as well, and asks both
// for theirs, which this framework serves from the same instance: without it every restore would
// load each chunk twice and every store save it twice.
//
// Every road that may change the state notes it: the host's points, MIDI and set-up calls, every
// block, the timer's steps, the storage step, values set or applied, loads, presets, undo and A/B.
// What the thread of a load or save changes inside it is the operation's own: the operation then
// counts as one change, so a save still ends the memo of a load and a load that of a save.
//
// Threads: Note from any thread, the audio thread too (one atomic add, no lock); Load and Save from
// any thread but the audio thread, one at a time (a host may save from a thread of its own while
// its UI thread saves or loads).
class YStateChanges {
 public:
  void Note();
  // Runs load() for these bytes, unless they are the bytes of the last successful load and no
  // change was noted since (then true at once). A load that fails, or that another thread's
  // change overlapped, leaves no bytes to match.
  bool Load(const std::uint8_t* bytes, std::int64_t length, const std::function<bool()>& load);
  // Into bytes: those of the last save when no change was noted since, else those save() writes
  // into the vector it is given; false when save() fails.
  bool Save(std::vector<std::uint8_t>& bytes, const std::function<bool(std::vector<std::uint8_t>&)>& save);

 private:
  // The bytes an operation read or wrote and the count it left; empty when none may be reused.
  struct Memo {
    std::vector<std::uint8_t> bytes;
    std::uint32_t count = 0;
    bool valid = false;
    bool Holds(std::uint32_t now) const { return valid && count == now; }
  };
  // Runs operation() with this thread's notes not counted, then counts it as one change; true
  // when it succeeded. The memo holds from then on when it succeeded with bytes and no other
  // thread noted a change meanwhile.
  bool Run(Memo& memo, const std::function<bool()>& operation);

  std::atomic<std::uint32_t> count{0};
  // Held by Load and Save, for the memos.
  std::mutex operations;
  Memo loaded;
  Memo saved;
};
