#pragma once

// The calling thread's own byte: comparing its address with a kept one tells whether the caller is
// a given thread in two instructions, where asking the system for the thread's id is a call.
inline const void* ThreadMarker() {
  static thread_local const char marker = 0;
  return &marker;
}
