#pragma once

#include "gui/windows/YCursorImage.h"
#include "platform/windows/NativeWindows.h"

class YWindowSystem;

// A desktop cursor made from a cursor image. It gives the cursor back when it goes, or when its
// window system goes first.
class YSystemCursor final : public YAttachment {
 public:
  static constexpr std::uint32_t kTag = 0x44433357;

  YSystemCursor(YWindowSystem& system, platform::NativeCursorId cursor);
  ~YSystemCursor() override;
  YSystemCursor(const YSystemCursor&) = delete;
  YSystemCursor& operator=(const YSystemCursor&) = delete;

  platform::NativeCursorId GetCursor() const { return cursor; }
  // The window system is going: the cursor is gone with it.
  void Forget() {
    system = nullptr;
    cursor = 0;
  }

 private:
  YWindowSystem* system;
  platform::NativeCursorId cursor;
};
