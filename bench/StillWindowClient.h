#pragma once

#include <cstdint>

#include "gui/windows/YWindowClient.h"

// A window client of a fixed surface size that paints nothing and answers every other call
// neutrally; benchmarks add what they count.
class StillWindowClient : public YWindowClient {
 public:
  StillWindowClient(std::int32_t width, std::int32_t height) : width(width), height(height) {}

  YAttachmentSlots& GetAttachments() override { return slots; }
  std::int32_t GetSurfaceWidth() const override { return width; }
  std::int32_t GetSurfaceHeight() const override { return height; }
  void InvalidateAll() override {}
  void Invalidate() override {}
  void PerformPaintDispatch(YBitmap&) override {}
  void FlushInvalidation() override {}
  void OnScaleChanged(double, double) override {}
  void OnCloseRequest() override {}
  std::int32_t GetModalResult() const override { return 0; }
  void SetModalResult(std::int32_t) override {}

 private:
  std::int32_t width;
  std::int32_t height;
  YAttachmentSlots slots{};
};
