/*
 * Keeps the history ring in order for its writer and its display; the write position marks the
 * slot that the next push overwrites.
 */
#include "modulation/meters/YLevelRecord.h"

#include <algorithm>

void YLevelRecord::ClearHistory(float floor) {
  const std::int32_t length = GetHistoryLength();
  if (length <= 0) return;
  std::fill(History.GetData(), History.GetData() + length, floor);
  History.SetPosition(0);
}

void YLevelRecord::DiscardHistory() {
  History.SetLength(0, true, 0.0f);
  History.SetPosition(0);
}

void YLevelRecord::AlignHistory(std::int32_t position) {
  Pushed = false;
  if (position < 0) return;
  const std::int32_t length = GetHistoryLength();
  if (position < length) {
    // With 8 entries, write position 5 and target 2 the shift is 3, so the newest entry moves from
    // index 4 to 1, just before the target.
    const std::int32_t shift = (length + GetWritePosition() - position) % length;
    float* data = History.GetData();
    std::rotate(data, data + shift, data + length);
  } else {
    History.SetLength(0, true, 0.0f);
  }
  History.SetPosition(position);
}

void YLevelRecord::PushHistory(float value) {
  const std::int32_t length = GetHistoryLength();
  if (length <= 0) return;
  // AlignHistory can set a position that is not below the ring length, so the index is clamped
  // before use.
  const std::int32_t position = std::clamp(GetWritePosition(), 0, length - 1);
  History.GetData()[position] = value;
  Pushed = false;
  History.SetPosition((position + 1) % length);
}
