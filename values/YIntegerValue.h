#pragma once

#include <cstdint>

#include "values/YNumericValue.h"

// An integer in a range, 16, 32 or 64 bits wide: 0 to 1 in steps of 1 (10 at a time) until a
// description or the owner sets its own. Texts wider than the integer keep its nearer end.
template <class T>
class YIntegerValue : public YNumericValue<T> {
 public:
  YIntegerValue() : YNumericValue<T>(0, 1, 1, 10) {}
  explicit YIntegerValue(T& variable) : YNumericValue<T>(variable, 0, 1, 1, 10) {}

  const YValueTypeRecord& GetTypeRecord() const override {
    static constexpr YValueTypeRecord record{sizeof(T) == 2   ? "YIntegerValue16"
                                             : sizeof(T) == 4 ? "YIntegerValue32"
                                                              : "YIntegerValue64"};
    return record;
  }
};

using YInt16Value = YIntegerValue<std::int16_t>;
using YInt64Value = YIntegerValue<std::int64_t>;
