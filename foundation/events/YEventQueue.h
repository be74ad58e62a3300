#pragma once

#include <cstdint>

#include "foundation/containers/YArray.h"

class YEvent;

// The events with records posted to this queue, oldest first, one entry per pending record; the
// thread that drains the queue runs their handlers, each entry with the input state its poster
// had (YInputStateScope). Every change happens under the global reference lock, never a handler
// call.
class YEventQueue {
 public:
  YEventQueue() = default;
  YEventQueue(const YEventQueue&) = delete;
  YEventQueue& operator=(const YEventQueue&) = delete;
  // Its events must be gone or cancelled by then.
  virtual ~YEventQueue() = default;

  void Append(YEvent* event);
  // Removes every entry of the event.
  void RemoveEvent(YEvent* event);
  // Runs one pending record for each entry the queue held when the call began; entries posted
  // meanwhile wait for the next call.
  void ExecuteAll();

  std::int32_t GetCount() const { return entries.GetCount() - head; }

 private:
  struct Entry {
    YEvent* event;
    std::int32_t inputState;
  };
  // Removes the entries before head in one move: removing each from the front as it ran made a
  // drain of n entries move n²/2 of them.
  void DropRunEntries();

  YArray<Entry, 32> entries;
  // The entries before it have run; a drain moves it on and drops them when it ends.
  std::int32_t head = 0;
};

// The queue that the GUI thread drains: the one every post of the framework goes to.
YEventQueue& GlobalEventQueue();
