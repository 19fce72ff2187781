/*
 * Checks the conversions between Unix seconds and calendar fields, in their 64-bit and 32-bit
 * forms, and the functions that read the current date, time and weekday. Small helpers gather the
 * six separate getters into one value, so that whole dates are compared and printed at once.
 * Expected results come from fixed tables, from a day count kept by the test itself and from
 * Python, whose tests are skipped where it is not installed. The local-time tests at the end shift
 * the UTC conversions by a zone's offset, so they rely on what the earlier tests establish.
 */
#include "zyr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <optional>
#include <vector>

namespace zyr {
namespace {

// A date and time in the order GetUnixFromDate takes its arguments. The tables fill it by
// position, so reordering the members would silently change their meaning.
struct Fields {
  int year, month, day, hours, minutes, seconds;
  bool operator==(const Fields&) const = default;
};

// Lets GoogleTest and the traces show a date instead of raw bytes when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Fields& f) {
  return out << f.year << '-' << f.month << '-' << f.day << ' ' << f.hours << ':' << f.minutes << ':'
             << f.seconds;
}

// Asks the six getters about the same time, so a mistake in one of them makes the whole date
// differ.
Fields FieldsFromUnix64(int64_t t) {
  return {GetYearFromUnix64(t),  GetMonthFromUnix64(t),   GetDayFromUnix64(t),
          GetHoursFromUnix64(t), GetMinutesFromUnix64(t), GetSecondsFromUnix64(t)};
}

// The same through the 32-bit getters; a wider time must pass InInt32 before it is cast for this
// call.
Fields FieldsFromUnix(int32_t t) {
  return {GetYearFromUnix(t),  GetMonthFromUnix(t),   GetDayFromUnix(t),
          GetHoursFromUnix(t), GetMinutesFromUnix(t), GetSecondsFromUnix(t)};
}

int64_t UnixFromFields64(const Fields& f) {
  return GetUnixFromDate64(f.year, f.month, f.day, f.hours, f.minutes, f.seconds);
}

int32_t UnixFromFields(const Fields& f) {
  return GetUnixFromDate(f.year, f.month, f.day, f.hours, f.minutes, f.seconds);
}

// Tells whether a time survives the cast to 32 bits. Both limits count as inside.
bool InInt32(int64_t t) {
  return t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max();
}

// Month must be 1 to 12. The leap day comes from GetLeapYear, which is itself under test; the
// LeapYears test holds it to fixed answers.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kDays[month - 1] + (month == 2 && GetLeapYear(year) ? 1 : 0);
}

// 719,162 days of 86,400 seconds before 1970.
constexpr int64_t kFirstDayOfYear1 = -62135596800;  // 0001-01-01 00:00:00
constexpr int64_t kLastSecondOfYear9999 = 253402300799;

// Times and the dates they stand for, in both directions.
struct KnownTime {
  int64_t unix;
  Fields date;
};

// Negative times show whether days are rounded down: -86401 is day -2 with 86,399 seconds left, so
// 1969-12-30 23:59:59. The table also holds both 32-bit limits, the second beyond each of them,
// and the step from year 0 to year -1, since the calendar here has a year 0.
const KnownTime kKnownTimes[] = {
    {0, {1970, 1, 1, 0, 0, 0}},
    {-1, {1969, 12, 31, 23, 59, 59}},
    {-86400, {1969, 12, 31, 0, 0, 0}},
    {-86401, {1969, 12, 30, 23, 59, 59}},
    {951782400, {2000, 2, 29, 0, 0, 0}},
    {951868800, {2000, 3, 1, 0, 0, 0}},
    {-63158400, {1968, 1, 1, 0, 0, 0}},
    {-58060800, {1968, 2, 29, 0, 0, 0}},
    {2147483647, {2038, 1, 19, 3, 14, 7}},
    {-2147483648, {1901, 12, 13, 20, 45, 52}},
    {2147483648, {2038, 1, 19, 3, 14, 8}},
    {-2147483649, {1901, 12, 13, 20, 45, 51}},
    {kFirstDayOfYear1, {1, 1, 1, 0, 0, 0}},
    {kLastSecondOfYear9999, {9999, 12, 31, 23, 59, 59}},
    {-62167219200, {0, 1, 1, 0, 0, 0}},
    {-62167219201, {-1, 12, 31, 23, 59, 59}},
    {-377705116800, {-9999, 1, 1, 0, 0, 0}},
};

