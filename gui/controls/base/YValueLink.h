#pragma once

// One value of a simple type (an index, a size, a flag, a colour) that a control either keeps
// itself or reads from storage another object owns: the value, the storage in use (its own value
// or someone else's) and a flag set whenever the value was written. Readers clamp the value to
// the range valid where they use it.
template <typename T>
class YValueLink {
 public:
  YValueLink() = default;
  explicit YValueLink(T initial) : value(initial), assigned(true) {}
  // Bound to another object's storage, which must outlive the binding.
  static YValueLink Bound(T* storage) {
    YValueLink link;
    link.storage = storage;
    return link;
  }
  YValueLink(const YValueLink& other) { *this = other; }

  // Takes the other's storage, or copies its value when it keeps its own written value; a holder
  // that carries no value rebinds this one to its own storage.
  YValueLink& operator=(const YValueLink& other) {
    if (&other == this) return *this;
    if (other.storage != &other.value) {
      storage = other.storage;
    } else if (other.assigned) {
      value = other.value;
      storage = &value;
    } else {
      storage = &value;
    }
    assigned = other.assigned || other.storage != &other.value;
    return *this;
  }
  // Writes through to the storage in use.
  YValueLink& operator=(T newValue) {
    *storage = newValue;
    assigned = true;
    return *this;
  }

  T Get() const { return *storage; }
  operator T() const { return *storage; }
  bool IsAssigned() const { return assigned; }
  bool IsOwnStorage() const { return storage == &value; }
  const T* GetStorage() const { return storage; }
  // Back to the own value.
  void Unbind() { storage = &value; }

 private:
  T value{};
  T* storage = &value;
  bool assigned = false;
};
