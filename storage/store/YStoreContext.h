#pragma once

#include <cstdint>

class YXMLItem;

// The direction and the item of one two-way Store: every persistent class writes its values into
// the item when saving and reads them back from it when loading, with the same code. Built on the
// stack; a nested object is stored with its own item and the direction and key form of the outer one.
struct YStoreContext {
  static constexpr std::uint32_t kSaving = 1;
  // On loading: the stored keys have their current form, not a legacy one.
  static constexpr std::uint32_t kCurrentKeyForm = 2;
  // The other bits belong to the caller that set them and do not pass to nested objects.
  static constexpr std::uint32_t kNestedFlags = kSaving | kCurrentKeyForm;

  std::uint32_t flags = 0;
  YXMLItem* item = nullptr;

  bool IsSaving() const { return (flags & kSaving) != 0; }
  YStoreContext WithItem(YXMLItem* other) const { return YStoreContext{flags & kNestedFlags, other}; }
};
