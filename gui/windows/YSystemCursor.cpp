/*
 * Keeps a desktop cursor registered with its window system and destroys it through the back end,
 * unless Forget cut the tie first.
 */
#include "gui/windows/YSystemCursor.h"

#include "gui/windows/YWindowSystem.h"

YSystemCursor::YSystemCursor(YWindowSystem& system, platform::NativeCursorId cursor) : system(&system), cursor(cursor) {
  system.AddImageCursor(this);
}

YSystemCursor::~YSystemCursor() {
  if (system == nullptr) return;
  system->RemoveImageCursor(this);
  if (cursor != 0) system->GetBackend().DestroyCursor(cursor);
}
