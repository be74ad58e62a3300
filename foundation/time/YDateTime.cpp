/*
 * Converts between calendar records and counts of time, in both directions through a day number
 * that is 0 for 0001-01-01. ToMicroseconds adds up whole years, leap days and the days before the
 * month; FromUnixTime takes the year cycles off again, largest first. The month table and the leap
 * year rule serve both.
 */
#include "foundation/time/YDateTime.h"

namespace {

constexpr std::int64_t kMicrosecondsPerDay = 86400000000LL;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDay = 719162;

constexpr std::int32_t kDaysBeforeMonth[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

// Rounds down for a positive divisor, where plain division rounds towards zero: second -1 by 86400
// gives day -1, which leaves second 86399 of 1969-12-31.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

}  // namespace

bool YDateTime::IsLeapYear(std::int32_t year) {
  return year > 0 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::int64_t YDateTime::ToMicroseconds() const {
  const std::int64_t y1 = year - 1;
  const std::int32_t m = month > 12 ? 12 : (month < 2 ? 1 : month);
  const std::int64_t days = 365 * y1 + y1 / 4 - y1 / 100 + y1 / 400 + kDaysBeforeMonth[IsLeapYear(year)][m - 1] + day - 1;
  return days * kMicrosecondsPerDay + ((hour * 3600LL + minute * 60LL + second) * 1000000LL + microsecond);
}

YDateTime YDateTime::FromUnixTime(std::int64_t seconds, std::int32_t microseconds) {
  YDateTime result;
  const std::int64_t dayNumber = FloorDivide(seconds, 86400);
  const std::int64_t secondOfDay = seconds - dayNumber * 86400;
  // Days since 0001-01-01, split into 400-, 100-, 4- and 1-year cycles.
  std::int64_t days = dayNumber + kUnixEpochDay;
  if (days < 0) return result;  // before year 1: the prepared record stays
  const std::int64_t cycles400 = days / 146097;
  days %= 146097;
  std::int64_t cycles100 = days / 36524;
  // The last day of a 400-year cycle, day 146096, divides to 4 but still belongs to century 3; the
  // cap on years below does the same for day 1460 of a 4-year cycle.
  if (cycles100 == 4) cycles100 = 3;
  days -= cycles100 * 36524;
  const std::int64_t cycles4 = days / 1461;
  days %= 1461;
  std::int64_t years = days / 365;
  if (years == 4) years = 3;
  days -= years * 365;
  const std::int64_t year = 400 * cycles400 + 100 * cycles100 + 4 * cycles4 + years + 1;
  // The year field has 16 bits; a later year returns the default record, 1980-01-01 00:00:00.
  if (year > 32767) return result;
  const std::int32_t* table = kDaysBeforeMonth[IsLeapYear(static_cast<std::int32_t>(year))];
  std::int32_t month = 12;
  while (table[month - 1] > days) --month;
  result.year = static_cast<std::int16_t>(year);
  result.month = static_cast<std::int8_t>(month);
  result.day = static_cast<std::int8_t>(days - table[month - 1] + 1);
  result.hour = static_cast<std::int8_t>(secondOfDay / 3600);
  result.minute = static_cast<std::int8_t>(secondOfDay / 60 % 60);
  result.second = static_cast<std::int8_t>(secondOfDay % 60);
  result.microsecond = microseconds;
  return result;
}
