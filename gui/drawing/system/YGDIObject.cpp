/*
 * Ties a surface's lifetime to a record that all copies of a holder share.
 */
#include "gui/drawing/system/YGDIObject.h"

#include "gui/drawing/system/SurfaceContext.h"
#include "gui/drawing/system/YSurface.h"

YGDIObjectRecord::~YGDIObjectRecord() {
  if (handle != nullptr && owned) DeleteSurface(handle);
}

YGDIObject::YGDIObject(YSurface* handle, bool owned) : record(std::make_shared<YGDIObjectRecord>(handle, owned)) {
  if (handle != nullptr) {
    width = handle->GetWidth();
    height = handle->GetHeight();
  }
  clip = YRect{0, 0, width - 1, height - 1};
}

void YGDIObject::DeleteHandle() {
  if (record == nullptr) return;
  DeleteSurface(record->handle);
  // Cleared in the shared record, so its destructor skips the surface and the other copies see
  // null.
  record->handle = nullptr;
}
