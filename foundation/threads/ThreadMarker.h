#pragma once

// A value that tells the calling thread from every other running thread: the thread pointer,
// read in one instruction without a call, even in a shared library (a thread-local's address
// there costs a call into the loader). A thread that ends may leave its value to a later one.
inline const void* ThreadMarker() {
#if __has_builtin(__builtin_thread_pointer)
  return __builtin_thread_pointer();
#else
  static thread_local const char marker = 0;
  return &marker;
#endif
}
