#pragma once

class YLockable;

// Sees every lock that a YLocker takes and gives back, on the thread that does it. Tests install
// one to check the order in which locks are taken; none is installed in the product.
class YLockObserver {
 public:
  // Before the lock is taken (or tried, without wait).
  virtual void OnAcquiring(const YLockable* lock, bool wait) = 0;
  // After it was taken.
  virtual void OnAcquired(const YLockable* lock) = 0;
  // Before it is given back.
  virtual void OnReleasing(const YLockable* lock) = 0;

 protected:
  ~YLockObserver() = default;
};

// Installs the observer (nullptr removes it) and returns the one it replaces.
YLockObserver* SetLockObserver(YLockObserver* observer);
YLockObserver* GetLockObserver();
