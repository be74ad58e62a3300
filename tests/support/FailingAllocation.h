#pragma once

// Arms the operator new of FailingNew.h, which one file of the program includes.

// -1: not armed.
inline thread_local int allocationsBeforeFailure = -1;

// Fails the n-th allocation of the calling thread while it lives.
class FailingAllocation {
 public:
  explicit FailingAllocation(int n) { allocationsBeforeFailure = n; }
  ~FailingAllocation() { allocationsBeforeFailure = -1; }
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
};
