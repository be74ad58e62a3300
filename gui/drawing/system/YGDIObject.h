#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"

class YSurface;

// The shared record of the holders of one system bitmap.
struct YGDIObjectRecord {
  YSurface* handle = nullptr;
  // What was selected into a context before this object, for RestoreObject.
  YSurface* previousSelection = nullptr;
  std::int32_t owned = 0;
  std::int32_t reserved = 0;
  std::int32_t referenceCount = 0;
};

// A reference-counted holder of a system bitmap (a surface). The last holder of a record frees
// an owned surface.
class YGDIObject {
 public:
  YGDIObject() = default;
  // A new record; a null handle makes a holder that device contexts refuse.
  explicit YGDIObject(YSurface* handle, bool owned = true);
  YGDIObject(const YGDIObject& other);
  YGDIObject& operator=(const YGDIObject& other);
  virtual ~YGDIObject();
  virtual void DeleteHandle();

  YGDIObjectRecord* GetRecord() const { return record; }
  YSurface* GetHandle() const { return record != nullptr ? record->handle : nullptr; }
  std::int32_t GetWidth() const { return width; }
  std::int32_t GetHeight() const { return height; }
  const YRect& GetClipRect() const { return clip; }
  void SetClipRect(const YRect& rect) { clip = rect; }

 private:
  void ReleaseRecord();

  YGDIObjectRecord* record = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  YRect clip;
};
