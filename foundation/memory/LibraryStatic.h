#pragma once

#include <new>

// The one T of the library (one per Tag), made on first use in the library's static storage and
// never destroyed: a static destructor may still reach it. Its storage goes with the library, so
// a library that is unloaded leaves nothing of it on the heap.
template <class T, class Tag = T>
T& LibraryStatic() {
  alignas(T) static unsigned char storage[sizeof(T)];
  static T* const object = new (storage) T();
  return *object;
}
