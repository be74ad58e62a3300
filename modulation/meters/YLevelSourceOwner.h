#pragma once

#include <cstdint>

// What a level source asks of the modulator that owns it.
class YLevelSourceOwner {
 public:
  // The samples measured together as one analysis block; below 1 no history is kept.
  virtual std::int32_t GetAnalysisBlockLength() const = 0;
  // Whether the history display scrolls: the ring then keeps its entries in place on a resize, and
  // the owner keeps the write position (SetScrollPosition) for the display.
  virtual bool HistoryScrolls() const = 0;
  virtual void SetScrollPosition(std::int32_t position) = 0;

 protected:
  ~YLevelSourceOwner() = default;
};