TEST(DateTime, KnownTimesInBothDirections) {
  for (const KnownTime& known : kKnownTimes) {
    SCOPED_TRACE(known.unix);
    EXPECT_EQ(FieldsFromUnix64(known.unix), known.date);
    EXPECT_EQ(UnixFromFields64(known.date), known.unix);
    // Entries outside 32 bits, such as 2147483648, are checked in the wide form only.
    if (InInt32(known.unix)) {
      EXPECT_EQ(FieldsFromUnix(int32_t(known.unix)), known.date);
      EXPECT_EQ(UnixFromFields(known.date), known.unix);
    }
  }
}

// The 4, 100 and 400 rule must hold for zero and negative years too: -100 is common and -400 is
// leap. The smallest int, -2147483648, divides by 4 but not by 100, so it is leap.
TEST(DateTime, LeapYears) {
  const struct {
    int year;
    int leap;
  } cases[] = {
      {2000, 1}, {2024, 1}, {1900, 0}, {2023, 0}, {2100, 0},  {2400, 1},
      {1, 0},    {4, 1},    {0, 1},    {-4, 1},   {-100, 0}, {-400, 1},
      {-1, 0},   {std::numeric_limits<int>::max(), 0},      {std::numeric_limits<int>::min(), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(GetLeapYear(c.year), c.leap) << c.year;
}

// Fields out of their ranges: the year, month and day are clamped, days run on past the
// month's end, and hours, minutes and seconds run on unclamped.
TEST(DateTime, UnixFromDateNormalisesFields) {
  // The day is limited to 1 to 31 whatever the month, and only then runs on. So 40 December
  // becomes 31 December, while 31 February 2021 lies three days past the 28th and becomes 3 March.
  const struct {
    Fields given;
    Fields same_as;
  } cases[] = {
      {{2021, 13, 0, 0, 0, 0}, {2021, 12, 1, 0, 0, 0}},
      {{2021, 0, 1, 0, 0, 0}, {2021, 1, 1, 0, 0, 0}},
      {{2021, 4, 31, 0, 0, 0}, {2021, 5, 1, 0, 0, 0}},
      {{2021, 2, 31, 0, 0, 0}, {2021, 3, 3, 0, 0, 0}},
      {{2020, 2, 31, 0, 0, 0}, {2020, 3, 2, 0, 0, 0}},
      {{2021, 12, 40, 0, 0, 0}, {2021, 12, 31, 0, 0, 0}},
      {{2021, 4, 30, 25, 0, 0}, {2021, 5, 1, 1, 0, 0}},
      {{2021, 1, 1, -1, 0, 0}, {2020, 12, 31, 23, 0, 0}},
      {{2021, 1, 1, 0, 90, 0}, {2021, 1, 1, 1, 30, 0}},
      {{2021, 1, 1, 0, 0, -61}, {2020, 12, 31, 23, 58, 59}},
      {{10000, 1, 1, 0, 0, 0}, {9999, 1, 1, 0, 0, 0}},
      {{std::numeric_limits<int>::max(), 6, 1, 0, 0, 0}, {9999, 6, 1, 0, 0, 0}},
      {{-10000, 1, 1, 0, 0, 0}, {-9999, 1, 1, 0, 0, 0}},
      {{std::numeric_limits<int>::min(), 6, 1, 0, 0, 0}, {-9999, 6, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.given);
    // Both sides go through the same function, so this proves only that the two dates are treated
    // alike. The right values for ordinary dates are settled by the known times.
    EXPECT_EQ(UnixFromFields64(c.given), UnixFromFields64(c.same_as));
    EXPECT_EQ(UnixFromFields(c.given), UnixFromFields(c.same_as));
  }
}

// The narrow result is the low 32 bits of the wide one. 596,524 hours are 2,147,486,400 seconds,
// and taking off 2^32 gives -2,147,480,896. With the largest int in hours, minutes and seconds,
// the sum is 3661 * (2^31 - 1), which leaves 2^31 - 3661 = 2,147,479,987; the wide form must
// therefore multiply in 64 bits.
TEST(DateTime, UnixFromDateWrapsOnlyInTheNarrowForm) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const struct {
    Fields date;
    int64_t wide;
    int32_t narrow;
  } cases[] = {
      {{1901, 12, 13, 20, 45, 51}, -2147483649, 2147483647},
      {{2038, 1, 19, 3, 14, 8}, 2147483648, -2147483648},
      {{1970, 1, 1, 596524, 0, 0}, 2147486400, -2147480896},
      {{9999, 12, 31, 23, 59, 59}, kLastSecondOfYear9999, -769665},
      {{1970, 1, 1, kMax, kMax, kMax}, 7730941129200 + 128849018820 + 2147483647, 2147479987},
      {{1970, 1, 1, kMin, kMin, kMin}, -7730941132800 - 128849018880 - 2147483648, -2147483648},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.date);
    EXPECT_EQ(UnixFromFields64(c.date), c.wide);
    EXPECT_EQ(UnixFromFields(c.date), c.narrow);
  }
}

TEST(DateTime, BothWidthsAgreeInsideTheNarrowRange) {
  // The step shares no factor with 86,400, so the samples fall on different seconds of the day.
  constexpr int64_t kStep = 429497;  // about ten thousand samples, at every time of day
  // The counter is 64 bits wide because the last step goes beyond the largest 32-bit value, where
  // a narrow counter would overflow.
  for (int64_t t = std::numeric_limits<int32_t>::min(); t <= std::numeric_limits<int32_t>::max(); t += kStep)
    ASSERT_EQ(FieldsFromUnix(int32_t(t)), FieldsFromUnix64(t)) << t;
  // The steps jump over the upper limit, so it is checked on its own.
  EXPECT_EQ(FieldsFromUnix(std::numeric_limits<int32_t>::max()),
            FieldsFromUnix64(std::numeric_limits<int32_t>::max()));
}

// Counts days independently from 0001-01-01 and checks both conversions on every day of a few
// boundary years and on a dense sample of all others.
TEST(DateTime, FieldsInvertUnixFromDateForYears1To9999) {
  // Years checked on all their days: the ends of the range, leap and common century years, and
  // those around the epoch and the 32-bit limit.
  auto checked_fully = [](int year) {
    for (int y : {1, 4, 100, 1600, 1900, 1969, 1970, 2000, 2038, 2100, 9999})
      if (y == year) return true;
    return false;
  };
  // 97 leaves 1 when divided by 24, so the hour derived from the day index moves on by one from
  // sample to sample.
  constexpr int64_t kSampleEvery = 97;
  int64_t day_index = 0;
  for (int year = 1; year <= 9999; ++year) {
    const bool full = checked_fully(year);
    for (int month = 1; month <= 12; ++month) {
      // The day index advances in the loop header, so days skipped by the continue below are still
      // counted. Moving it into the body would break the expected times.
      for (int day = 1; day <= DaysInMonth(year, month); ++day, ++day_index) {
        if (!full && day_index % kSampleEvery != 0) continue;
        // Spreads the time of day over the dates; the remainders keep hours below 24 and minutes
        // and seconds below 60.
        const Fields date{
            year, month, day, int(day_index % 24), int(day_index * 7 % 60), int(day_index * 13 % 60)};
        const int64_t unix =
            kFirstDayOfYear1 + day_index * 86400 + date.hours * 3600 + date.minutes * 60 + date.seconds;
        ASSERT_EQ(UnixFromFields64(date), unix) << date;
        ASSERT_EQ(FieldsFromUnix64(unix), date) << unix;
      }
    }
  }
  // The loops must have counted 3,652,059 days. One wrong month length or leap year would show
  // here, even on a day that was not sampled.
  EXPECT_EQ(kFirstDayOfYear1 + day_index * 86400, kLastSecondOfYear9999 + 1);
}

TEST(DateTime, FarTimesGiveFieldsInRange) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kDayLimit = int64_t(1) << 31;  // whole days beyond this are held modulo 2^32
  // The list takes both ends of the 64-bit range and the seconds on either side of the day limit.
  // Only the ranges of the fields are checked, not which date comes out.
  for (int64_t t : {kMax, kMin, kMin + 1, kDayLimit * 86400, kDayLimit * 86400 - 1, -kDayLimit * 86400,
                    -kDayLimit * 86400 - 1, -(kDayLimit + 1) * 86400 - 1}) {
    const Fields f = FieldsFromUnix64(t);
    SCOPED_TRACE(testing::Message() << t << " -> " << f);
    EXPECT_GE(f.month, 1);
    EXPECT_LE(f.month, 12);
    EXPECT_GE(f.day, 1);
    EXPECT_LE(f.day, DaysInMonth(f.year, f.month));
    EXPECT_GE(f.hours, 0);
    EXPECT_LE(f.hours, 23);
    EXPECT_GE(f.minutes, 0);
    EXPECT_LE(f.minutes, 59);
    EXPECT_GE(f.seconds, 0);
    EXPECT_LE(f.seconds, 59);
  }
}

