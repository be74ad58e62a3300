#pragma once

#include <cstdint>

#include "analyzer/axes/YGraphAxis.h"

// The scales of the level meters: nine fixed axes, each built the first time its type is laid
// out and kept until the scale goes. 1 and 2: percent 0 … 100 and −100 … 100; 3: signal level to
// 0 dB; 4 to 6: dB over −48 … 48, −80 … 0, −40 … 0; 7 to 9: LU over −18 … 9, −36 … 18, −54 … 27.
class YMeterScale {
 public:
  static constexpr std::int32_t kTypeCount = 9;

  YMeterScale() = default;
  YMeterScale(const YMeterScale&) = delete;
  YMeterScale& operator=(const YMeterScale&) = delete;
  virtual ~YMeterScale();

  // The axis of the current type laid out; false, doing nothing, for a type outside 1 … 9.
  virtual bool Layout(YCaptionMeasurer* measurer, const YAxisRect& rect, std::int32_t orientation,
                      YAxisLayout& layout, const YAxisLayoutOptions& options, double viewStart, double viewEnd,
                      std::int32_t fontIndex);

  void SetType(std::int32_t newType) { type = newType; }
  std::int32_t GetType() const { return type; }
  // The axis of a type once it has been laid out, else null.
  const YGraphAxis* GetAxis(std::int32_t ofType) const;

 private:
  YGraphAxis* axes[kTypeCount] = {};
  std::int32_t type = 0;
};
