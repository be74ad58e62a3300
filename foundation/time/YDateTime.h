#pragma once

#include <cstdint>

// A calendar date and time of day in UTC on the proleptic Gregorian calendar, as file times come.
// Callers that ask whether a file changed compare two records by ToMicroseconds.
struct YDateTime {
  std::int8_t hour = 0;
  std::int8_t minute = 0;
  std::int8_t second = 0;
  std::int32_t microsecond = 0;
  std::int16_t year = 1980;
  std::int8_t month = 1;
  std::int8_t day = 1;

  static bool IsLeapYear(std::int32_t year);
  // Microseconds from 0001-01-01 00:00:00. A month outside 1 to 12 counts as the nearer end.
  std::int64_t ToMicroseconds() const;
  // The record of a moment given in seconds and microseconds since 1970-01-01 00:00:00 UTC.
  static YDateTime FromUnixTime(std::int64_t seconds, std::int32_t microseconds);
};