// Output lines of a Python program run with the given arguments.
std::vector<std::string> RunPython(const std::string& program, const std::vector<std::string>& args) {
  // The program stands in single quotes for the shell, so it may use only double quotes itself.
  // The arguments are not quoted and must be single plain words, such as numbers or numbers joined
  // by commas.
  std::string command = "/usr/bin/python3 -c '" + program + "'";
  for (const std::string& arg : args) command += " " + arg;
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  // Failure gives an empty list, which the callers notice because they compare the number of lines
  // with the number of inputs.
  if (!pipe) return lines;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) lines.emplace_back(line);
  pclose(pipe);
  return lines;
}

std::vector<int64_t> SampleTimes() {
  // The fixed seed gives the same times on each run, so a failure can be repeated.
  std::mt19937_64 random(20240229);
  std::uniform_int_distribution<int64_t> anywhere(kFirstDayOfYear1, kLastSecondOfYear9999);
  std::uniform_int_distribution<int64_t> narrow(std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max());
  std::vector<int64_t> times = {0, -1, -86400, -86401, 86399, kFirstDayOfYear1, kLastSecondOfYear9999};
  for (int i = 0; i < 300; ++i) times.push_back(anywhere(random));
  // The 32-bit range is little more than one percent of the years 1 to 9999, so about 4 of the 300
  // times above would fall in it. These 100 give the narrow getters a fair share.
  for (int i = 0; i < 100; ++i) times.push_back(narrow(random));
  return times;
}

