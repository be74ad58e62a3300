#pragma once

class YCriticalSection;

// The audio thread's form of GlobalReferenceLocker: it only tries the global reference lock and
// holds it for the scope when it got it. IsHeld tells whether the scope may touch what the lock
// guards; while the framework is not running the lock guards nothing and IsHeld is true.
class GlobalReferenceTryLocker {
 public:
  GlobalReferenceTryLocker();
  ~GlobalReferenceTryLocker();
  GlobalReferenceTryLocker(const GlobalReferenceTryLocker&) = delete;
  GlobalReferenceTryLocker& operator=(const GlobalReferenceTryLocker&) = delete;

  bool IsHeld() const { return acquired; }

 private:
  YCriticalSection* held = nullptr;
  bool acquired = true;
};
