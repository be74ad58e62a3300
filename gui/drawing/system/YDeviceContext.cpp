/*
 * Wraps the surface calls in holders that share one record per context, and turns failures to
 * create, select or draw into exceptions. Attaching, creating or borrowing makes a fresh record,
 * and copies of the holder share it until the last one lets go. Selecting stores the replaced
 * surface in the object's own record, where a later restore finds it.
 */
#include "gui/drawing/system/YDeviceContext.h"

#include "foundation/system/YException.h"
#include "gui/drawing/system/YGDIObject.h"

namespace {

[[noreturn]] void ThrowOperationError() { throw YException(YString("GDI operation error."), kErrorGDI); }

[[noreturn]] void ThrowNotInitialized() { throw YException(YString("Specified GDI object is not initialized.")); }

}  // namespace

YDeviceContextRecord::~YDeviceContextRecord() {
  // A borrowed handle stays with its lender.
  if (handle == nullptr || owned == 0) return;
  if (kind == 1) {
    ReleaseWindowContext(window, handle);
  } else {
    DeleteContext(handle);
  }
}

YDeviceContext::YDeviceContext(YWindowHandle window) { AttachWindow(window); }

YDeviceContext YDeviceContext::Borrow(YSurfaceContext* handle) {
  YDeviceContext context;
  context.record = std::make_shared<YDeviceContextRecord>(handle, nullptr, 0, 0);
  return context;
}

void YDeviceContext::Release() { record.reset(); }

void YDeviceContext::AttachWindow(YWindowHandle window) {
  Release();
  YSurfaceContext* handle = GetWindowContext(window);
  if (handle == nullptr) throw YException(YString("Could create device context for a window."));
  record = std::make_shared<YDeviceContextRecord>(handle, window, 1, 1);
}

void YDeviceContext::CreateCompatible(const YDeviceContext& other) {
  // Made before Release, since other may be this very holder and its handle is still needed here.
  // A failure still leaves this holder empty.
  YSurfaceContext* handle = CreateCompatibleContext(other.GetHandle());
  Release();
  if (handle == nullptr) throw YException(YString("Could not create a compatible device context."));
  record = std::make_shared<YDeviceContextRecord>(handle, nullptr, 1, 0);
}

void YDeviceContext::SelectObject(YGDIObject& object) {
  if (object.GetHandle() == nullptr) ThrowNotInitialized();
  YSurface* previous = SelectSurface(GetHandle(), object.GetHandle());
  if (previous == nullptr) ThrowOperationError();
  // Kept in the shared record, so a copy of the object can be used to restore.
  object.GetRecord()->previousSelection = previous;
}

void YDeviceContext::RestoreObject(YGDIObject& object) {
  if (object.GetRecord() == nullptr) ThrowNotInitialized();
  YSurface* previous = object.GetRecord()->previousSelection;
  // Null means the object was never selected, and nothing happens.
  if (previous != nullptr) SelectSurface(GetHandle(), previous);
}

void YDeviceContext::DrawFocusRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  // Right and bottom exclusive, as the system call takes them.
  const auto after = [](std::int32_t edge) { return edge == INT32_MAX ? edge : edge + 1; };
  // Corners 10 and 19 become 10 and 20, which covers ten pixels. INT32_MAX stays as it is, because
  // adding one would overflow.
  const YRect exclusive{left, top, after(right), after(bottom)};
  if (!InvertFocusRect(GetHandle(), exclusive)) ThrowOperationError();
}

void YDeviceContext::BitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            const YDeviceContext& source, std::int32_t sourceX, std::int32_t sourceY,
                            std::uint32_t operation) {
  if (!BlitSurface(GetHandle(), x, y, width, height, source.GetHandle(), sourceX, sourceY, operation)) {
    ThrowOperationError();
  }
}
