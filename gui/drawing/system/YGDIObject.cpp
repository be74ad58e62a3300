#include "gui/drawing/system/YGDIObject.h"

#include "gui/drawing/system/SurfaceContext.h"
#include "gui/drawing/system/YSurface.h"

YGDIObject::YGDIObject(YSurface* handle, bool owned)
    : record(new YGDIObjectRecord{handle, nullptr, owned ? 1 : 0, 0, 1}) {
  if (handle != nullptr) {
    width = handle->GetWidth();
    height = handle->GetHeight();
  }
  clip = YRect{0, 0, width - 1, height - 1};
}

YGDIObject::YGDIObject(const YGDIObject& other)
    : record(other.record), width(other.width), height(other.height), clip(other.clip) {
  if (record != nullptr) ++record->referenceCount;
}

YGDIObject& YGDIObject::operator=(const YGDIObject& other) {
  if (other.record != nullptr) ++other.record->referenceCount;
  ReleaseRecord();
  record = other.record;
  width = other.width;
  height = other.height;
  clip = other.clip;
  return *this;
}

YGDIObject::~YGDIObject() { ReleaseRecord(); }

void YGDIObject::DeleteHandle() {
  if (record == nullptr) return;
  DeleteSurface(record->handle);
  record->handle = nullptr;
}

void YGDIObject::ReleaseRecord() {
  if (record == nullptr) return;
  if (--record->referenceCount == 0) {
    if (record->handle != nullptr && record->owned != 0) DeleteSurface(record->handle);
    delete record;
  }
  record = nullptr;
}
