#pragma once

#include <cstdint>
#include <utility>

// A reserved member of tree items, attribute lists, event records and registries that may hold one
// object: {kind (0 empty, 2 holds an object), object, owned flag}. Clearing or destroying a slot
// that holds an owned object deletes it.
class YOwnedObjectSlot {
 public:
  enum Kind : std::int32_t { kEmpty = 0, kObject = 2 };

  // The objects a slot can hold.
  class Object {
   public:
    virtual ~Object() = default;
  };

  YOwnedObjectSlot() = default;
  YOwnedObjectSlot(const YOwnedObjectSlot&) = delete;
  YOwnedObjectSlot& operator=(const YOwnedObjectSlot&) = delete;
  // Takes over what the other slot holds, ownership included; the other slot is left empty.
  YOwnedObjectSlot(YOwnedObjectSlot&& other) noexcept
      : kind(std::exchange(other.kind, kEmpty)),
        object(std::exchange(other.object, nullptr)),
        owned(std::exchange(other.owned, false)) {}
  ~YOwnedObjectSlot() { Clear(); }

  Kind GetKind() const { return static_cast<Kind>(kind); }
  Object* GetObject() const { return object; }

  // Clears first, then holds the object.
  void Hold(Object* held, bool owns) {
    Clear();
    kind = kObject;
    object = held;
    owned = owns;
  }

  void Clear() {
    if (kind == kObject && owned) delete object;
    kind = kEmpty;
    object = nullptr;
    owned = false;
  }

 private:
  std::int32_t kind = kEmpty;
  Object* object = nullptr;
  bool owned = false;
};