TEST(DateTime, AgreesWithPythonCalendar) {
  if (std::system("test -x /usr/bin/python3") != 0) GTEST_SKIP() << "no /usr/bin/python3";
  const std::vector<int64_t> times = SampleTimes();
  std::vector<std::string> args;
  for (int64_t t : times) args.push_back(std::to_string(t));
  // Adding seconds to a plain datetime involves no time zone, so the result is UTC. Python's
  // datetime covers years 1 to 9999, which is why the samples stay between those limits.
  const std::vector<std::string> lines = RunPython(
      "import sys, datetime\n"
      "epoch = datetime.datetime(1970, 1, 1)\n"
      "for a in sys.argv[1:]:\n"
      "  d = epoch + datetime.timedelta(seconds=int(a))\n"
      "  print(d.year, d.month, d.day, d.hour, d.minute, d.second)\n",
      args);
  // Must stop the test on a mismatch, because the loop reads one line for each time.
  ASSERT_EQ(lines.size(), times.size());
  for (size_t i = 0; i < times.size(); ++i) {
    Fields expected;
    // Reads the numbers in the order the program prints them; the newline kept by fgets does no
    // harm.
    std::istringstream(lines[i]) >> expected.year >> expected.month >> expected.day >> expected.hours >>
        expected.minutes >> expected.seconds;
    SCOPED_TRACE(times[i]);
    EXPECT_EQ(FieldsFromUnix64(times[i]), expected);
    EXPECT_EQ(UnixFromFields64(expected), times[i]);
    if (InInt32(times[i])) {
      EXPECT_EQ(FieldsFromUnix(int32_t(times[i])), expected);
    }
  }
}

// Python's timegm adds days and hours to the first of the month without limiting them. The dates
// therefore keep days within 31 and months within 12, where the code's clamping plays no part and
// both must agree.
TEST(DateTime, RunOnFieldsAgreeWithPythonTimegm) {
  if (std::system("test -x /usr/bin/python3") != 0) GTEST_SKIP() << "no /usr/bin/python3";
  const std::vector<Fields> dates = {
      {2021, 4, 31, 0, 0, 0},   {2021, 2, 30, 25, 0, 0},    {2020, 2, 31, 23, 61, 0},
      {1969, 12, 31, 48, 0, 0}, {1900, 2, 29, 0, 0, 0},     {1, 1, 1, -1, 0, 0},
      {1600, 2, 30, 0, -30, 0}, {9999, 12, 31, 0, 0, 3600}, {1970, 1, 1, 0, 0, -1},
      {2038, 1, 19, 3, 14, 8},  {1901, 12, 13, 20, 45, 51}, {2000, 12, 31, 1000, 1000, 1000},
  };
  std::vector<std::string> args;
  for (const Fields& f : dates) {
    std::ostringstream tuple;
    // Commas without spaces keep a date a single shell word, which the program splits again.
    tuple << f.year << ',' << f.month << ',' << f.day << ',' << f.hours << ',' << f.minutes << ','
          << f.seconds;
    args.push_back(tuple.str());
  }
  const std::vector<std::string> lines = RunPython(
      "import sys, calendar\n"
      "for a in sys.argv[1:]:\n"
      "  print(calendar.timegm(tuple(int(x) for x in a.split(\",\"))))\n",
      args);
  ASSERT_EQ(lines.size(), dates.size());
  for (size_t i = 0; i < dates.size(); ++i) {
    const int64_t expected = std::stoll(lines[i]);
    SCOPED_TRACE(testing::Message() << dates[i]);
    EXPECT_EQ(UnixFromFields64(dates[i]), expected);
    // The cast through unsigned keeps the low 32 bits, the wrapping expected of the narrow form.
    EXPECT_EQ(UnixFromFields(dates[i]), int32_t(uint32_t(expected)));
  }
}

