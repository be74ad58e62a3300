/*
 * Stores a cursor's picture and a small hash table of tagged values with linear probing. Setters
 * and getters all go through FindSlot, and single slots are never freed, only all at once by
 * Clear, which is why a search may stop at the first free slot.
 */
#include "gui/styles/YStyleCursor.h"

#include "gui/drawing/images/YBitmap.h"

YStyleCursor::YStyleCursor() = default;

// Defined here because deleting the image needs the complete YBitmap, which the header only
// declares.
YStyleCursor::~YStyleCursor() = default;

void YStyleCursor::Clear() {
  for (Slot& slot : slots) slot = Slot();
  image.reset();
}

void YStyleCursor::SetImage(std::unique_ptr<YBitmap> picture, std::int16_t x, std::int16_t y) {
  image = std::move(picture);
  hotSpotX = x;
  hotSpotY = y;
  alphaThreshold = 50;
}

YStyleCursor::Slot* YStyleCursor::FindSlot(std::int32_t tag, bool orFree) {
  // The mask gives 0..7 for negative tags too. Tags 3 and 11 both start at slot 3, so the second
  // one stored lands in slot 4.
  const std::int32_t home = tag & (kSlotCount - 1);
  for (std::int32_t step = 0; step < kSlotCount; ++step) {
    Slot& slot = slots[static_cast<std::size_t>((home + step) % kSlotCount)];
    if (slot.tag == tag) return &slot;
    if (slot.tag == kFreeTag) return orFree ? &slot : nullptr;
  }
  return nullptr;
}

const YStyleCursor::Slot* YStyleCursor::FindSlot(std::int32_t tag) const {
  return const_cast<YStyleCursor*>(this)->FindSlot(tag, false);
}

bool YStyleCursor::SetInteger(std::int32_t tag, std::int64_t value) {
  Slot* slot = tag == kFreeTag ? nullptr : FindSlot(tag, true);
  if (slot == nullptr) return false;
  slot->object.reset();
  slot->tag = tag;
  slot->kind = 1;
  slot->integer = value;
  return true;
}

bool YStyleCursor::SetObject(std::int32_t tag, std::unique_ptr<YCursorProperty> object) {
  Slot* slot = tag == kFreeTag ? nullptr : FindSlot(tag, true);
  if (slot == nullptr) return false;
  slot->tag = tag;
  slot->kind = 2;
  slot->integer = 0;
  // Deletes any object already held under the tag, so pointers obtained from GetObject become
  // invalid.
  slot->object = std::move(object);
  return true;
}

bool YStyleCursor::GetInteger(std::int32_t tag, std::int64_t& value) const {
  const Slot* slot = FindSlot(tag);
  if (slot == nullptr || slot->kind != 1) return false;
  value = slot->integer;
  return true;
}

YCursorProperty* YStyleCursor::GetObject(std::int32_t tag) const {
  const Slot* slot = FindSlot(tag);
  return slot != nullptr && slot->kind == 2 ? slot->object.get() : nullptr;
}
