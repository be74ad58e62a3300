#pragma once

#include <cstdint>
#include <memory>

#include "gui/drawing/system/SurfaceContext.h"

class YGDIObject;

// The shared record of the holders of one device context; it frees an owned handle when the last
// holder lets it go.
struct YDeviceContextRecord {
  YDeviceContextRecord(YSurfaceContext* handle, YWindowHandle window, std::int32_t owned, std::int32_t kind)
      : handle(handle), window(window), owned(owned), kind(kind) {}
  YDeviceContextRecord(const YDeviceContextRecord&) = delete;
  YDeviceContextRecord& operator=(const YDeviceContextRecord&) = delete;
  ~YDeviceContextRecord();

  YSurfaceContext* handle = nullptr;
  YWindowHandle window = nullptr;
  // 1: the last holder frees the handle; 0 for a borrowed one.
  std::int32_t owned = 0;
  // 1 for a window's context, 0 otherwise.
  std::int32_t kind = 0;
};

// A reference-counted holder of a device context: a window's (freed by giving it back to the
// window), a memory context (deleted), or a borrowed one, which the holder never frees (the
// context of a paint message).
class YDeviceContext {
 public:
  YDeviceContext() = default;
  // A null window is the whole screen.
  explicit YDeviceContext(YWindowHandle window);
  static YDeviceContext Borrow(YSurfaceContext* handle);
  YDeviceContext(const YDeviceContext& other) = default;
  YDeviceContext& operator=(const YDeviceContext& other) = default;
  virtual ~YDeviceContext() = default;
  virtual void Release();

  void AttachWindow(YWindowHandle window);
  void CreateCompatible(const YDeviceContext& other);
  void SelectObject(YGDIObject& object);
  void RestoreObject(YGDIObject& object);
  // Inclusive corners.
  void DrawFocusRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  void BitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, const YDeviceContext& source,
              std::int32_t sourceX, std::int32_t sourceY, std::uint32_t operation);

  YSurfaceContext* GetHandle() const { return record != nullptr ? record->handle : nullptr; }
  YDeviceContextRecord* GetRecord() const { return record.get(); }

 private:
  std::shared_ptr<YDeviceContextRecord> record;
};
