#pragma once

#include <array>
#include <cstdint>
#include <memory>

class YBitmap;

// What a window system keeps in a cursor record: deleted with the record's slot.
class YCursorProperty {
 public:
  virtual ~YCursorProperty() = default;
};

// One of a style's standard cursors: the picture (none until first asked for), its hot spot and
// the alpha below which a pixel is transparent, and eight tagged slots in which the style keeps
// the cursor's index and a window system the native cursor it made from the record.
class YStyleCursor {
 public:
  static constexpr std::int32_t kSlotCount = 8;
  static constexpr std::int32_t kFreeTag = -1;
  // The slot tag under which the style keeps the cursor's index.
  static constexpr std::int32_t kIndexTag = 0x69726353;

  YStyleCursor();
  ~YStyleCursor();
  YStyleCursor(const YStyleCursor&) = delete;
  YStyleCursor& operator=(const YStyleCursor&) = delete;

  const YBitmap* GetImage() const { return image.get(); }
  bool HasImage() const { return image != nullptr; }
  std::int16_t GetHotSpotX() const { return hotSpotX; }
  std::int16_t GetHotSpotY() const { return hotSpotY; }
  std::uint8_t GetAlphaThreshold() const { return alphaThreshold; }

  // Empties every slot (deleting owned objects) and drops the image.
  void Clear();
  // Takes the picture and its hot spot; the threshold becomes 50.
  void SetImage(std::unique_ptr<YBitmap> picture, std::int16_t x, std::int16_t y);

  // The slots are searched from (tag & 7) onwards, wrapping, until the tag or a free slot is met.
  // False when every slot holds another tag.
  bool SetInteger(std::int32_t tag, std::int64_t value);
  bool SetObject(std::int32_t tag, std::unique_ptr<YCursorProperty> object);
  // Null / false when the tag is not there.
  bool GetInteger(std::int32_t tag, std::int64_t& value) const;
  YCursorProperty* GetObject(std::int32_t tag) const;

 private:
  struct Slot {
    std::int32_t tag = kFreeTag;
    // 1 an integer, 2 an owned object.
    std::int32_t kind = 0;
    std::int64_t integer = 0;
    std::unique_ptr<YCursorProperty> object;
  };
  // The slot holding the tag, else the first free one on the way; null when neither is there.
  Slot* FindSlot(std::int32_t tag, bool orFree);
  const Slot* FindSlot(std::int32_t tag) const;

  std::unique_ptr<YBitmap> image;
  std::int16_t hotSpotX = 0;
  std::int16_t hotSpotY = 0;
  std::uint8_t alphaThreshold = 50;
  std::array<Slot, kSlotCount> slots;
};
