/*
 * Checks dates held as a double, whose whole part counts days from 1899-12-30 and whose fraction
 * is the time of day. Tables of known results cover building, splitting, printing and parsing
 * dates, the Japanese eras and the clocks. Many expectations go through date_to_text, so a change
 * to its format also breaks tests of other functions. Only the two tests that read SystemClock
 * depend on the day of the run.
 */
#include "vb/date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "vb/clock.h"
#include "vb/errors.h"

namespace korvale::vb {
namespace {

// Months and days carry in both directions: month 0 is December of the year before, so -13 from
// 2000 reaches November 1998. Two-digit years are widened before the carry: 99 with month 13
// becomes 1999 plus a month, 2000/01/01, and not a date in year 100.
TEST(DateSerialTest, RollsOverMonthsAndDaysAsVbDoes) {
    struct Case {
        int y, m, d;
        const char* text;
    };
    const Case cases[] = {
        {2000, 2, 30, "2000/03/01"},  // past the month's end
        {2000, 13, 1, "2001/01/01"},  {2000, 0, 1, "1999/12/01"},   {2000, -13, 1, "1998/11/01"},
        {2000, 3, 0, "2000/02/29"},   {1999, 3, 0, "1999/02/28"},   {2000, 1, -1, "1999/12/30"},
        {2000, 1, 366, "2000/12/31"}, {99, 13, 1, "2000/01/01"},    {29, 1, 1, "2029/01/01"},
        {30, 1, 1, "1930/01/01"},     {1899, 12, 29, "1899/12/29"}, {100, 1, 1, "0100/01/01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(date_to_text(DateSerial(c.y, c.m, c.d)), c.text) << c.y << "/" << c.m << "/" << c.d;
    }
}

TEST(DateSerialTest, UsesVbSerialNumbers) {
    EXPECT_EQ(DateSerial(1899, 12, 30).serial, 0);
    EXPECT_EQ(DateSerial(1899, 12, 29).serial, -1);
    EXPECT_EQ(DateSerial(1900, 1, 1).serial, 2);
    EXPECT_EQ(DateSerial(2000, 1, 1).serial, 36526);
    EXPECT_EQ(DateSerial(2019, 5, 1).serial, 43586);
}

// The range applies to the date after the carry: day 0 of 100/1 falls in year 99, and month 13 of
// 9999 in year 10000.
TEST(DateSerialTest, OutsideVbRangeIsInvalidCall) {
    for (auto [y, m, d] : {std::tuple{10000, 1, 1}, {100, 1, 0}, {9999, 13, 1}, {-5, 1, 1}}) {
        try {
            DateSerial(y, m, d);
            ADD_FAILURE() << y << "/" << m << "/" << d;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), kErrInvalidCall);
        }
    }
}

// Weekdays run from 1 for Sunday to 7 for Saturday. In -1.25 the day is -1 and .25 is added as
// 6:00, giving December 29; flooring would give 18:00 on the 28th.
TEST(DatePartsTest, PartsAndWeekdays) {
    struct Case {
        double serial;
        DateParts parts;
        int weekday;
    };
    const Case cases[] = {
        {0, {1899, 12, 30, 0, 0, 0}, 7},
        {36478.5, {1999, 11, 14, 12, 0, 0}, 1},
        {43586 + (13 * 3600 + 5 * 60 + 9) / 86400.0, {2019, 5, 1, 13, 5, 9}, 4},
        // Before 1899-12-30 the day counts down and the time still counts up.
        {-1.25, {1899, 12, 29, 6, 0, 0}, 6},
        {-0.5, {1899, 12, 30, 12, 0, 0}, 7},
        // A hair below midnight is midnight of the next day.
        {36478.9999999, {1999, 11, 15, 0, 0, 0}, 2},
    };
    for (const auto& c : cases) {
        const Date d{c.serial};
        const DateParts p = date_parts(d);
        EXPECT_EQ(std::tuple(p.year, p.month, p.day, p.hour, p.minute, p.second),
                  std::tuple(c.parts.year, c.parts.month, c.parts.day, c.parts.hour, c.parts.minute,
                             c.parts.second))
            << c.serial;
        // The weekday must round as the parts do: 36478.9999999 is under 0.01 second short of
        // midnight, so it counts as Monday the 15th.
        EXPECT_EQ(Weekday(d), c.weekday) << c.serial;
        EXPECT_EQ(Year(d), c.parts.year);
        EXPECT_EQ(Minute(d), c.parts.minute);
    }
}

// One minute before day 0 has to be stored as about -1.9993, day -1 plus 23:59. A plain -1/1440
// would read as 0:01 on December 30.
TEST(TimeSerialTest, RollsOverIntoDays) {
    EXPECT_EQ(date_to_text(TimeSerial(9, 5, 0)), "9:05:00");
    EXPECT_EQ(date_to_text(TimeSerial(0, 90, 30)), "1:30:30");
    EXPECT_EQ(date_to_text(TimeSerial(25, 0, 0)), "1899/12/31 1:00:00");
    EXPECT_EQ(date_to_text(TimeSerial(0, -1, 0)), "1899/12/29 23:59:00");
}

// A zero time is left out, and so is day 0, unless both are zero, which gives "0:00:00". Months
// and days are padded to two digits, hours are not.
TEST(DateTextTest, CStrForms) {
    struct Case {
        double serial;
        const char* text;
    };
    const Case cases[] = {
        {0, "0:00:00"},
        {0.25, "6:00:00"},
        {36478, "1999/11/14"},
        {36478.5, "1999/11/14 12:00:00"},
        {36478 + (9 * 3600 + 5 * 60 + 3) / 86400.0, "1999/11/14 9:05:03"},
        {-1.25, "1899/12/29 6:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(date_to_text(Date{c.serial}), c.text) << c.serial;
}

// Unlike date_to_text, hour_minute_text pads the hour and still prints midnight.
TEST(DateTextTest, RunLogForms) {
    const Date d{36954 + (13 * 3600 + 5 * 60) / 86400.0};
    EXPECT_EQ(japanese_date_text(d), "2001年03月04日");
    EXPECT_EQ(hour_minute_text(d), "13:05");
    EXPECT_EQ(hour_minute_text(Date{36954}), "00:00");
}

// Era years count from 1, also written 元, so H11 is 1989 + 10 = 1999. Two numbers are year and
// month if the first has four digits, otherwise month and day. A time alone lands on day 0 and so
// prints without a date.
TEST(ParseDateTextTest, AcceptsWesternAndEraForms) {
    struct Case {
        const char* text;
        const char* expected;  // date_to_text of the result
    };
    const Case cases[] = {
        {"1999/11/14", "1999/11/14"},
        {"1999/1/4", "1999/01/04"},
        {"1999-11-14", "1999/11/14"},
        {"1999.11.14", "1999/11/14"},
        {"  1999/11/14 ", "1999/11/14"},
        {"99/11/14", "1999/11/14"},
        {"12/11/14", "2012/11/14"},
        {"1999/11", "1999/11/01"},
        {"11/14", "2005/11/14"},  // month and day of the current year
        {"1999年11月14日", "1999/11/14"},
        {"2000/02/29", "2000/02/29"},
        {"H11/11/14", "1999/11/14"},
        {"h11/11/14", "1999/11/14"},
        {"H11.11.14", "1999/11/14"},
        {"H11-11-14", "1999/11/14"},
        {"平成11年11月14日", "1999/11/14"},
        {"平11/11/14", "1999/11/14"},
        {"平成11/11/14", "1999/11/14"},
        {"令和元年5月1日", "2019/05/01"},
        {"R1/5/1", "2019/05/01"},
        {"S64/1/7", "1989/01/07"},
        {"H1/1/8", "1989/01/08"},
        {"H31/4/30", "2019/04/30"},
        {"T1/7/30", "1912/07/30"},
        {"M45/7/29", "1912/07/29"},
        {"9:05", "9:05:00"},
        {"23:59:59", "23:59:59"},
        {"1999/11/14 9:05:30", "1999/11/14 9:05:30"},
        {"H11/11/14 13:00", "1999/11/14 13:00:00"},
    };
    for (const auto& c : cases) {
        // The year passed in only fills a missing one, which keeps "11/14" independent of the
        // clock.
        const auto d = parse_date_text(c.text, 2005);
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(date_to_text(*d), c.expected) << c.text;
    }
}

// Nothing carries over here: 2000/02/30 is refused, though DateSerial turns it into March 1. An
// era date must also lie within its era, so H1/1/7, still in 昭和 64, fails.
TEST(ParseDateTextTest, RejectsDatesThatDoNotExist) {
    const char* cases[] = {
        "2000/02/30", "2019/02/29", "1900/02/29", "1999/13/01", "1999/00/10", "1999/11/31",
        // Era dates outside their era.
        "H1/1/7", "S64/1/8", "H31/5/1", "R1/4/30", "H0/1/1", "令和元年4月30日",
        // Not dates at all.
        "", "   ", "abc", "X11/11/14", "19991114", "1999/11/14/1", "1999/11/", "/11/14", "元年5月1日",
        "H11/11", "1999年11月14", "25:00", "9:60", "9:05:60", "1999/11/14 25:00", "1999/11/14x",
        "10000/1/1", "1999/111/1",
    };
    for (const char* text : cases) EXPECT_FALSE(parse_date_text(text, 2005).has_value()) << text;
}

TEST(ParseDateTextTest, BareMonthAndDayTakeTheSystemYear) {
    const auto d = parse_date_text("1/2");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(Year(*d), Year(Now(SystemClock{})));
}

TEST(JapaneseEraTest, ModernErasFromIcu) {
    const auto& eras = japanese_eras();
    // Later eras may follow the five, but a shorter list must stop here, before the loop indexes
    // past its end.
    ASSERT_GE(eras.size(), 5u);
    struct Expected {
        const char* name;
        const char* short_name;
        const char* letter;
        int y, m, d;
    };
    const Expected expected[] = {
        {"明治", "明", "M", 1868, 9, 8},     {"大正", "大", "T", 1912, 7, 30},
        {"昭和", "昭", "S", 1926, 12, 25},   {"平成", "平", "H", 1989, 1, 8},
        {"令和", "令", "R", 2019, 5, 1},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(eras[i].name, expected[i].name);
        EXPECT_EQ(eras[i].short_name, expected[i].short_name);
        EXPECT_EQ(eras[i].letter, expected[i].letter);
        EXPECT_EQ(std::tuple(eras[i].start_year, eras[i].start_month, eras[i].start_day),
                  std::tuple(expected[i].y, expected[i].m, expected[i].d));
    }
}

// The era year is the calendar year minus the era's starting year plus 1: 1989 - 1926 + 1 = 64 for
// 昭和. The era itself changes on the exact day.
TEST(JapaneseEraTest, EraOfDatesAroundTheChanges) {
    struct Case {
        int y, m, d;
        const char* era;  // nullptr: before the first era
        int era_year;
    };
    const Case cases[] = {
        {1989, 1, 7, "昭和", 64}, {1989, 1, 8, "平成", 1},   {2019, 4, 30, "平成", 31},
        {2019, 5, 1, "令和", 1},  {2020, 1, 1, "令和", 2},   {1868, 9, 7, nullptr, 0},
        {1868, 9, 8, "明治", 1},  {1899, 12, 30, "明治", 32},
    };
    for (const auto& c : cases) {
        const auto e = era_of(DateSerial(c.y, c.m, c.d));
        if (!c.era) {
            EXPECT_FALSE(e.has_value()) << c.y;
            continue;
        }
        ASSERT_TRUE(e.has_value()) << c.y;
        EXPECT_EQ(e->era->name, c.era) << c.y << "/" << c.m << "/" << c.d;
        EXPECT_EQ(e->year, c.era_year) << c.y << "/" << c.m << "/" << c.d;
    }
}

TEST(ClockTest, FixedClockDrivesNowTodayAndTime) {
    const FixedClock clock(Date{36954 + (13 * 3600 + 5 * 60 + 7) / 86400.0});
    EXPECT_EQ(date_to_text(Now(clock)), "2001/03/04 13:05:07");
    EXPECT_EQ(date_to_text(Today(clock)), "2001/03/04");
    EXPECT_EQ(date_to_text(TimeOfDay(clock)), "13:05:07");
}

TEST(ClockTest, SystemClockGivesTheLocalDateToTheSecond) {
    const SystemClock clock;
    const Date now = Now(clock);
    EXPECT_GE(Year(now), 2024);
    const double seconds = (now.serial - Today(clock).serial) * 86400.0;
    // Whole seconds are not exact as fractions of a day, hence the tolerance. The difference stays
    // whole even if midnight passes between the two clock reads.
    EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
}

}  // namespace
}  // namespace korvale::vb
