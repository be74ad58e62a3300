#pragma once

#include <cstdint>
#include <memory>

#include "foundation/graphics/YRect.h"

class YSurface;

// The shared record of the holders of one system bitmap; it frees an owned surface when the last
// holder lets it go.
struct YGDIObjectRecord {
  YGDIObjectRecord(YSurface* handle, bool owned) : handle(handle), owned(owned) {}
  YGDIObjectRecord(const YGDIObjectRecord&) = delete;
  YGDIObjectRecord& operator=(const YGDIObjectRecord&) = delete;
  ~YGDIObjectRecord();

  YSurface* handle = nullptr;
  // What was selected into a context before this object, for RestoreObject.
  YSurface* previousSelection = nullptr;
  bool owned = false;
};

// A reference-counted holder of a system bitmap (a surface).
class YGDIObject {
 public:
  YGDIObject() = default;
  // A new record; a null handle makes a holder that device contexts refuse.
  explicit YGDIObject(YSurface* handle, bool owned = true);
  YGDIObject(const YGDIObject& other) = default;
  YGDIObject& operator=(const YGDIObject& other) = default;
  virtual ~YGDIObject() = default;
  virtual void DeleteHandle();

  YGDIObjectRecord* GetRecord() const { return record.get(); }
  YSurface* GetHandle() const { return record != nullptr ? record->handle : nullptr; }
  std::int32_t GetWidth() const { return width; }
  std::int32_t GetHeight() const { return height; }
  const YRect& GetClipRect() const { return clip; }
  void SetClipRect(const YRect& rect) { clip = rect; }

 private:
  std::shared_ptr<YGDIObjectRecord> record;
  std::int32_t width = 0;
  std::int32_t height = 0;
  YRect clip;
};
