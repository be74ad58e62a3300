#pragma once

#include <cstdint>

class YXMLItem;

// The direction and the item of one two-way Store: every persistent class writes its values into
// the item when saving and reads them back from it when loading, with the same code. Built on the
// stack; a nested object is stored with the same flags and its own item.
struct YStoreContext {
  // Bit 0 of the flags; the other bits belong to the callers.
  static constexpr std::uint32_t kSaving = 1;

  std::uint32_t flags = 0;
  YXMLItem* item = nullptr;

  bool IsSaving() const { return (flags & kSaving) != 0; }
  YStoreContext WithItem(YXMLItem* other) const { return YStoreContext{flags, other}; }
};
