#pragma once

#include <atomic>

// Plain values that one thread writes while others read them (a parameter value the host sets on
// the audio thread, read by a save or the editor): each access is one relaxed atomic operation,
// so no reader sees a torn value and no access is a data race. Nothing is ordered by them.
template <class T>
T RelaxedLoad(const T& value) {
  return std::atomic_ref<T>(const_cast<T&>(value)).load(std::memory_order_relaxed);
}

template <class T>
void RelaxedStore(T& target, T value) {
  std::atomic_ref<T>(target).store(value, std::memory_order_relaxed);
}
