/*
 * Checks the conversion of calendar dates to microseconds since 1 January of year 1, and of Unix
 * seconds to calendar dates. The Date helper fills a record field by field without checking it, so
 * the tests can also pass months outside the year. Expected values are mostly whole days, or
 * differences between two dates, which keeps them easy to work out by hand.
 */
#include "foundation/time/YDateTime.h"

#include <gtest/gtest.h>

namespace {

// 86400 seconds of a million microseconds each.
constexpr std::int64_t kDay = 86400000000LL;

YDateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int microsecond = 0) {
  YDateTime date;
  date.year = static_cast<std::int16_t>(year);
  date.month = static_cast<std::int8_t>(month);
  date.day = static_cast<std::int8_t>(day);
  date.hour = static_cast<std::int8_t>(hour);
  date.minute = static_cast<std::int8_t>(minute);
  date.second = static_cast<std::int8_t>(second);
  date.microsecond = microsecond;
  return date;
}

TEST(YDateTime, APreparedRecordHolds1980) {
  const YDateTime date;
  EXPECT_EQ(date.year, 1980);
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 1);
  EXPECT_EQ(date.hour + date.minute + date.second + date.microsecond, 0);
}

TEST(YDateTime, MicrosecondsFromTheFirstDay) {
  EXPECT_EQ(Date(1, 1, 1).ToMicroseconds(), 0);
  EXPECT_EQ(Date(1, 1, 2).ToMicroseconds(), kDay);
  // 1 h 2 min 3 s are 3723 seconds; the 4 microseconds come on top.
  EXPECT_EQ(Date(1, 1, 1, 1, 2, 3, 4).ToMicroseconds(), 3723000004LL);
  // The 1969 years before 1970 have 1969 * 365 = 718685 days plus 477 leap days (492 - 19 + 4),
  // which makes 719162.
  EXPECT_EQ(Date(1970, 1, 1).ToMicroseconds(), 719162 * kDay);
}

TEST(YDateTime, LeapYearsAndTheirFebruary) {
  // 2000 is divisible by 400, 1900 only by 100.
  EXPECT_EQ(Date(2000, 3, 1).ToMicroseconds() - Date(2000, 2, 28).ToMicroseconds(), 2 * kDay);
  EXPECT_EQ(Date(1900, 3, 1).ToMicroseconds() - Date(1900, 2, 28).ToMicroseconds(), kDay);
  EXPECT_EQ(Date(2024, 3, 1).ToMicroseconds() - Date(2024, 2, 28).ToMicroseconds(), 2 * kDay);
  EXPECT_TRUE(YDateTime::IsLeapYear(2000));
  EXPECT_FALSE(YDateTime::IsLeapYear(1900));
  EXPECT_FALSE(YDateTime::IsLeapYear(2023));
  // 0 is divisible by 400, but there is no year 0 in this calendar.
  EXPECT_FALSE(YDateTime::IsLeapYear(0));
}

TEST(YDateTime, MicrosecondsAloneMakeTheDifference) {
  EXPECT_EQ(Date(2021, 6, 5, 4, 3, 2, 999999).ToMicroseconds() - Date(2021, 6, 5, 4, 3, 2, 17).ToMicroseconds(),
            999982);
}

// Only the month is clamped and the day stays: month 13 counts as 12, and both 0 and -7 count as
// 1.
TEST(YDateTime, MonthsOutsideTheYearCountAsTheNearerEnd) {
  EXPECT_EQ(Date(2021, 0, 5).ToMicroseconds(), Date(2021, 1, 5).ToMicroseconds());
  EXPECT_EQ(Date(2021, 13, 5).ToMicroseconds(), Date(2021, 12, 5).ToMicroseconds());
  EXPECT_EQ(Date(2021, -7, 5).ToMicroseconds(), Date(2021, 1, 5).ToMicroseconds());
}

TEST(YDateTime, FromUnixTime) {
  struct Row {
    std::int64_t seconds;
    int year, month, day, hour, minute, second;
  };
  // The second and third rows are the first and last second of a leap day, 86399 apart. The row
  // with -1 must step back to the previous day, where a division that rounds toward zero would
  // stay on 1 January 1970.
  const Row rows[] = {
      {0, 1970, 1, 1, 0, 0, 0},
      {951782400, 2000, 2, 29, 0, 0, 0},
      {951868799, 2000, 2, 29, 23, 59, 59},
      {1700000000, 2023, 11, 14, 22, 13, 20},
      {-1, 1969, 12, 31, 23, 59, 59},
      {4107542400, 2100, 3, 1, 0, 0, 0},
  };
  for (const Row& row : rows) {
    const YDateTime date = YDateTime::FromUnixTime(row.seconds, 0);
    EXPECT_EQ(date.year, row.year) << row.seconds;
    EXPECT_EQ(date.month, row.month) << row.seconds;
    EXPECT_EQ(date.day, row.day) << row.seconds;
    EXPECT_EQ(date.hour, row.hour) << row.seconds;
    EXPECT_EQ(date.minute, row.minute) << row.seconds;
    EXPECT_EQ(date.second, row.second) << row.seconds;
    // Converts back again: the days up to 1970 plus the Unix seconds must give the same moment.
    EXPECT_EQ(date.ToMicroseconds(), (719162 * 86400LL + row.seconds) * 1000000) << row.seconds;
  }
}

TEST(YDateTime, FromUnixTimeOutsideTheCalendarKeepsThePreparedRecord) {
  // Year 1 begins 719162 days before 1970, so this is one day too early.
  const YDateTime date = YDateTime::FromUnixTime(-719163LL * 86400, 0);
  EXPECT_EQ(date.year, 1980);
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 1);
}

}  // namespace
