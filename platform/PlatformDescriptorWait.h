#pragma once

#include <vector>

namespace platform {

// A handle another thread can make readable, to wake a thread that waits on descriptors.
class WakeUpSignal {
 public:
  WakeUpSignal();
  ~WakeUpSignal();
  WakeUpSignal(const WakeUpSignal&) = delete;
  WakeUpSignal& operator=(const WakeUpSignal&) = delete;

  // -1 when the system gave none; waits then end on their time only.
  int GetDescriptor() const { return descriptor; }
  // From any thread.
  void Signal();
  // Makes the handle unreadable again.
  void Clear();

 private:
  int descriptor = -1;
};

// Waits until one of the descriptors is readable or the time has passed; negative descriptors are
// left out. An interrupted wait returns early.
void WaitForReadable(const std::vector<int>& descriptors, int timeoutMilliseconds);

}  // namespace platform
