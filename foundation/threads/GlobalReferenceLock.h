#pragma once

class YCriticalSection;

// The lock that guards every event handler list, pending event record, event queue and observer
// list. It is effective only while the framework runs (between the end of YLibraryGlobals::Start
// and the beginning of YLibraryGlobals::Stop); before and after, Enter and Leave do nothing, so an
// Enter then needs no Leave. Handlers never run under it.
class GlobalReferenceLock {
 public:
  static void Enter();
  static void Leave();

  // The framework state hands its lock over when it starts and takes it back (null) when it stops;
  // the lock knows nothing else of the state.
  static void SetEffective(YCriticalSection* lock);
  // The lock while it is effective, else null.
  static YCriticalSection* GetEffective();
};

// Holds the global reference lock for a scope and releases exactly what it took, so a start or
// stop of the framework in between cannot leave the lock taken or release it twice.
class GlobalReferenceLocker {
 public:
  GlobalReferenceLocker();
  ~GlobalReferenceLocker();
  GlobalReferenceLocker(const GlobalReferenceLocker&) = delete;
  GlobalReferenceLocker& operator=(const GlobalReferenceLocker&) = delete;

 private:
  YCriticalSection* held;
};