// The narrow time is read between two wide ones and must lie between them. Past 2147483647 the
// test expects it to stay at that value, not to wrap.
TEST(DateTime, UnixTimeIsTheSystemTimeInBothWidths) {
  const int64_t before = GetUnixTime64();
  const int32_t narrow = GetUnixTime();
  const int64_t after = GetUnixTime64();
  EXPECT_LE(before, after);
  EXPECT_GE(narrow, std::min<int64_t>(before, 2147483647));
  EXPECT_LE(narrow, std::min<int64_t>(after, 2147483647));
}

// Runs with the local time zone set to a fixed offset and restores the previous zone.
class LocalTime : public testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string, because later setenv calls may invalidate the pointer from getenv. The
    // optional stays empty if TZ was not set, so that TearDown can unset it instead of leaving an
    // empty value.
    if (const char* zone = std::getenv("TZ")) saved_zone_ = zone;
  }
  void TearDown() override {
    if (saved_zone_)
      setenv("TZ", saved_zone_->c_str(), 1);
    else
      unsetenv("TZ");
    // The C library keeps its own copy of the zone until tzset reads TZ again.
    tzset();
  }
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  // The value of read() checked against what the UTC conversions give for the current time
  // shifted by the zone's offset, read before or after it so that a second boundary may pass.
  template <typename Read, typename Expect>
  static void CheckNow(int64_t offset, Read read, Expect expect) {
    // Two readings surround the call. If the second changes in between, the value matches one of
    // them, so the check does not fail at a tick or at midnight.
    const int64_t before = GetUnixTime64() + offset;
    const auto value = read();
    const int64_t after = GetUnixTime64() + offset;
    EXPECT_TRUE(value == expect(before) || value == expect(after)) << value << " at " << before;
  }

 private:
  std::optional<std::string> saved_zone_;
};

// Takes over a string the library returned: the copy is made first, since the text is gone after
// DeleteString.
std::string TakeString(char* text) {
  std::string copy = text;
  DeleteString(text);
  return copy;
}

// Builds the expected date from the UTC getters, padded with zeros; CheckNow passes a time already
// shifted to the zone.
std::string DateText(int64_t t) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", GetYearFromUnix64(t), GetMonthFromUnix64(t),
                GetDayFromUnix64(t));
  return text;
}

std::string TimeText(int64_t t) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", GetHoursFromUnix64(t), GetMinutesFromUnix64(t),
                GetSecondsFromUnix64(t));
  return text;
}

int Weekday(int64_t t) {
  // Taking off the time of day leaves an exact multiple of 86,400, so the division also holds for
  // negative times.
  const int64_t days =
      (t - GetSecondsFromUnix64(t) - GetMinutesFromUnix64(t) * 60 - GetHoursFromUnix64(t) * 3600) / 86400;
  // Sunday is 0, so day 0 gives 4. Adding 7 before the second remainder keeps earlier days
  // positive: day -5 gives -1, then 6, a Saturday.
  return int(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
}

TEST_F(LocalTime, CurrentDateTimeAndWeekdayFollowTheZone) {
  const struct {
    const char* zone;
    int64_t offset;
  } zones[] = {{"UTC0", 0}, {"ZYR-5:30", 5 * 3600 + 30 * 60}, {"ZYR+11", -11 * 3600}};
  // In a TZ value the sign says what to add to reach UTC, so ZYR-5:30 is ahead of it by 19,800
  // seconds and ZYR+11 is behind by 39,600. No summer time rule is given, so the offsets hold all
  // year.
  for (const auto& z : zones) {
    SCOPED_TRACE(z.zone);
    UseZone(z.zone);
    CheckNow(
        z.offset, [] { return TakeString(GetCurrentDate()); }, DateText);
    CheckNow(
        z.offset, [] { return TakeString(GetCurrentTime()); }, TimeText);
    CheckNow(z.offset, GetDayOfWeek, Weekday);
  }
}

}  // namespace
}  // namespace zyr
