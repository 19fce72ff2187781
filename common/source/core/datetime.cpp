// Date and time: Unix seconds split into and built from UTC calendar fields on the proleptic
// Gregorian calendar, and the local date and time of the runtime library's time zone.
// Every 32-bit command forwards to its 64-bit form.
#include "core/newstring.h"
#include "zyr.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace zyr {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int YearLength(int year) { return 365 + GetLeapYear(year); }

int MonthLength(int month, int year) {
  return kMonthLengths[month - 1] + (month == 2 ? GetLeapYear(year) : 0);
}

struct YearDay {
  int year;
  int day;  // day of the year, from 0
};

// Walks year by year away from 1970. The whole-day count is held in 32 bits, so the walk ends
// within about 5.9 million years even for the farthest 64-bit times.
YearDay YearDayFromUnix(int64_t t) {
  int64_t days = int32_t(t / kSecondsPerDay);
  if (t < 0 && t % kSecondsPerDay != 0) --days;  // a partial day before 1970 belongs to the day before
  int year = 1970;
  int64_t start = 0;
  if (days >= 0) {
    while (start + YearLength(year) <= days) start += YearLength(year++);
  } else {
    while (days < start) start -= YearLength(--year);
  }
  return {year, int(days - start)};
}

struct MonthDay {
  int month;
  int day;
};

MonthDay MonthDayFromUnix(int64_t t) {
  const YearDay date = YearDayFromUnix(t);
  int month = 1;
  int start = 0;
  while (start + MonthLength(month, date.year) <= date.day) start += MonthLength(month++, date.year);
  return {month, date.day - start + 1};
}

int64_t TimeOfDayBase(int64_t t) { return t < 0 ? t % kSecondsPerDay + kSecondsPerDay : t; }

// Null only when the local calendar cannot hold the current time.
const std::tm* LocalNow() {
  const std::time_t now = std::time(nullptr);
  return std::localtime(&now);
}

}  // namespace

int64_t GetUnixTime64() { return int64_t(std::time(nullptr)); }

int32_t GetUnixTime() { return int32_t(std::clamp<int64_t>(GetUnixTime64(), -2147483647, 2147483647)); }

int GetLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 1 : 0; }

int GetYearFromUnix64(int64_t t) { return YearDayFromUnix(t).year; }
int GetMonthFromUnix64(int64_t t) { return MonthDayFromUnix(t).month; }
int GetDayFromUnix64(int64_t t) { return MonthDayFromUnix(t).day; }

int GetHoursFromUnix64(int64_t t) {
  t = TimeOfDayBase(t);
  return int(t / 3600 - t / kSecondsPerDay * 24);
}

int GetMinutesFromUnix64(int64_t t) {
  t = TimeOfDayBase(t);
  return int(t / 60 - t / 3600 * 60);
}

int GetSecondsFromUnix64(int64_t t) { return int(TimeOfDayBase(t) % 60); }

int GetYearFromUnix(int32_t t) { return GetYearFromUnix64(t); }
int GetMonthFromUnix(int32_t t) { return GetMonthFromUnix64(t); }
int GetDayFromUnix(int32_t t) { return GetDayFromUnix64(t); }
int GetHoursFromUnix(int32_t t) { return GetHoursFromUnix64(t); }
int GetMinutesFromUnix(int32_t t) { return GetMinutesFromUnix64(t); }
int GetSecondsFromUnix(int32_t t) { return GetSecondsFromUnix64(t); }

int64_t GetUnixFromDate64(int year, int month, int day, int hours, int minutes, int seconds) {
  year = std::clamp(year, -9999, 9999);
  month = std::clamp(month, 1, 12);
  day = std::clamp(day, 1, 31);
  int64_t days = 0;
  for (int y = 1970; y < year; ++y) days += YearLength(y);
  for (int y = year; y < 1970; ++y) days -= YearLength(y);
  for (int m = 1; m < month; ++m) days += MonthLength(m, year);
  return (days + day - 1) * kSecondsPerDay + int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds;
}

// The exact 64-bit result never overflows, and reducing it modulo 2^32 gives the same bits as
// doing every step in wrapping 32-bit arithmetic.
int32_t GetUnixFromDate(int year, int month, int day, int hours, int minutes, int seconds) {
  return int32_t(uint32_t(GetUnixFromDate64(year, month, day, hours, minutes, seconds)));
}

char* GetCurrentDate() {
  const std::tm* local = LocalNow();
  if (!local) return NewString("");
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local->tm_year + 1900, local->tm_mon + 1,
                local->tm_mday);
  return NewString(text);
}

char* GetCurrentTime() {
  const std::tm* local = LocalNow();
  if (!local) return NewString("");
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", local->tm_hour, local->tm_min, local->tm_sec);
  return NewString(text);
}

int GetDayOfWeek() {
  const std::tm* local = LocalNow();
  return local ? local->tm_wday : 0;
}

}  // namespace zyr
