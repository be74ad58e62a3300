#pragma once

// Counts the allocations through operator new made by this thread while a counter is alive; the
// test program replaces the global operator new and delete to do so.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  int Count() const;

 private:
  int start;
};
