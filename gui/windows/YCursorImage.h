#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gui/drawing/images/YBitmap.h"

// Something kept on an object for another part of the system, deleted with the object.
class YAttachment {
 public:
  virtual ~YAttachment() = default;
};

// A slot of an object's attachment table: the owner's tag (0: free) and the object it keeps.
struct YOwnedAttachmentSlot {
  std::uint32_t tag = 0;
  std::unique_ptr<YAttachment> object;
};

// A pointer picture of a style: pixels below the alpha threshold are transparent, the others
// opaque. The window system keeps the desktop cursor made from it in the attachment table.
struct YCursorImage {
  YBitmap picture;
  std::int16_t hotSpotX = 0;
  std::int16_t hotSpotY = 0;
  std::uint8_t alphaThreshold = 128;
  std::array<YOwnedAttachmentSlot, 8> attachments;
};
